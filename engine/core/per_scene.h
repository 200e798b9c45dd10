#pragma once
// One object of a type per scene, for the engine parts that attach themselves to a scene
// on first use (the tween manager, the 2D physics world, the polled pointer). Main thread
// only. The object is owned elsewhere (by one of its scene's frame hooks, so it goes when
// the scene goes): it is added when made and removes itself when destroyed.
#include <unordered_map>

namespace engine {

class Scene;

template <class T>
class PerScene {
 public:
  // The scene's object, or null.
  static T* find(const Scene* scene) {
    auto& m = objects();
    auto it = m.find(scene);
    return it == m.end() ? nullptr : it->second;
  }
  static void add(const Scene* scene, T* object) { objects()[scene] = object; }
  // Removes the scene's entry while it is still `object`.
  static void remove(const Scene* scene, const T* object) {
    auto& m = objects();
    if (auto it = m.find(scene); it != m.end() && it->second == object) m.erase(it);
  }

 private:
  static std::unordered_map<const Scene*, T*>& objects() {
    static std::unordered_map<const Scene*, T*> m;
    return m;
  }
};

}  // namespace engine

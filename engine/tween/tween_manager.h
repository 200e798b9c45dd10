#pragma once
// The tweens of one scene. The manager is made on the first tween of a scene and
// lives as long as the scene: it plugs into the scene's tween phase (updating with
// the frame's delta) and into its destroy notices (killing the tweens of a target
// that is destroyed, so no tween ever touches a freed object).
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/scene.h"
#include "engine/tween/tween.h"

namespace engine {

class TweenManager {
 public:
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // The scene's manager, made (and hooked into the scene) on first use.
  static TweenManager& of(Scene& scene);
  // The scene's manager when it has one.
  static TweenManager* find(const Scene* scene);

  // A tween of a value through a getter and a setter, from the value read when
  // it starts (or from `start`) to `end`.
  template <class T>
  std::shared_ptr<ValueTween<T>> to(TweenTarget target, typename ValueTween<T>::Getter get,
                                    typename ValueTween<T>::Setter set, T end, float duration) {
    auto t = std::make_shared<ValueTween<T>>(target, std::move(get), std::move(set), end, duration);
    add(t);
    return t;
  }
  template <class T>
  std::shared_ptr<ValueTween<T>> fromTo(TweenTarget target, typename ValueTween<T>::Getter get,
                                        typename ValueTween<T>::Setter set, T start, T end,
                                        float duration) {
    auto t = to<T>(target, std::move(get), std::move(set), end, duration);
    t->setStartValue(start);
    return t;
  }
  // A tween that changes nothing: it completes `seconds` after it is made (a zero
  // delay completes on the next update). Completion actions chain on it.
  TweenPtr delay(TweenTarget target, float seconds);

  // Takes a tween made elsewhere; it updates after every tween added before it.
  void add(TweenPtr tween);

  // Kills every tween of the target (completing each first when asked); returns how many.
  int killTweensOf(TweenTarget target, bool complete = false);
  int killAll(bool complete = false);
  // The live tweens of a target, in creation order.
  std::vector<TweenPtr> tweensOf(TweenTarget target) const;
  int activeCount() const;

  // One update of every live tween, in creation order. Tweens made during it wait
  // for the next one. The scene's tween phase calls this.
  void update(float dt);

 private:
  explicit TweenManager(Scene& scene) : scene_(&scene) {}
  void targetDestroyed(const void* key);

  Scene* scene_;
  std::vector<TweenPtr> tweens_;
  bool updating_ = false;
};

// A tween that is already dead: what the shortcuts give back for bad input, so that
// callers can chain on it safely.
TweenPtr deadTween();

}  // namespace engine

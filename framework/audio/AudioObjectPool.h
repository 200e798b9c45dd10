#pragma once
// A pool of inactive copies of a sound object, kept under the sound component's object.
#include <vector>

namespace engine {
class SceneObject;
}

class AudioObjectPool {
 public:
  AudioObjectPool() = default;
  AudioObjectPool(engine::SceneObject* prefab, int initialSize);

  engine::SceneObject* prefab = nullptr;
  std::vector<engine::SceneObject*> pool;

  // A new inactive copy of the prefab under the sound component, added to the pool.
  engine::SceneObject* AllLocateInstance();
  // The first pooled object, activated; a new copy when the pool is empty.
  engine::SceneObject* GetInstance();
  void ReleaseInstance(engine::SceneObject* instance);
};

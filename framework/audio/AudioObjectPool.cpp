/*
 * Keeps sound objects ready for reuse: copies are built inactive under the audio manager's object,
 * handed out from the front of the list and put back at its end. Objects in use are not tracked,
 * so whoever took one has to hand it back.
 */
#include "framework/audio/AudioObjectPool.h"

#include "engine/core/scene.h"
#include "framework/audio/AudioManager.h"

AudioObjectPool::AudioObjectPool(engine::SceneObject* p, int initialSize) : prefab(p) {
  for (int i = 0; i < initialSize; ++i) AllLocateInstance();
}

engine::SceneObject* AudioObjectPool::AllLocateInstance() {
  // Without the audio manager nothing is built, so a pool constructed before it starts empty and
  // GetInstance tries again on demand.
  if (!prefab || !AudioManager::Instance || !AudioManager::Instance->object()) return nullptr;
  engine::SceneObject* parent = AudioManager::Instance->object();
  engine::Scene* scene = parent->scene();
  if (!scene) return nullptr;
  engine::SceneObject* copy = scene->createObject(prefab->name(), parent);
  auto* src = copy->addComponent<engine::AudioSource>();
  if (auto* from = prefab->getComponent<engine::AudioSource>()) {
    src->loop = from->loop;
    src->volume = from->volume;
    src->clip = from->clip;
  }
  copy->setActive(false);
  pool.push_back(copy);
  return copy;
}

engine::SceneObject* AudioObjectPool::GetInstance() {
  if (pool.empty() && !AllLocateInstance()) return nullptr;
  engine::SceneObject* o = pool.front();
  pool.erase(pool.begin());
  o->setActive(true);
  return o;
}

void AudioObjectPool::ReleaseInstance(engine::SceneObject* instance) {
  if (!instance) return;
  instance->setActive(false);
  pool.push_back(instance);
}

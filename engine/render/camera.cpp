/*
 * Maps screen points to world space by shifting z alone, and searches a scene for its first usable
 * camera.
 */
#include "engine/render/camera.h"

#include "engine/core/scene.h"

namespace engine {

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
  // A camera without an object counts as z 0.
  const float z = object() ? object()->worldPosition().z : 0.0f;
  return {screen.x, screen.y, z + screen.z};
}

Camera* Camera::main(const Scene* scene) {
  if (!scene) return nullptr;
  for (SceneObject* r : scene->roots())
    for (Camera* c : r->getComponentsInChildren<Camera>(false))
      if (c->isActiveAndEnabled()) return c;
  return nullptr;
}

}  // namespace engine

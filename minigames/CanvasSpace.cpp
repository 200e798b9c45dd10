/*
 * Converts points between world space and the local space of an object's outermost canvas; every
 * conversion finds that canvas through canvasObjectOf and returns the point unchanged if there is
 * none.
 */
#include "minigames/CanvasSpace.h"

#include "engine/render/graphic.h"

namespace minigames {

engine::SceneObject* canvasObjectOf(const engine::SceneObject* o) {
  engine::SceneObject* found = nullptr;
  // The walk goes on past the first canvas and keeps the last one found, so objects on nested
  // canvases share one space. A null object yields null.
  for (auto* x = const_cast<engine::SceneObject*>(o); x; x = x->parent())
    if (x->getComponent<engine::Canvas>()) found = x;
  return found;
}

engine::Vec3 worldToCanvas(const engine::SceneObject* o, engine::Vec3 world) {
  const engine::SceneObject* c = canvasObjectOf(o);
  return c ? c->worldMatrix().inverseAffine().transformPoint(world) : world;
}

engine::Vec3 canvasToWorld(const engine::SceneObject* o, engine::Vec3 canvasPoint) {
  const engine::SceneObject* c = canvasObjectOf(o);
  return c ? c->worldMatrix().transformPoint(canvasPoint) : canvasPoint;
}

engine::Vec3 canvasPosition(const engine::SceneObject* o) {
  return o ? worldToCanvas(o, o->worldPosition()) : engine::Vec3{};
}

void setCanvasPosition(engine::SceneObject* o, engine::Vec3 p) {
  if (o) o->setWorldPosition(canvasToWorld(o, p));
}

bool approximately(engine::Vec3 a, engine::Vec3 b) {
  // Compares squared lengths, which avoids a square root: points 0.000005 apart give 2.5e-11,
  // below the limit of 1e-10, and count as equal.
  const engine::Vec3 d = a - b;
  return engine::Vec3::dot(d, d) < 1e-5f * 1e-5f;
}

}  // namespace minigames

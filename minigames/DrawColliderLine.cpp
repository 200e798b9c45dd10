/*
 * Samples the pointer every frame and grows the current stroke from the samples. A press resets
 * the stroke state and creates a new renderer, and the same frame can already add its first point.
 * If creation fails, lr stays null and nothing is added until a later press succeeds.
 */
#include "minigames/DrawColliderLine.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/ui/input.h"
#include "minigames/CanvasSpace.h"

void DrawColliderLine::startStroke() {
  colliderPos.clear();
  lr = nullptr;
  index = 0;
  if (!line) {
    engine::logWarning(object()->path() + ": DrawColliderLine has no line template");
    return;
  }
  std::string err;
  engine::SceneObject* stroke =
      line->instantiate(*scene(), object(), line->rootPosition(), engine::Quat::identity(), err);
  if (!stroke) {
    engine::logError(object()->path() + ": the line template failed: " + err);
    return;
  }
  lr = stroke->getComponent<engine::LineRenderer>();
  if (!lr) {
    engine::logError(object()->path() + ": the line template has no LineRenderer");
    return;
  }
  // onFrame supplies world points, so the renderer must not interpret them relative to the stroke
  // object.
  lr->useWorldSpace = true;
  lr->startWidth = lr->endWidth = 10;
  lr->startColor = {220 / 255.0f, 36 / 255.0f, 31 / 255.0f, 1};
  lr->endColor = {66 / 255.0f, 159 / 255.0f, 255 / 255.0f, 1};
}

void DrawColliderLine::onFrame() {
  engine::Scene* s = scene();
  if (!s) return;
  const engine::PointerInput& pointer = engine::PointerInput::of(*s);
  if (pointer.wentDown()) startStroke();
  if (!pointer.held()) return;
  const engine::Camera* camera = engine::Camera::main(s);
  if (!camera) {
    // The flag limits this to one warning per component, where a held pointer would otherwise log
    // every frame.
    if (!warnedNoCamera_) engine::logWarning(object()->path() + ": no main camera to draw with");
    warnedNoCamera_ = true;
    return;
  }
  const engine::Vec2 screen = pointer.screenPosition();
  const engine::Vec3 p = camera->screenToWorldPoint({screen.x, screen.y, 1});
  // A pointer resting on one spot for 60 frames therefore adds its point once, not 60 times.
  if (!lr || minigames::approximately(p, upPoint)) return;
  // The count has to grow before the point is written: the third point goes to index 2 and needs a
  // count of 3.
  lr->setPositionCount(index + 1);
  lr->setPosition(index, p);
  ++index;
  colliderPos.push_back(p.xy());
  upPoint = p;
}

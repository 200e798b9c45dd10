/*
 * Enlarges or shrinks its object by one factor taken from the canvas size.
 */
#include "framework/widgets/temp2.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/graphic.h"

void temp2::onStart() {
  engine::SceneObject* o = object();
  if (!o) return;
  auto* scaler = o->getComponentInParent<engine::CanvasScaler>();
  if (!scaler || !scaler->object()) return;
  const engine::Vec2 canvas = scaler->object()->rect().size();
  const engine::Vec2 own = o->rect().size();
  if (own.x <= 0 || own.y <= 0) {
    engine::logWarning("temp2: the size is 0");
    return;
  }
  // The larger ratio leaves no gap: 540 x 1200 on a 1080 x 1920 canvas gives max(2, 1.6) = 2,
  // overflowing in height.
  const float s = std::max(canvas.x / own.x, canvas.y / own.y);
  o->setLocalScale({s, s, 0});
}

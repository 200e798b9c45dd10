/*
 * Turns the distance between two touches into a uniform scale for the object, measured against the
 * distance and scale recorded on the first frame with exactly two touches.
 */
#include "framework/widgets/PinchZoom.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/graphic.h"
#include "engine/ui/input.h"

engine::Vec2 PinchZoom::ScreenToAnchorPosition(engine::Vec2 screen,
                                               const engine::SceneObject* rect) {
  engine::Vec2 local{0, 0};
  if (rect) engine::screenToLocal(*rect, screen, local);
  return local;
}

void PinchZoom::onStart() {
  _t = object();
  if (scene()) scene()->setTargetFrameRate(60);
  if (object())
    if (auto* canvas = object()->getComponentInParent<engine::Canvas>(); canvas && canvas->object())
      engine::logInfo(canvas->object()->name());
}

void PinchZoom::onFrame() {
  const std::vector<engine::Vec2> touches = Touches ? Touches() : std::vector<engine::Vec2>{};
  if (touches.size() == 2 && _t) {
    const float length = engine::Vec2::distance(touches[0], touches[1]);
    if (_priorInputCount != 2) {
      const engine::Vec3 s = _t->localScale();
      _touchScale = {s.x, s.y};
      _touchLength = length;
    }
    if (_touchLength > 0) {
      // Starting 200 apart at scale 1.5, fingers now 400 apart give 400 * 1.5 / 200 = 3. The inner
      // max keeps the upper bound from falling below MinScale, which std::clamp does not allow.
      const float scale =
          std::clamp(length * _touchScale.x / _touchLength, MinScale, std::max(MinScale, MaxScale));
      _t->setLocalScale({scale, scale, 1});
    }
  }
  _priorInputCount = static_cast<int>(touches.size());
}

#pragma once
// A finger-drawn line: every press of the primary pointer starts a stroke, a copy of
// the `line` template made under this object at the template's position with no
// rotation; while the pointer is held, each frame in which the pointer's point (the
// main camera's conversion of its screen position at depth 1) differs from the last
// point added appends it to the stroke and to colliderPos. Strokes stay; nothing is
// built from the points. The stroke's line renderer draws 10 units wide, from red
// (220, 36, 31) to blue (66, 159, 255), in world space.
//
// Template fields ("DrawColliderLine"): line {"$asset": "<template with a LineRenderer>"}.
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/res/template.h"

namespace engine {
class LineRenderer;
}

class DrawColliderLine : public engine::Component {
 public:
  engine::TemplatePtr line;
  engine::LineRenderer* lr = nullptr;
  int index = 0;
  engine::Vec3 upPoint{0, 0, 0};
  std::vector<engine::Vec2> colliderPos;

  void onFrame() override;
  void onDestroy() override { lr = nullptr; }

 private:
  void startStroke();
  bool warnedNoCamera_ = false;
};

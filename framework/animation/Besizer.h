#pragma once
// Points on quadratic and cubic Bezier curves and on straight lines, and a bent move of
// a scene object along a curved path.
#include <vector>

#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace engine {
class SceneObject;
}

namespace TorvanFW {

class Besizer {
 public:
  // Points of a quadratic path (truncated to a whole number).
  float _pointCount = 5;

  // `source` turned by `angle` degrees about the line through the origin along `axis`
  // (unchanged for a zero axis).
  engine::Vec3 Rotate(engine::Vec3 source, engine::Vec3 axis, float angle) const;
  engine::Vec3 GetBetweenPoint(engine::Vec3 start, engine::Vec3 end, float percent) const;
  engine::Vec3 GetBetweenPointByDis(engine::Vec3 start, engine::Vec3 end, float distance) const;

  // Moves the object along a curve through a control point beside the straight way to
  // endPos; `dir` picks a bend to one side (-60..-10 degrees) or the other (10..60).
  engine::TweenPtr DoBezierMov(engine::SceneObject* transform, engine::Vec3 endPos, float duration,
                               bool dir) const;
  engine::TweenPtr DoBezierMov(engine::SceneObject* transform, engine::Vec3 endPos, float duration,
                               bool dir, float ang) const;

  // The points at 1/n, 2/n ... 1 of the quadratic curve (n = _pointCount).
  std::vector<engine::Vec3> Bezier2Path(engine::Vec3 startPos, engine::Vec3 controlPos,
                                        engine::Vec3 endPos) const;
  static engine::Vec3 Bezier2(engine::Vec3 startPos, engine::Vec3 controlPos, engine::Vec3 endPos,
                              float t);
  static engine::Vec3 Bezier3(engine::Vec3 startPos, engine::Vec3 controlPos1,
                              engine::Vec3 controlPos2, engine::Vec3 endPos, float t);
};

}  // namespace TorvanFW

#include "framework/animation/Besizer.h"

#include <cmath>
#include <random>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/tween/shortcuts.h"
#include "framework/Tool.h"

namespace TorvanFW {
namespace {

engine::Vec3 unit(engine::Vec3 v) {
  const float len = v.length();
  return len > 1e-5f ? v / len : engine::Vec3{0, 0, 0};
}

}  // namespace

engine::Vec3 Besizer::Rotate(engine::Vec3 source, engine::Vec3 axis, float angle) const {
  if (axis.length() <= 1e-6f) return source;
  return engine::Quat::axisAngle(unit(axis), angle).rotate(source);
}

engine::Vec3 Besizer::GetBetweenPoint(engine::Vec3 start, engine::Vec3 end, float percent) const {
  return start + unit(end - start) * (engine::Vec3::distance(start, end) * percent);
}

engine::Vec3 Besizer::GetBetweenPointByDis(engine::Vec3 start, engine::Vec3 end,
                                           float distance) const {
  return start + unit(end - start) * distance;
}

engine::TweenPtr Besizer::DoBezierMov(engine::SceneObject* transform, engine::Vec3 endPos,
                                      float duration, bool dir) const {
  std::uniform_real_distribution<float> left(-60.0f, -10.0f);
  std::uniform_real_distribution<float> right(10.0f, 60.0f);
  const float a = left(Tool::Random());
  const float b = right(Tool::Random());
  return DoBezierMov(transform, endPos, duration, dir, dir ? a : b);
}

engine::TweenPtr Besizer::DoBezierMov(engine::SceneObject* transform, engine::Vec3 endPos,
                                      float duration, bool /*dir*/, float ang) const {
  if (!transform) {
    engine::logError("DoBezierMov: no object to move");
    return engine::deadTween();
  }
  const engine::Vec3 from = transform->worldPosition();
  engine::Vec3 control = GetBetweenPoint(from, endPos, 0.5f);
  control = Rotate(control, from, ang);
  return engine::movePath(transform, {control, endPos}, duration, engine::Space::World);
}

std::vector<engine::Vec3> Besizer::Bezier2Path(engine::Vec3 startPos, engine::Vec3 controlPos,
                                               engine::Vec3 endPos) const {
  std::vector<engine::Vec3> out;
  if (!(_pointCount >= 1) || _pointCount > 1e6f) return out;
  const int n = static_cast<int>(_pointCount);
  out.reserve(static_cast<std::size_t>(n));
  for (int i = 1; static_cast<float>(i) <= _pointCount; ++i)
    out.push_back(Bezier2(startPos, controlPos, endPos, static_cast<float>(i) / _pointCount));
  return out;
}

engine::Vec3 Besizer::Bezier2(engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2, float t) {
  const float u = 1 - t;
  return p0 * (u * u) + p1 * (2 * t * u) + p2 * (t * t);
}

engine::Vec3 Besizer::Bezier3(engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2, engine::Vec3 p3,
                              float t) {
  const float u = 1 - t;
  return p0 * (u * u * u) + p1 * (3 * t * u * u) + p2 * (3 * t * t * u) + p3 * (t * t * t);
}

}  // namespace TorvanFW

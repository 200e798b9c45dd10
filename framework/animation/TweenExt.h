#pragma once
// Tween helpers: the game's delay primitive, curved moves, time texts, points on a
// circle and clearing a parent's children.
#include <cstdint>
#include <string>

#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace engine {
class Component;
class SceneObject;
}  // namespace engine

class TweenExt {
 public:
  // A tween that moves nothing and completes `duration` seconds from now (0: on the
  // next tween update); chain completion actions on it.
  static engine::TweenPtr DoDelay(engine::SceneObject* t, float duration);
  static engine::TweenPtr DoDelay(engine::Component* c, float duration);

  // A curved move to endPos; without `dir` the bend side is drawn at random.
  static engine::TweenPtr DoBezierMove(engine::SceneObject* t, engine::Vec3 endPos, float duration);
  static engine::TweenPtr DoBezierMove(engine::SceneObject* t, engine::Vec3 endPos, float duration,
                                       bool dir);
  static engine::TweenPtr DoBezierMove(engine::SceneObject* t, engine::Vec3 endPos, float duration,
                                       bool dir, float ang);

  static engine::Vec3 Copy(engine::Vec3 v) { return v; }

  // |s| seconds as "SS", "M:SS" and "HH:MM:SS".
  static std::string ToSecond(std::int64_t s);
  static std::string ToMinute(std::int64_t s);
  static std::string ToHour(std::int64_t s);

  // A point on the circle about center (x-y plane) at a random whole angle in degrees
  // from startRange up to endRange (excluded; startRange when the range is empty).
  static engine::Vec3 RandomCircle(engine::Vec3 center, float radius, int startRange, int endRange);

  // Destroys every child of parent: delay -1 at once, 0 at the end of the frame,
  // otherwise that many seconds later.
  static void RemoveAllChild(engine::SceneObject* parent, float delay);
};

/*
 * Builds delay and curve tweens, formats second counts and works on points and children. The
 * component form of DoDelay and the bezier overloads end in a shared implementation, the latter
 * through a short-lived curve object. The time texts all work on the unsigned magnitude, so a
 * negative count prints like its positive twin.
 */
#include "framework/animation/TweenExt.h"

#include <cmath>
#include <cstdio>
#include <random>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/tween/shortcuts.h"
#include "framework/Tool.h"
#include "framework/animation/Besizer.h"

namespace {

// The magnitude of s, also for the smallest 64-bit number.
std::uint64_t magnitude(std::int64_t s) {
  // The cast comes before the negation: negating the smallest signed value would overflow, while
  // unsigned arithmetic wraps to the right magnitude, 2^63.
  return s < 0 ? 0 - static_cast<std::uint64_t>(s) : static_cast<std::uint64_t>(s);
}

std::string atLeastTwo(std::uint64_t v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02llu", static_cast<unsigned long long>(v));
  return buf;
}

}  // namespace

engine::TweenPtr TweenExt::DoDelay(engine::SceneObject* t, float duration) {
  if (!t) {
    engine::logError("DoDelay: no object");
    return engine::deadTween();
  }
  // The move goes to the z the object already has and lasts 0 seconds, so only the delay set below
  // takes time.
  auto tween = engine::moveLocalZ(t, t->localPosition().z, 0);
  tween->setDelay(duration);
  return tween;
}

engine::TweenPtr TweenExt::DoDelay(engine::Component* c, float duration) {
  return DoDelay(c ? c->object() : nullptr, duration);
}

engine::TweenPtr TweenExt::DoBezierMove(engine::SceneObject* t, engine::Vec3 endPos,
                                        float duration) {
  // The distribution excludes its upper bound; nextafter moves that bound one step up so that
  // 10000 itself can be drawn.
  std::uniform_real_distribution<float> pick(0.0f, std::nextafter(10000.0f, 20000.0f));
  const bool dir = pick(Tool::Random()) > 5000.0f;
  return DoBezierMove(t, endPos, duration, dir);
}

engine::TweenPtr TweenExt::DoBezierMove(engine::SceneObject* t, engine::Vec3 endPos, float duration,
                                        bool dir) {
  TorvanFW::Besizer curve;
  return curve.DoBezierMov(t, endPos, duration, dir);
}

engine::TweenPtr TweenExt::DoBezierMove(engine::SceneObject* t, engine::Vec3 endPos, float duration,
                                        bool dir, float ang) {
  TorvanFW::Besizer curve;
  return curve.DoBezierMov(t, endPos, duration, dir, ang);
}

std::string TweenExt::ToSecond(std::int64_t s) { return atLeastTwo(magnitude(s) % 60); }

std::string TweenExt::ToMinute(std::int64_t s) {
  const std::uint64_t a = magnitude(s);
  // Minutes are not wrapped into hours: 3725 gives "62:05".
  return std::to_string(a / 60) + ":" + atLeastTwo(a % 60);
}

std::string TweenExt::ToHour(std::int64_t s) {
  const std::uint64_t a = magnitude(s);
  std::uint64_t hours = 0, minutes = 0, seconds = a;
  // For 3725, seconds become 5 and minutes 62, which then split into 1 hour and 2 minutes:
  // "01:02:05".
  if (a >= 60) {
    seconds = a % 60;
    minutes = a / 60;
    if (minutes >= 60) {
      hours = minutes / 60;
      minutes %= 60;
    }
  }
  return atLeastTwo(hours) + ":" + atLeastTwo(minutes) + ":" + atLeastTwo(seconds);
}

engine::Vec3 TweenExt::RandomCircle(engine::Vec3 center, float radius, int startRange,
                                    int endRange) {
  int angle = startRange;
  if (endRange > startRange) {
    // This distribution includes both ends, hence the -1: a range of 0 to 360 draws 0 to 359.
    std::uniform_int_distribution<int> pick(startRange, endRange - 1);
    angle = pick(Tool::Random());
  }
  const float rad = static_cast<float>(angle) * 0.017453292f;
  return {center.x + std::cos(rad) * radius, center.y + std::sin(rad) * radius, center.z};
}

void TweenExt::RemoveAllChild(engine::SceneObject* parent, float delay) {
  if (!parent) return;
  engine::Scene* scene = parent->scene();
  if (!scene) return;
  // A snapshot first, so that immediate destruction does not skip any child.
  const std::vector<engine::SceneObject*> children = parent->children();
  for (engine::SceneObject* child : children) {
    if (delay == -1.0f) {
      scene->destroyImmediate(child);
    } else {
      // Negative delays other than exactly -1 are treated as 0.
      scene->destroy(child, delay > 0 ? delay : 0);
    }
  }
}

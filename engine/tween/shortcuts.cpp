/*
 * Starts ready-made tweens on scene objects and components. Each starter finds the TweenManager of
 * the target's scene through managerOf(), then gives it a getter, a setter, an end value and a
 * duration; without a scene it logs an error and returns deadTween(). Rotations, jumps and paths
 * also replace the mixer, the function that blends start and end. The target passed to the manager
 * is the key by which killTweensOf() later finds the tween.
 */
#include "engine/tween/shortcuts.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/graphic.h"
#include "engine/ui/scroll.h"

namespace engine {
namespace {

// `what` is the public function's name and serves the log line only. Null tells the caller to
// return deadTween().
TweenManager* managerOf(const SceneObject* object, const char* what) {
  if (!object || !object->scene()) {
    logError(std::string("tween: ") + what + " without a target object");
    return nullptr;
  }
  return &TweenManager::of(*object->scene());
}

// A component reaches its scene through its object, so one that is not attached yet is refused
// like a null pointer.
TweenManager* managerOf(const Component* component, const char* what) {
  if (!component || !component->object() || !component->object()->scene()) {
    logError(std::string("tween: ") + what + " without a target component on an object");
    return nullptr;
  }
  return &TweenManager::of(*component->object()->scene());
}

// A Catmull-Rom curve through a list of points, walked by length.
class CatmullRom {
 public:
  // Samples each segment 16 times and adds up the straight distances between samples. Three points
  // make two segments and so 33 entries, the first being 0. With fewer than two points the table
  // stays empty, and point() must return before it reads it.
  explicit CatmullRom(std::vector<Vec3> points) : points_(std::move(points)) {
    if (points_.size() < 2) return;
    lengths_.push_back(0);
    Vec3 prev = points_.front();
    for (std::size_t seg = 0; seg + 1 < points_.size(); ++seg)
      for (int s = 1; s <= kSamples; ++s) {
        Vec3 p = segmentPoint(seg, static_cast<float>(s) / kSamples);
        lengths_.push_back(lengths_.back() + Vec3::distance(prev, p));
        prev = p;
      }
  }

  // Maps a share of the length, not of the point count, to a place on the curve, so equal steps of
  // t cover about equal distances even when the points are unevenly spaced. t is clamped, so an
  // overshooting ease stops at the ends.
  Vec3 point(float t) const {
    if (points_.empty()) return {};
    // The size test has to come first, because lengths_ is empty for a single point. A total
    // length of zero means that all samples coincide.
    if (points_.size() == 1 || lengths_.back() <= 0) return points_.front();
    t = clamp01(t);
    float want = t * lengths_.back();
    // Finds the first sample at or beyond the wanted length; the place lies between it and the one
    // before. Only a length of 0 gives index 0.
    auto it = std::lower_bound(lengths_.begin(), lengths_.end(), want);
    std::size_t i = static_cast<std::size_t>(it - lengths_.begin());
    if (i == 0) return points_.front();
    if (i >= lengths_.size()) return points_.back();
    float a = lengths_[i - 1], b = lengths_[i];
    float f = b > a ? (want - a) / (b - a) : 0;
    // With i = 20 the place follows sample 19: segment 19 / 16 = 1, and 19 % 16 = 3 steps into it,
    // so u = (3 + f) / 16.
    std::size_t sample = i - 1;  // samples before this step along the whole curve
    std::size_t seg = sample / kSamples;
    float u = (static_cast<float>(sample % kSamples) + f) / kSamples;
    return segmentPoint(seg, u);
  }

 private:
  static constexpr int kSamples = 16;

  // Takes a signed index because the first segment asks for the point at -1. Clamping repeats the
  // end points, which lets the curve begin and end exactly on them.
  Vec3 at(std::ptrdiff_t i) const {
    i = std::clamp<std::ptrdiff_t>(i, 0, static_cast<std::ptrdiff_t>(points_.size()) - 1);
    return points_[static_cast<std::size_t>(i)];
  }
  // Runs from point seg at u = 0 to point seg + 1 at u = 1: at u = 1 the terms of p0, p1 and p3
  // cancel and leave p2 * 2 * 0.5. The outer two points only shape the bend.
  Vec3 segmentPoint(std::size_t seg, float u) const {
    auto s = static_cast<std::ptrdiff_t>(seg);
    Vec3 p0 = at(s - 1), p1 = at(s), p2 = at(s + 1), p3 = at(s + 2);
    float u2 = u * u, u3 = u2 * u;
    return (p1 * 2 + (p2 - p0) * u + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * u2 +
            (p1 * 3 - p0 - p2 * 3 + p3) * u3) *
           0.5f;
  }

  std::vector<Vec3> points_;
  std::vector<float> lengths_;  // length from the first point at every sample
};

// Full blends the raw numbers, so from 350 to 10 the halfway value is 180. Otherwise each axis
// moves by its deltaAngle(), and the final value is the start plus that difference, which need not
// be the number passed as the end.
Vec3 eulerMix(Vec3 a, Vec3 b, float t, RotateMode mode) {
  if (mode == RotateMode::Full) return a + (b - a) * t;
  return {a.x + deltaAngle(a.x, b.x) * t, a.y + deltaAngle(a.y, b.y) * t,
          a.z + deltaAngle(a.z, b.z) * t};
}

// Makes its live tweens with to<Vec3>, which jump() and movePath() rely on when they cast the
// result to ValueTween<Vec3>. The lambdas hold the raw object pointer and do not own it.
TweenPtr positionTween(SceneObject* object, Vec3 end, float duration, Space space,
                       const char* what) {
  auto* m = managerOf(object, what);
  if (!m) return deadTween();
  if (space == Space::World)
    return m->to<Vec3>(
        object, [object] { return object->worldPosition(); },
        [object](Vec3 p) { object->setWorldPosition(p); }, end, duration);
  return m->to<Vec3>(
      object, [object] { return object->localPosition(); },
      [object](Vec3 p) { object->setLocalPosition(p); }, end, duration);
}

// Axis 0 is x, 1 is y and any other number is z.
TweenPtr localAxis(SceneObject* object, int axis, float value, float duration, const char* what) {
  auto* m = managerOf(object, what);
  if (!m) return deadTween();
  return m->to<float>(
      object,
      [object, axis] {
        Vec3 p = object->localPosition();
        return axis == 0 ? p.x : (axis == 1 ? p.y : p.z);
      },
      [object, axis](float v) {
        // The position is read afresh at each step and only one axis is replaced, so tweens on x
        // and y of the same object can run together without undoing each other.
        Vec3 p = object->localPosition();
        (axis == 0 ? p.x : (axis == 1 ? p.y : p.z)) = v;
        object->setLocalPosition(p);
      },
      value, duration);
}

TweenPtr anchoredAxis(SceneObject* object, int axis, float value, float duration,
                      const char* what) {
  auto* m = managerOf(object, what);
  if (!m) return deadTween();
  return m->to<float>(
      object,
      [object, axis] {
        Vec2 p = object->anchoredPosition();
        return axis == 0 ? p.x : p.y;
      },
      [object, axis](float v) {
        // As in localAxis(), the other axis is read back first and keeps its current value.
        Vec2 p = object->anchoredPosition();
        (axis == 0 ? p.x : p.y) = v;
        object->setAnchoredPosition(p);
      },
      value, duration);
}

}  // namespace

TweenPtr moveLocal(SceneObject* object, Vec3 end, float duration) {
  return positionTween(object, end, duration, Space::Local, "moveLocal");
}
TweenPtr moveLocalX(SceneObject* object, float x, float duration) {
  return localAxis(object, 0, x, duration, "moveLocalX");
}
TweenPtr moveLocalY(SceneObject* object, float y, float duration) {
  return localAxis(object, 1, y, duration, "moveLocalY");
}
TweenPtr moveLocalZ(SceneObject* object, float z, float duration) {
  return localAxis(object, 2, z, duration, "moveLocalZ");
}
TweenPtr moveWorld(SceneObject* object, Vec3 end, float duration) {
  return positionTween(object, end, duration, Space::World, "moveWorld");
}

TweenPtr moveAnchored(SceneObject* object, Vec2 end, float duration) {
  auto* m = managerOf(object, "moveAnchored");
  if (!m) return deadTween();
  return m->to<Vec2>(
      object, [object] { return object->anchoredPosition(); },
      [object](Vec2 p) { object->setAnchoredPosition(p); }, end, duration);
}
TweenPtr moveAnchoredX(SceneObject* object, float x, float duration) {
  return anchoredAxis(object, 0, x, duration, "moveAnchoredX");
}
TweenPtr moveAnchoredY(SceneObject* object, float y, float duration) {
  return anchoredAxis(object, 1, y, duration, "moveAnchoredY");
}

TweenPtr scaleTo(SceneObject* object, Vec3 end, float duration) {
  auto* m = managerOf(object, "scaleTo");
  if (!m) return deadTween();
  return m->to<Vec3>(
      object, [object] { return object->localScale(); },
      [object](Vec3 s) { object->setLocalScale(s); }, end, duration);
}
TweenPtr scaleTo(SceneObject* object, float uniform, float duration) {
  return scaleTo(object, Vec3{uniform, uniform, uniform}, duration);
}

TweenPtr fade(Graphic* graphic, float alpha, float duration) {
  auto* m = managerOf(graphic, "fade");
  if (!m) return deadTween();
  return m->to<float>(
      graphic, [graphic] { return graphic->color->a; },
      [graphic](float a) { graphic->setAlpha(a); }, alpha, duration);
}

TweenPtr fade(CanvasGroup* group, float alpha, float duration) {
  auto* m = managerOf(group, "fade");
  if (!m) return deadTween();
  return m->to<float>(
      group, [group] { return group->alpha.get(); }, [group](float a) { group->alpha = a; }, alpha,
      duration);
}

TweenPtr colorTo(Graphic* graphic, Color end, float duration) {
  auto* m = managerOf(graphic, "colorTo");
  if (!m) return deadTween();
  return m->to<Color>(
      graphic, [graphic] { return graphic->color.get(); },
      [graphic](Color c) { graphic->color = c; }, end, duration);
}

TweenPtr rotateEuler(SceneObject* object, Vec3 endDegrees, float duration, RotateMode mode) {
  auto* m = managerOf(object, "rotateEuler");
  if (!m) return deadTween();
  auto t = m->to<Vec3>(
      object, [object] { return object->localEulerAngles(); },
      [object](Vec3 e) { object->setLocalEulerAngles(e); }, endDegrees, duration);
  // The mode is captured by value because the mixer runs long after this call has returned.
  t->setMixer([mode](const Vec3& a, const Vec3& b, float f) { return eulerMix(a, b, f, mode); });
  return t;
}

TweenPtr rotateZ(SceneObject* object, float degrees, float duration, RotateMode mode) {
  auto* m = managerOf(object, "rotateZ");
  if (!m) return deadTween();
  auto t = m->to<float>(
      object, [object] { return object->localEulerAngles().z; },
      [object](float z) {
        // x and y are read at each step, so a change made to them while the tween runs is kept.
        Vec3 e = object->localEulerAngles();
        e.z = z;
        object->setLocalEulerAngles(e);
      },
      degrees, duration);
  // The same rule as eulerMix() for one angle. With Full, going from 0 to 720 makes two whole
  // turns and passes 360 halfway.
  t->setMixer([mode](const float& a, const float& b, float f) {
    return mode == RotateMode::Full ? a + (b - a) * f : a + deltaAngle(a, b) * f;
  });
  return t;
}

// Sets no mixer, so the blend between the two rotations is the tween's own for Quat.
TweenPtr rotateTo(SceneObject* object, const Quat& end, float duration) {
  auto* m = managerOf(object, "rotateTo");
  if (!m) return deadTween();
  return m->to<Quat>(
      object, [object] { return object->localRotation(); },
      [object](Quat q) { object->setLocalRotation(q); }, end, duration);
}

TweenPtr jump(SceneObject* object, Vec3 end, float power, int count, float duration, Space space) {
  // Checked before positionTween() so that a dead tween never reaches the cast below, which is
  // valid only for a ValueTween<Vec3>.
  if (!managerOf(object, "jump")) return deadTween();
  auto t = std::static_pointer_cast<ValueTween<Vec3>>(
      positionTween(object, end, duration, space, "jump"));
  // Adds a parabola per hop to the straight line. With power 3 and count 2, f = 0.25 gives hops =
  // 0.5 and h = 0.5, so y rises by 3 * 4 * 0.25 = 3; at f = 0.5 h is 0 and the object is back on
  // the line. A count of zero or less leaves the plain move.
  t->setMixer([power, count](const Vec3& a, const Vec3& b, float f) {
    Vec3 p = a + (b - a) * f;
    if (count <= 0) return p;
    float hops = f * static_cast<float>(count);
    float h = hops - std::floor(hops);
    // From the end on there is no hop height, so an f above 1 does not begin another hop.
    if (f >= 1) h = 0;
    p.y += power * 4 * h * (1 - h);
    return p;
  });
  return t;
}

// Samples the whole curve anew on each call, so its cost grows with the number of points;
// movePath() keeps its curve instead.
Vec3 catmullRomPoint(const std::vector<Vec3>& points, float t) {
  return CatmullRom(points).point(t);
}

TweenPtr movePath(SceneObject* object, std::vector<Vec3> points, float duration, Space space) {
  if (!managerOf(object, "movePath")) return deadTween();
  if (points.empty()) {
    logError("tween: movePath of \"" + object->name() + "\" without points");
    return deadTween();
  }
  // Copied before `points` is moved into the cache below. It is the tween's end value, while the
  // mixer takes the route from the cache.
  Vec3 last = points.back();
  auto t = std::static_pointer_cast<ValueTween<Vec3>>(
      positionTween(object, last, duration, space, "movePath"));
  // The curve starts where the object is when the tween starts; built then, once.
  struct Cache {
    std::vector<Vec3> points;
    std::unique_ptr<CatmullRom> curve;
    Vec3 from;
  };
  // Shared, so that copies of the mixer work on one curve; it lives as long as one of them does.
  auto cache = std::make_shared<Cache>();
  cache->points = std::move(points);
  t->setMixer([cache](const Vec3& a, const Vec3&, float f) {
    // Built on the first step and again only when the start value differs, as when the tween
    // starts over from another place. Comparing with `from` avoids sampling the curve at each
    // step.
    if (!cache->curve || !(cache->from == a)) {
      std::vector<Vec3> all;
      all.reserve(cache->points.size() + 1);
      // The start value goes in front of the given points, so even a single point makes a curve of
      // two, a straight line.
      all.push_back(a);
      all.insert(all.end(), cache->points.begin(), cache->points.end());
      cache->curve = std::make_unique<CatmullRom>(std::move(all));
      cache->from = a;
    }
    return cache->curve->point(f);
  });
  return t;
}

// For views reached only through functions: the component merely supplies the scene and the
// target, and is not read or written here.
TweenPtr scrollTo(Component* scrollView, std::function<Vec2()> get, std::function<void(Vec2)> set,
                  Vec2 end, float duration) {
  auto* m = managerOf(scrollView, "scrollTo");
  if (!m) return deadTween();
  // An empty std::function would throw when called, so it is refused here, before a tween exists.
  if (!get || !set) {
    logError("tween: scrollTo without a getter and a setter");
    return deadTween();
  }
  auto t = m->to<Vec2>(scrollView, std::move(get), std::move(set), end, duration);
  return t;
}

TweenPtr scrollTo(ScrollRect* view, Vec2 end, float duration) {
  auto* m = managerOf(view, "scrollTo");
  if (!m) return deadTween();
  return m->to<Vec2>(
      view, [view] { return view->normalizedPosition(); },
      [view](Vec2 p) { view->setNormalizedPosition(p); }, end, duration);
}

TweenPtr scrollHorizontalTo(ScrollRect* view, float x, float duration) {
  auto* m = managerOf(view, "scrollHorizontalTo");
  if (!m) return deadTween();
  return m->to<float>(
      view, [view] { return view->horizontalNormalizedPosition(); },
      [view](float v) { view->setHorizontalNormalizedPosition(v); }, x, duration);
}

TweenPtr scrollVerticalTo(ScrollRect* view, float y, float duration) {
  auto* m = managerOf(view, "scrollVerticalTo");
  if (!m) return deadTween();
  return m->to<float>(
      view, [view] { return view->verticalNormalizedPosition(); },
      [view](float v) { view->setVerticalNormalizedPosition(v); }, y, duration);
}

TweenPtr delay(SceneObject* object, float seconds) {
  auto* m = managerOf(object, "delay");
  return m ? m->delay(object, seconds) : deadTween();
}

TweenPtr delay(Component* component, float seconds) {
  auto* m = managerOf(component, "delay");
  return m ? m->delay(component, seconds) : deadTween();
}

// A missing object or scene is not logged, unlike when starting a tween: there is nothing to stop
// and the count is 0. find() may give null, which is also answered with 0.
int killTweensOf(SceneObject* object, bool complete) {
  if (!object || !object->scene()) return 0;
  auto* m = TweenManager::find(object->scene());
  return m ? m->killTweensOf(object, complete) : 0;
}

// Matches tweens started with the component itself as target, such as fade() or colorTo(); those
// started on its object have the object as their target.
int killTweensOf(Component* component, bool complete) {
  if (!component || !component->object()) return 0;
  auto* m = TweenManager::find(component->object()->scene());
  return m ? m->killTweensOf(component, complete) : 0;
}

}  // namespace engine

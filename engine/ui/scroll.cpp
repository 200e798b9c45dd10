/*
 * Scrolls a content rectangle inside a viewport by dragging, inertia, an edge spring or direct
 * setters. Positions are compared in the viewport's local units, using the content's lower-left
 * corner as its position, and every move goes through moveContent, which notifies the listeners.
 * During a drag the pointer sets the position and the frame step only measures velocity; once the
 * drag ends, the frame step uses that velocity to coast or spring back.
 */
#include "engine/ui/scroll.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene.h"
#include "engine/ui/layout.h"

namespace engine {
namespace {

float& axisRef(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float axisOf(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }

// A critically damped spring towards `target`; `vel` carries over between calls.
float smoothDamp(float current, float target, float& vel, float smoothTime, float dt) {
  // Keeps the division below valid when the elasticity is zero.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  // Approximates exp(-x) with a polynomial. From 10 towards 0 at rest, with smoothTime 0.1 and dt
  // 0.05, x is 1, decay about 0.368 and the result about 7.4.
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (vel + omega * change) * dt;
  vel = (vel - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  if ((target - current > 0) == (out > target)) {  // overshot
    out = target;
    vel = 0;
  }
  return out;
}

// The resisted distance for dragging `over` past an edge of a view of `viewSize`.
float rubberDelta(float over, float viewSize) {
  // Written as a negation so that a NaN size also returns 0.
  if (!(viewSize > 0)) return 0;
  float a = std::fabs(over);
  // Grows ever more slowly and stays below viewSize: 100 past the edge of a 200 view gives about
  // 43.
  return (1.0f - 1.0f / (a * 0.55f / viewSize + 1.0f)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

}  // namespace

// Returns false when there is no content or viewport, leaving b unfit for use. Rotated content is
// measured by its enclosing box in viewport space.
bool ScrollRect::bounds(Bounds& b) const {
  SceneObject* vp = viewportObject();
  if (!content || !vp) return false;
  b.view = vp->rect();
  Vec3 corners[4];
  content->worldCorners(corners);
  Mat4 inv = vp->worldMatrix().inverseAffine();
  Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  for (auto& c : corners) {
    Vec3 p = inv.transformPoint(c);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  b.content = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  return true;
}

Vec2 ScrollRect::offsetToBounds(const Bounds& b, Vec2 delta) const {
  Vec2 off{0, 0};
  if (movementType == MovementType::Unrestricted) return off;
  Vec2 pivot = content ? content->pivot() : Vec2{0.5f, 0.5f};
  for (int axis = 0; axis < 2; ++axis) {
    if (!(axis == 0 ? horizontal : vertical)) continue;
    float cmin = axisOf(b.content.min(), axis) + axisOf(delta, axis);
    float csize = axisOf(b.content.size(), axis);
    float vmin = axisOf(b.view.min(), axis);
    float vsize = axisOf(b.view.size(), axis);
    float& o = axisRef(off, axis);
    if (csize <= vsize) {
      // Content that fits has one resting place, set by its pivot: width 60 in a view from 0 to
      // 100 with pivot 0.5 rests at 20.
      o = vmin + (vsize - csize) * axisOf(pivot, axis) - cmin;
    } else if (cmin > vmin) {
      // Larger content may not leave a gap at either end. In a view from 0 to 100, a 200 wide
      // content at 10 gets -10, and at -120 gets +20.
      o = vmin - cmin;
    } else if (cmin + csize < vmin + vsize) {
      o = vmin + vsize - (cmin + csize);
    }
  }
  return off;
}

void ScrollRect::moveContent(Vec2 d) {
  SceneObject* vp = viewportObject();
  if (!content || !vp || (d.x == 0 && d.y == 0)) return;
  // The delta is a direction, so it goes through both matrices without their translation: viewport
  // to world, then world to the content's parent.
  Vec3 w = vp->worldMatrix().transformVector({d.x, d.y, 0});
  Vec3 local =
      content->parent() ? content->parent()->worldMatrix().inverseAffine().transformVector(w) : w;
  Vec3 lp = content->localPosition();
  content->setLocalPosition({lp.x + local.x, lp.y + local.y, lp.z});
  onValueChanged.invoke(normalizedPosition());
}

Vec2 ScrollRect::normalizedPosition() const {
  Bounds b;
  if (!bounds(b)) return {0, 0};
  Vec2 out{0, 0};
  for (int axis = 0; axis < 2; ++axis) {
    float range = axisOf(b.content.size(), axis) - axisOf(b.view.size(), axis);
    // Also avoids dividing by zero when content and view are equally large.
    if (range <= 0.001f) continue;
    axisRef(out, axis) = (axisOf(b.view.min(), axis) - axisOf(b.content.min(), axis)) / range;
  }
  return out;
}

void ScrollRect::setNormalizedPosition(Vec2 p) {
  setAxis(0, p.x);
  setAxis(1, p.y);
}

void ScrollRect::setAxis(int axis, float value) {
  if (!content || !std::isfinite(value)) return;
  // Must come before bounds(), otherwise the range would be taken from a size that the layout is
  // about to change.
  layoutSubtree(content);
  Bounds b;
  if (!bounds(b)) return;
  if (movementType != MovementType::Unrestricted) value = clamp01(value);
  float range = axisOf(b.content.size(), axis) - axisOf(b.view.size(), axis);
  if (range <= 0.001f) return;
  // The inverse of normalizedPosition: with the view at 0 and a range of 200, value 0.25 puts the
  // content's minimum at -50.
  float desiredMin = axisOf(b.view.min(), axis) - value * range;
  Vec2 d{0, 0};
  axisRef(d, axis) = desiredMin - axisOf(b.content.min(), axis);
  axisRef(velocity_, axis) = 0;
  if (std::fabs(axisOf(d, axis)) > 1e-4f) moveContent(d);
  // Drops the last sample so that the next frame of a drag does not take this jump for pointer
  // speed.
  havePrev_ = false;
}

void ScrollRect::onBeginDrag(const PointerEvent& e) {
  Bounds b;
  if (!isActiveAndEnabled() || !bounds(b)) return;
  // Starts from the press position, so the distance covered before the drag was recognised counts
  // too.
  if (!screenToLocal(*viewportObject(), e.pressPosition, pointerStart_)) return;
  dragging_ = true;
  velocity_ = {0, 0};
  contentStart_ = b.content.min();
}

void ScrollRect::onDrag(const PointerEvent& e) {
  Bounds b;
  if (!dragging_ || !bounds(b)) return;
  Vec2 p;
  if (!screenToLocal(*viewportObject(), e.position, p)) return;
  Vec2 cur = b.content.min();
  // Measured from the start of the drag rather than the last event, so rounding does not build up.
  Vec2 pos = contentStart_ + (p - pointerStart_);
  if (!horizontal) pos.x = cur.x;
  if (!vertical) pos.y = cur.y;
  Vec2 off = offsetToBounds(b, pos - cur);
  pos += off;
  if (movementType == MovementType::Elastic) {
    // The position is at the edge by now; this gives back part of the overshoot. In a 200 wide
    // view, dragging 100 too far leaves the content about 43 past the edge.
    if (off.x != 0) pos.x -= rubberDelta(off.x, b.view.width);
    if (off.y != 0) pos.y -= rubberDelta(off.y, b.view.height);
  }
  moveContent(pos - cur);
}

void ScrollRect::onEndDrag(const PointerEvent&) { dragging_ = false; }

void ScrollRect::onEnable() { havePrev_ = false; }

void ScrollRect::onDisable() {
  dragging_ = false;
  velocity_ = {0, 0};
  havePrev_ = false;
}

void ScrollRect::onFrame() {
  Bounds b;
  if (!scene() || !bounds(b)) return;
  float dt = scene()->unscaledDeltaTime();
  Vec2 cur = b.content.min();
  if (!dragging_ && dt > 0) {
    Vec2 off = offsetToBounds(b, {0, 0});
    Vec2 pos = cur;
    for (int axis = 0; axis < 2; ++axis) {
      float& v = axisRef(velocity_, axis);
      if (!(axis == 0 ? horizontal : vertical)) {
        v = 0;
        continue;
      }
      float c = axisOf(cur, axis), o = axisOf(off, axis);
      // Past an edge the spring takes precedence over inertia, and it works on the same velocity,
      // so a fast throw carries into it.
      if (movementType == MovementType::Elastic && o != 0) {
        axisRef(pos, axis) = smoothDamp(c, c + o, v, elasticity, dt);
        if (std::fabs(v) < 1) v = 0;
      } else if (inertia) {
        // The power makes the slowdown independent of frame rate: at 0.135, two steps of half a
        // second each multiply by about 0.367, together 0.135.
        v *= std::pow(clamp01(decelerationRate), dt);
        if (std::fabs(v) < 1) v = 0;
        axisRef(pos, axis) += v * dt;
      } else {
        v = 0;
      }
    }
    if (movementType == MovementType::Clamped) {
      Vec2 fix = offsetToBounds(b, pos - cur);
      // A corrected axis loses its velocity, or it would keep pushing against the edge.
      if (fix.x != 0) velocity_.x = 0;
      if (fix.y != 0) velocity_.y = 0;
      pos += fix;
    }
    Vec2 d = pos - cur;
    if (std::fabs(d.x) > 1e-4f || std::fabs(d.y) > 1e-4f) moveContent(d);
  } else if (dragging_ && inertia && dt > 0 && havePrev_) {
    Vec2 now = (cur - prevContentMin_) / dt;
    // Blends in the newest speed by time: a 0.02 s frame contributes 20 percent, and one of 0.1 s
    // or more replaces the old value.
    velocity_ = Vec2::lerp(velocity_, now, std::min(1.0f, dt * 10));
  }
  // Measured again because moveContent may have shifted the content since the first reading.
  if (bounds(b)) {
    prevContentMin_ = b.content.min();
    havePrev_ = true;
  }
}

}  // namespace engine

#pragma once
// A scroll view: a content rectangle dragged inside a viewport.
//
// The normalised position is (0, 0) with the content's lower-left corner on the
// viewport's and (1, 1) with its upper-right corner on the viewport's: x 0 shows the
// left end, y 1 shows the top. Along an axis where the content is not larger than the
// viewport the position reads 0 and setting it does nothing. The setters clamp to
// 0..1 (except with Unrestricted movement), lay the content's subtree out first and
// move the content at once, so a tween may drive them frame by frame.
//
// Dragging moves the content with the pointer (from the press position). Elastic
// movement lets it go past the edges with resistance and springs back (elasticity is
// the spring's smoothing time in seconds); Clamped keeps it inside; Unrestricted
// lets it go anywhere. With inertia the content keeps moving after a drag, its
// velocity multiplied by decelerationRate every second.
//
// onValueChanged carries the normalised position; it fires whenever the position
// changes (drag, inertia, spring, setters), at most once per change.
//
// Template fields ("ScrollRect"):
//   content           {"$ref": path}: the moving rectangle
//   viewport          {"$ref": path}: the visible area (default: the ScrollRect's object)
//   horizontal        bool (default true)
//   vertical          bool (default true)
//   movementType      "Unrestricted" | "Elastic" | "Clamped" (default Elastic)
//   elasticity        float, seconds (default 0.1)
//   inertia           bool (default true)
//   decelerationRate  float, 0..1 (default 0.135)
//   onValueChanged    event bindings (the bound operation gets no argument)
// Operations: "SetHorizontalNormalizedPosition" (float), "SetVerticalNormalizedPosition"
// (float), "StopMovement".
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/input.h"

namespace engine {

class ScrollRect : public Component,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  SceneObject* content = nullptr;
  SceneObject* viewport = nullptr;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  Event<Vec2> onValueChanged;

  Vec2 normalizedPosition() const;
  void setNormalizedPosition(Vec2 p);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void setHorizontalNormalizedPosition(float x) { setAxis(0, x); }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void setVerticalNormalizedPosition(float y) { setAxis(1, y); }

  Vec2 velocity() const { return velocity_; }
  void setVelocity(Vec2 v) { velocity_ = v; }
  void stopMovement() { velocity_ = {0, 0}; }
  bool isDragging() const { return dragging_; }
  // The viewport in use (the viewport field, else this object).
  SceneObject* viewportObject() const { return viewport ? viewport : object(); }

  void onBeginDrag(const PointerEvent& e) override;
  void onDrag(const PointerEvent& e) override;
  void onEndDrag(const PointerEvent& e) override;
  void onEnable() override;
  void onDisable() override;
  void onFrame() override;

 private:
  // The viewport's rectangle and the content's bounds, in viewport units.
  struct Bounds {
    LocalRect view, content;
  };
  bool bounds(Bounds& b) const;
  // How far the content must move to be within bounds after moving it by `delta`.
  Vec2 offsetToBounds(const Bounds& b, Vec2 delta) const;
  // Moves the content by `delta` in viewport units and tells the listeners.
  void moveContent(Vec2 delta);
  void setAxis(int axis, float value);

  bool dragging_ = false;
  Vec2 pointerStart_, contentStart_;  // viewport units
  Vec2 velocity_{0, 0};
  Vec2 prevContentMin_;
  bool havePrev_ = false;
};

}  // namespace engine

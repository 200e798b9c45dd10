/*
 * Translates the pointer events of one object into callbacks and, in move mode, drags the object
 * along. Setters fill separate callback slots but share one id and one isNomove flag, so the last
 * setter to touch either decides it for all. A press records its position, drags either move the
 * object or report, and the release compares positions to recognise a click. Positions passed on
 * their own are in canvas space, while event callbacks get the raw event.
 */
#include "minigames/ItemDrags.h"

#include <utility>

#include "engine/ui/image.h"
#include "minigames/CanvasSpace.h"

namespace {

// Limits v to [lo, hi], lo winning over hi when the range is empty (a clamp whose
// bounds come from two different settings may be crossed).
float clampTo(float v, float lo, float hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

}  // namespace

void ItemDrags::SetData(int newId, IdCallback begin, IdPositionCallback endDrag, float offsetY) {
  id = newId;
  BeginCallback = std::move(begin);
  endDragCallback = std::move(endDrag);
  dragMoveOffsetY = offsetY;
  // Returns the item to move mode, so a setter that turns movement off has to be called after
  // SetData to take effect. Callbacks in the other slots stay set.
  isNomove = false;
}

void ItemDrags::SetPointerDown(int newId, IdPositionCallback callback) {
  id = newId;
  pointerDownCallback = std::move(callback);
}
void ItemDrags::SetPointerDown(EventCallback callback) {
  pointerEventDataDown = std::move(callback);
}
void ItemDrags::SetPointerDown(int newId, IdEventCallback callback) {
  id = newId;
  pointerEventDataDownId = std::move(callback);
}
void ItemDrags::SetDragNoMove(int newId, IdPositionCallback callback) {
  id = newId;
  dragNomoveCallback = std::move(callback);
  isNomove = true;
}
void ItemDrags::SetDrag(EventCallback callback) {
  pointerEventDataDrag = std::move(callback);
  isNomove = true;
}
void ItemDrags::SetDrag(int newId, IdEventCallback callback) {
  id = newId;
  pointerEventDataDragId = std::move(callback);
  isNomove = true;
}
void ItemDrags::SetPointerUp(EventCallback callback) { pointerEventDataUp = std::move(callback); }
void ItemDrags::SetPointerUp(int newId, IdEventCallback callback) {
  id = newId;
  pointerEventDataUpId = std::move(callback);
}
void ItemDrags::SetPointerUp(int newId, IdPositionCallback callback) {
  id = newId;
  pointerUpCallback = std::move(callback);
}
void ItemDrags::SetClick(PositionCallback callback) {
  clickCallback = std::move(callback);
  // A clickable item is held still by default; calling SetMove afterwards allows dragging and
  // keeps the click callback.
  isNomove = true;
}
void ItemDrags::SetClamp(engine::Vec3 clamp) { PosClamp = clamp; }
void ItemDrags::SetPress(PressedCallback callback) {
  PressCallback = std::move(callback);
  isNomove = true;
}
void ItemDrags::SetPress(int newId, IdPressedCallback callback) {
  id = newId;
  pressCallBack = std::move(callback);
  isNomove = true;
}
void ItemDrags::SetNoMove() { isNomove = true; }
void ItemDrags::SetNoMove(int newId) {
  id = newId;
  isNomove = true;
}
void ItemDrags::SetMove() { isNomove = false; }
void ItemDrags::SetMove(int newId) {
  id = newId;
  isNomove = false;
}

void ItemDrags::InitPos() {
  if (object()) object()->setLocalPosition(initPos);
}

void ItemDrags::onCreate() {
  imgSelf = object()->getComponent<engine::UIImage>();
  // This local position serves both as the place InitPos returns to and as one end of each drag
  // limit in onDrag.
  initPos = object()->localPosition();
}

engine::Vec3 ItemDrags::positionOf(const engine::PointerEvent& e) const {
  return minigames::worldToCanvas(object(), e.worldPosition);
}

void ItemDrags::onPointerDown(const engine::PointerEvent& e) {
  const engine::Vec3 position = positionOf(e);
  if (PressCallback) PressCallback(true);
  if (pressCallBack) pressCallBack(id, true);
  if (pointerEventDataDown) pointerEventDataDown(e);
  if (pointerEventDataDownId) pointerEventDataDownId(id, e);
  if (pointerDownCallback) pointerDownCallback(id, position);
  // Stored after the callbacks, so while they run pointerDownPos still holds the previous press.
  pointerDownPos = position;
}

void ItemDrags::onBeginDrag(const engine::PointerEvent& e) {
  const engine::Vec3 position = positionOf(e);
  if (BeginCallback) BeginCallback(id);
  // A press that becomes a drag reaches this callback twice, first from onPointerDown and again
  // here with the position where the drag began.
  if (pointerDownCallback) pointerDownCallback(id, position);
}

void ItemDrags::onDrag(const engine::PointerEvent& e) {
  const engine::Vec3 position = positionOf(e);
  // The drag callbacks are heard only in no-move mode; after SetMove they stay stored but are not
  // called.
  if (isNomove) {
    if (dragNomoveCallback) dragNomoveCallback(id, position);
    if (pointerEventDataDrag) pointerEventDataDrag(e);
    if (pointerEventDataDragId) pointerEventDataDragId(id, e);
    return;
  }
  // The object is placed at the pointer itself plus the offset, without keeping the distance to
  // where it was grabbed: a pointer at y 100 with an offset of 50 gives y 150.
  engine::Vec3 target = position + engine::Vec3{0, dragMoveOffsetY, 0};
  // A PosClamp of zero means no limits. Otherwise x runs from PosClamp.x up to initPos.x, and y
  // from initPos.y up to PosClamp.y. With initPos (100, -50) and PosClamp (-200, 300), a target of
  // (150, 400) becomes (100, 300).
  if (!minigames::approximately(PosClamp, {0, 0, 0})) {
    target.x = clampTo(target.x, PosClamp.x, initPos.x);
    target.y = clampTo(target.y, initPos.y, PosClamp.y);
  }
  minigames::setCanvasPosition(object(), target);
}

void ItemDrags::onEndDrag(const engine::PointerEvent& /*e*/) {
  // Reports where the object ended up, not the pointer, so the offset and limits are included.
  if (endDragCallback) endDragCallback(id, minigames::canvasPosition(object()));
}

void ItemDrags::onPointerUp(const engine::PointerEvent& e) {
  const engine::Vec3 position = positionOf(e);
  if (PressCallback) PressCallback(false);
  if (pressCallBack) pressCallBack(id, false);
  // Pressed at (10, 20) and released at (10, 21) is no click. The release callbacks below run
  // either way.
  if (clickCallback && minigames::approximately(position, pointerDownPos)) clickCallback(position);
  if (pointerUpCallback) pointerUpCallback(id, position);
  if (pointerEventDataUp) pointerEventDataUp(e);
  if (pointerEventDataUpId) pointerEventDataUpId(id, e);
}

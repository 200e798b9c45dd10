#pragma once
// The pointer and drag relay of a UI picture (a jigsaw piece, for example).
//
// It reports the press, the drag and the release of its picture through the callbacks
// its owner sets, and unless told not to move, drags the picture along: the picture is
// held `dragMoveOffsetY` units above the finger. Positions (the callbacks' positions,
// `initPos`, `PosClamp`, `pointerDownPos`) are in the canvas space of the picture's
// canvas (minigames/CanvasSpace.h); the pointer's world position is converted into it.
//
// Order of the callbacks (each only when set):
//   press:      PressCallback(true), pressCallBack(id, true), pointerEventDataDown(e),
//               pointerEventDataDownId(id, e), pointerDownCallback(id, position);
//               then pointerDownPos = position
//   drag begin: BeginCallback(id), pointerDownCallback(id, position)
//   drag move:  while isNomove dragNomoveCallback(id, position), pointerEventDataDrag(e),
//               pointerEventDataDragId(id, e), the picture stays; otherwise the picture
//               goes to position + (0, dragMoveOffsetY, 0), clamped when PosClamp is not
//               zero (x from PosClamp.x up to initPos.x, y from initPos.y up to PosClamp.y)
//   release:    PressCallback(false), pressCallBack(id, false), clickCallback(position)
//               when the release is where the press was, pointerUpCallback(id, position),
//               pointerEventDataUp(e), pointerEventDataUpId(id, e)
//   drag end:   endDragCallback(id, the picture's position), after the release's
//
// Template fields ("ItemDrags"): id, dragMoveOffsetY, PosClamp [x, y, z].
#include <functional>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/input.h"

namespace engine {
class UIImage;
}

class ItemDrags : public engine::Component,
                  public engine::PointerDownHandler,
                  public engine::PointerUpHandler,
                  public engine::BeginDragHandler,
                  public engine::DragHandler,
                  public engine::EndDragHandler {
 public:
  using IdCallback = std::function<void(int)>;
  using IdPositionCallback = std::function<void(int, engine::Vec3)>;
  using PositionCallback = std::function<void(engine::Vec3)>;
  using EventCallback = std::function<void(const engine::PointerEvent&)>;
  using IdEventCallback = std::function<void(int, const engine::PointerEvent&)>;
  using PressedCallback = std::function<void(bool)>;
  using IdPressedCallback = std::function<void(int, bool)>;

  int id = 0;
  engine::UIImage* imgSelf = nullptr;
  IdCallback BeginCallback;
  IdPositionCallback pointerDownCallback;
  IdPositionCallback dragNomoveCallback;
  EventCallback pointerEventDataDrag;
  IdEventCallback pointerEventDataDragId;
  IdPositionCallback endDragCallback;
  PressedCallback PressCallback;
  IdPressedCallback pressCallBack;
  EventCallback pointerEventDataDown;
  IdEventCallback pointerEventDataDownId;
  PositionCallback clickCallback;
  IdPositionCallback pointerUpCallback;
  EventCallback pointerEventDataUp;
  IdEventCallback pointerEventDataUpId;
  engine::Vec3 initPos;
  engine::Vec3 PosClamp{0, 0, 0};
  float dragMoveOffsetY = 200;
  bool isNomove = false;
  engine::Vec3 pointerDownPos;

  void SetData(int id, IdCallback begin, IdPositionCallback endDrag, float dragMoveOffsetY);
  void SetPointerDown(int id, IdPositionCallback callback);
  void SetPointerDown(EventCallback callback);
  void SetPointerDown(int id, IdEventCallback callback);
  void SetDragNoMove(int id, IdPositionCallback callback);
  void SetDrag(EventCallback callback);
  void SetDrag(int id, IdEventCallback callback);
  void SetPointerUp(EventCallback callback);
  void SetPointerUp(int id, IdEventCallback callback);
  void SetPointerUp(int id, IdPositionCallback callback);
  void SetClick(PositionCallback callback);
  void SetClamp(engine::Vec3 clamp);
  void SetPress(PressedCallback callback);
  void SetPress(int id, IdPressedCallback callback);
  void SetNoMove();
  void SetNoMove(int id);
  void SetMove();
  void SetMove(int id);

  // Puts the picture back at initPos (relative to its parent).
  void InitPos();

  void onCreate() override;
  void onPointerDown(const engine::PointerEvent& e) override;
  void onPointerUp(const engine::PointerEvent& e) override;
  void onBeginDrag(const engine::PointerEvent& e) override;
  void onDrag(const engine::PointerEvent& e) override;
  void onEndDrag(const engine::PointerEvent& e) override;

 private:
  engine::Vec3 positionOf(const engine::PointerEvent& e) const;
};

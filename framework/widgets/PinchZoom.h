#pragma once
// Two-finger pinch that scales its rectangle about its pivot between MinScale and
// MaxScale. Starting it sets the application's target frame rate to 60.
#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

class PinchZoom : public engine::Component {
 public:
  // The screen positions of the touches down this frame; the platform's touch input
  // (tests set their own).
  static inline std::function<std::vector<engine::Vec2>()> Touches;

  bool _isMousePressed = false;
  float MaxScale = 6;
  float MinScale = 1;
  engine::Vec2 _midPoint, _start1, _start2, _startMid;
  engine::Vec2 _touchScale{1, 1};
  engine::Vec2 _touchPos;
  engine::Vec2 _startMouse, pp3, pp4;
  float _touchLength = 0;
  engine::Vec2 aPos1, aPos2;
  float _x = 0, _y = 0, _pressTime = 0;
  int _priorInputCount = 0;
  engine::SceneObject* _t = nullptr;

  // A screen point in the rectangle's local space.
  static engine::Vec2 ScreenToAnchorPosition(engine::Vec2 screen, const engine::SceneObject* rect);

  void onStart() override;
  void onFrame() override;
};

#pragma once
// A reusable slide: moves its target's local x to 0 and back.
#include <functional>

#include "engine/core/object.h"
#include "engine/tween/tween.h"

class PanelAnimation : public engine::Component {
 public:
  float 动画时长 = 0.5f;
  engine::SceneObject* 需要使用动画的目标 = nullptr;
  engine::TweenPtr tween;

  void PlayAnimtion(std::function<void()> callBack);
  void Back(std::function<void()> callBack);
};

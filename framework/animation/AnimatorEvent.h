#pragma once
// Animation-event target that calls back whoever set it up.
#include <functional>

#include "engine/core/object.h"

class AnimatorEvent : public engine::Component {
 public:
  std::function<void(bool)> callBack;
  std::function<void()> callback;
  bool isRight = false;

  void SetData(std::function<void(bool)> cb, bool right) {
    callBack = std::move(cb);
    isRight = right;
  }
  void SetData(std::function<void()> cb) { callback = std::move(cb); }
  void EndOfGuessing() {
    if (callBack) callBack(isRight);
    if (callback) callback();
  }
};

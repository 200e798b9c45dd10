/*
 * Slides the target with one kept tween, created on the first forward play and reused afterwards;
 * until that first play, Back returns without running its callback.
 */
#include "framework/animation/PanelAnimation.h"

#include "engine/tween/shortcuts.h"
#include "framework/animation/KeptTween.h"

void PanelAnimation::PlayAnimtion(std::function<void()> callBack) {
  if (!需要使用动画的目标) return;
  if (!tween) tween = pausedKept(engine::moveLocalX(需要使用动画的目标, 0, 动画时长));
  tween->onComplete([callBack] {
    if (callBack) callBack();
  });
  tween->playForward();
}

void PanelAnimation::Back(std::function<void()> callBack) {
  if (!tween) return;
  tween->onRewind([callBack] {
    if (callBack) callBack();
  });
  tween->playBackward();
}

#include "framework/animation/FrameAnimator.h"

#include <limits>

#include "engine/core/scene.h"
#include "framework/animation/FrameController.h"

float FrameAnimator::interval() const {
  if (frameSprites.empty()) return std::numeric_limits<float>::infinity();
  return 播放时长 / static_cast<float>(frameSprites.size());
}

void FrameAnimator::Play() {
  if (!循环播放) {
    frameIndex = 0;
    curFrameTime = 0;
  }
  isStop = false;
}

void FrameAnimator::Pause() { isStop = true; }

void FrameAnimator::Stop() {
  isStop = true;
  frameIndex = 0;
  curFrameTime = 0;
}

void FrameAnimator::OnComplete(std::function<void()> callback) { onComplete = std::move(callback); }

void FrameAnimator::SetFrameEvent(int index, std::function<void()> callback) {
  callbacks[index] = std::move(callback);
}

void FrameAnimator::DoFrameAni() {
  if (isStop || !object()) return;
  curFrameTime += scene() ? scene()->deltaTime() : 0;
  if (curFrameTime < frameIntervals) return;
  frameIntervals = interval();
  if (frameSprites.empty()) return;
  if (frameIndex < 0 || static_cast<std::size_t>(frameIndex) >= frameSprites.size()) frameIndex = 0;
  if (img) img->sprite = frameSprites[static_cast<std::size_t>(frameIndex)];
  if (auto it = callbacks.find(frameIndex); it != callbacks.end() && it->second) it->second();
  frameIndex += 1;
  if (static_cast<std::size_t>(frameIndex) >= frameSprites.size()) {
    if (onComplete) onComplete();
    if (!循环播放) isStop = true;
    frameIndex = 0;
  }
  curFrameTime = 0;
}

void FrameAnimator::onCreate() {
  if (!img && object()) img = object()->getComponent<engine::UIImage>();
}

void FrameAnimator::onStart() {
  isStop = !自动播放;
  frameIntervals = interval();
}

void FrameAnimator::onEnable() {
  if (FrameController::This) {
    FrameController::This->AddFrameAni(this);
    registered_ = true;
  }
}

void FrameAnimator::onDisable() {
  if (FrameController::This) FrameController::This->RemoveFrameAni(this);
  registered_ = false;
}

void FrameAnimator::onDestroy() {
  if (FrameController::This) FrameController::This->RemoveFrameAni(this);
}

/*
 * Drives the registered frame animators and keeps summed-time interval timers. Each fixed step
 * walks a copy of listAni and looks every entry up again in the live list, so an animator that an
 * earlier callback unregistered is not stepped.
 */
#include "framework/animation/FrameController.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "framework/animation/FrameAnimator.h"

void FrameController::onCreate() { This = this; }

void FrameController::onDestroy() {
  if (This == this) This = nullptr;
}

void FrameController::AddFrameAni(FrameAnimator* ani) { listAni.push_back(ani); }

void FrameController::RemoveFrameAni(FrameAnimator* ani) {
  auto it = std::find(listAni.begin(), listAni.end(), ani);
  if (it != listAni.end()) listAni.erase(it);
}

void FrameController::onFixedStep() {
  // A copy: an animator's callback may register or unregister animators.
  const std::vector<FrameAnimator*> list = listAni;
  for (FrameAnimator* a : list)
    if (std::find(listAni.begin(), listAni.end(), a) != listAni.end()) a->DoFrameAni();
}

bool FrameController::IsDeltaTime(float dtime) {
  const float dt = scene() ? scene()->deltaTime() : 0;
  auto it = dicDeltaTime.find(dtime);
  if (it == dicDeltaTime.end()) {
    dicDeltaTime.insert_or_assign(dtime, dt);
    return false;
  }
  // The overshoot carries over: with dtime 0.5, 0.4 stored and dt 0.2, the call returns true and
  // keeps 0.1.
  const float a = it->second + dt;
  if (a >= dtime) {
    it->second = a - dtime;
    return true;
  }
  it->second = a;
  return false;
}

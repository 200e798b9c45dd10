#pragma once
// One step of a panel animator's list, with the recorded state of its target.
#include <string>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "framework/animation/UIAnimatorCallbackType.h"
#include "framework/animation/UIAnimatorType.h"

namespace engine {
class AnimationPlayer;
class CanvasGroup;
class Graphic;
class ParticleEmitter;
class SceneObject;
}  // namespace engine
class UIAnimator;

// Fired by the completion step with the animator.
using OnUIEffectComplete = engine::Event<UIAnimator*>;

struct UIEffect {
  engine::SceneObject* target = nullptr;
  engine::ParticleEmitter* ps = nullptr;
  engine::AnimationPlayer* ani = nullptr;
  std::string aniClipName;
  UIAnimatorType action = UIAnimatorType::无;
  int ease = 0;  // the tween library's ease number
  float dur = 0;
  float completeTime = 0;
  UIAnimatorCallbackType onComplete = UIAnimatorCallbackType::None;
  OnUIEffectComplete eventComplete;
  engine::Graphic* oriGraphic = nullptr;
  engine::SceneObject* oriTarget = nullptr;
  engine::Vec3 oriLocalPos;
  engine::Vec3 oriLocalScale{1, 1, 1};
  engine::Color oriColor;
  engine::Quat oriRotation;
  engine::CanvasGroup* oriGroup = nullptr;
  float data1 = 0;  // bounce height
  float data2 = 0;  // number of bounces
};

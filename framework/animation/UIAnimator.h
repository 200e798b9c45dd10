#pragma once
// Plays a list of UI effects one after another (slides, fades, grow and shrink, turns,
// a bounce, particles, animation clips), each followed by a completion step. Every
// activation puts the targets into their starting states and, with auto play, starts
// the list.
#include <functional>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/task.h"
#include "framework/animation/UIEffect.h"

class UIAnimator : public engine::Component {
 public:
  bool 自动播放 = false;
  engine::SceneObject* 目标 = nullptr;
  float destoryTime = 0;
  std::vector<UIEffect> 动作列表;
  int playindex = 0;
  std::function<void(engine::SceneObject*)> mCallback;
  std::vector<engine::ParticleEmitter*> pslist;
  bool isInit = false;
  engine::Vec3 lbwPos, rbwPos, ltwPos, rtwPos;
  UIEffect* curEffect = nullptr;

  void StartEffect(std::function<void(engine::SceneObject*)> callback);
  // The completion step of the pending effect (nothing when none is pending).
  void cb();

  void onCreate() override;
  void onEnable() override;

 private:
  void Prepare();
  void Play(UIEffect& e);
  // A corner converted into the target's parent space.
  engine::Vec3 toParent(const engine::SceneObject* target, engine::Vec3 world) const;
  engine::Task CompleteAfter(float seconds);
};

// Registers the animator with its template fields.
void registerUIAnimator();

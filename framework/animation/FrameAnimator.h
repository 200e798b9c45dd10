#pragma once
// Shows a list of pictures one after another on a UI image, stepped by the scene's
// FrameController once per fixed step, with looping, per-frame callbacks and a
// completion callback.
#include <functional>
#include <map>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/ui/image.h"

class FrameAnimator : public engine::Component {
 public:
  std::vector<engine::SpritePtr> frameSprites;
  float 播放时长 = 1;
  bool 循环播放 = false;
  engine::UIImage* img = nullptr;
  float frameIntervals = 1;
  int frameIndex = 0;
  float curFrameTime = 0;
  std::function<void()> onComplete;
  std::map<int, std::function<void()>> callbacks;
  bool isStop = false;
  bool 自动播放 = false;

  void Play();
  void Pause();
  void Stop();
  void OnComplete(std::function<void()> callback);
  void SetFrameEvent(int index, std::function<void()> callback);
  // One step; called by the controller.
  void DoFrameAni();

  void onCreate() override;
  void onStart() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  float interval() const;
  bool registered_ = false;
};

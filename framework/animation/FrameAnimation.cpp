#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/graphic.h"
#include "framework/animation/AniCoin.h"
#include "framework/animation/AniEvent.h"
#include "framework/animation/FrameAnimator.h"
#include "framework/animation/FrameController.h"
#include "framework/widgets/temp.h"
#include "framework/widgets/temp2.h"

// ---------------------------------------------------------------- animator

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

// ---------------------------------------------------------------- controller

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
  const float a = it->second + dt;
  if (a >= dtime) {
    it->second = a - dtime;
    return true;
  }
  it->second = a;
  return false;
}

// ---------------------------------------------------------------- small companions

void AniCoin::onEnable() { startTask(Spin()); }

engine::Task AniCoin::Spin() {
  for (;;) {
    if (imgCoin && spriteAtlas) imgCoin->sprite = spriteAtlas->getSprite(std::to_string(index));
    index += 1;
    if (index > 9) index = 1;
    co_await engine::WaitSeconds{0.1f};
  }
}

void AniEvent::Play(const std::string& isplay) {
  if (!ps && object()) ps = object()->getComponentInChildren<engine::ParticleEmitter>(true);
  if (!ps || !ps->object()) return;
  for (auto* p : ps->object()->getComponentsInChildren<engine::ParticleEmitter>(true)) {
    if (isplay == "play") {
      p->play();
    } else {
      p->stop();
      p->clear();
    }
  }
}

void temp::onCreate() {
  engine::SceneObject* o = object();
  if (!o) return;
  o->setLocalPosition({0, 0, 0});
  if (auto* image = o->getComponent<engine::UIImage>()) image->setNativeSize();
  const engine::Vec2 size = o->rect().size();
  const float w = size.x, h = size.y;
  o->setAnchors({0.5f, 0}, {0.5f, 1});
  o->setOffsetMin({o->offsetMin().x, 0});
  o->setOffsetMax({o->offsetMax().x, 0});
  const float h2 = o->rect().height;
  if (h <= 0) {
    engine::logWarning("temp: 图片高度为 0");
    return;
  }
  o->setSizeDelta({w * h2 / h, 0});
}

void temp2::onStart() {
  engine::SceneObject* o = object();
  if (!o) return;
  auto* scaler = o->getComponentInParent<engine::CanvasScaler>();
  if (!scaler || !scaler->object()) return;
  const engine::Vec2 canvas = scaler->object()->rect().size();
  const engine::Vec2 own = o->rect().size();
  if (own.x <= 0 || own.y <= 0) {
    engine::logWarning("temp2: 尺寸为 0");
    return;
  }
  const float s = std::max(canvas.x / own.x, canvas.y / own.y);
  o->setLocalScale({s, s, 0});
}

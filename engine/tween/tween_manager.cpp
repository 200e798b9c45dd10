/*
 * Keeps the tweens of one scene in a vector whose order is the update order, and ties their life
 * to the scene through a frame hook and a destroy listener. Dead tweens are skipped and swept out
 * later: while updating_ is set nothing is erased, and update() does the sweep once its loop is
 * done.
 */
#include "engine/tween/tween_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/per_scene.h"

namespace engine {
// A manager is owned by its scene's tween hook, so it goes when the scene goes and takes
// its entry with it.
TweenManager::~TweenManager() { PerScene<TweenManager>::remove(scene_, this); }

TweenManager& TweenManager::of(Scene& scene) {
  if (auto* m = find(&scene)) return *m;
  std::shared_ptr<TweenManager> owned(new TweenManager(scene));
  PerScene<TweenManager>::add(&scene, owned.get());
  std::weak_ptr<TweenManager> weak = owned;
  // Holds a weak pointer, so the frame hook below stays the owner and the listener does nothing
  // once the manager is gone.
  scene.addDestroyListener([weak](const void* gone) {
    if (auto m = weak.lock()) m->targetDestroyed(gone);
  });
  // Read before the move into the hook, which leaves owned empty.
  TweenManager* raw = owned.get();
  scene.addFrameHook(FramePhase::Tweens,
                     [owned = std::move(owned)](float dt) { owned->update(dt); });
  return *raw;
}

TweenManager* TweenManager::find(const Scene* scene) { return PerScene<TweenManager>::find(scene); }

void TweenManager::add(TweenPtr tween) {
  if (!tween) {
    logError("tween: cannot add an empty tween");
    return;
  }
  // A tween listed twice would advance twice per frame.
  if (std::find(tweens_.begin(), tweens_.end(), tween) != tweens_.end()) return;
  tweens_.push_back(std::move(tween));
}

namespace {
// Changes nothing; only its timing matters.
class DelayTween final : public Tween {
 public:
  // With zero length, the tween completes on the same update in which its delay runs out.
  explicit DelayTween(TweenTarget target) : Tween(target, 0) {}

 protected:
  void capture() override {}
  void apply(float) override {}
};
}  // namespace

TweenPtr TweenManager::delay(TweenTarget target, float seconds) {
  TweenPtr t(new DelayTween(target));
  t->setDelay(seconds);
  add(t);
  return t;
}

TweenPtr deadTween() {
  TweenPtr t = std::make_shared<ValueTween<float>>(TweenTarget{}, nullptr, nullptr, 0.0f, 0.0f);
  t->kill();
  return t;
}

int TweenManager::killTweensOf(TweenTarget target, bool complete) {
  int n = 0;
  // By index: completion actions may add tweens.
  for (std::size_t i = 0; i < tweens_.size(); ++i) {
    TweenPtr t = tweens_[i];
    if (t->isAlive() && t->target() == target) {
      t->kill(complete);
      ++n;
    }
  }
  // Inside an update the vector must not shrink, because update() walks it by index up to a size
  // taken beforehand.
  if (!updating_) std::erase_if(tweens_, [](const TweenPtr& t) { return !t->isAlive(); });
  return n;
}

int TweenManager::killAll(bool complete) {
  int n = 0;
  // The size is read again on each pass, so tweens added by completion actions are killed and
  // counted too.
  for (std::size_t i = 0; i < tweens_.size(); ++i) {
    TweenPtr t = tweens_[i];
    if (!t->isAlive()) continue;
    t->kill(complete);
    ++n;
  }
  if (!updating_) tweens_.clear();
  return n;
}

std::vector<TweenPtr> TweenManager::tweensOf(TweenTarget target) const {
  std::vector<TweenPtr> out;
  for (auto& t : tweens_)
    if (t->isAlive() && t->target() == target) out.push_back(t);
  return out;
}

int TweenManager::activeCount() const {
  return static_cast<int>(
      std::count_if(tweens_.begin(), tweens_.end(), [](auto& t) { return t->isAlive(); }));
}

void TweenManager::update(float dt) {
  if (updating_) {
    logError("tween: update called from inside a tween update; ignored");
    return;
  }
  updating_ = true;
  // Fixed here so that tweens added by actions wait for the next update.
  std::size_t n = tweens_.size();
  for (std::size_t i = 0; i < n; ++i) {
    TweenPtr t = tweens_[i];  // a copy: actions may add tweens and move the vector
    t->update(dt);
  }
  updating_ = false;
  std::erase_if(tweens_, [](const TweenPtr& t) { return !t->isAlive(); });
}

void TweenManager::targetDestroyed(const void* key) {
  if (!key) return;
  TweenTarget target;
  target.key = key;
  // The key is only compared as an address. kill() without completing runs no actions, so nothing
  // can add to the vector during this loop.
  for (auto& t : tweens_)
    if (t->isAlive() && t->target() == target) t->kill();
  if (!updating_) std::erase_if(tweens_, [](const TweenPtr& t) { return !t->isAlive(); });
}

}  // namespace engine

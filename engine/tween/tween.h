#pragma once
// Tweens: one property of a target animated from a start value to an end value over
// a duration, with an ease, after an optional delay.
//
// Timing (driven by the scene's TweenManager, once per frame in the tween phase):
// - Nothing happens inside the call that makes a tween; its first update is the
//   manager's next one. A zero-length tween completes on that update.
// - The start value is read when the tween actually starts, that is on the first
//   update after its delay has run out, unless it was given explicitly.
// - Tweens update in creation order, so of several tweens on one property the one
//   made last writes last in each frame.
// - Playing forward, the tween completes at its end: onComplete runs once, then the
//   tween is killed unless auto-kill was switched off (setAutoKill(false)), in which
//   case it stays, paused at the end, and can be played backward and forward again.
//   Playing backward, it stops at its start and onRewind runs (onComplete does not).
// - kill() stops a tween where it stands without completing it; a killed tween
//   ignores every later call, so holding on to one is always safe.
// - When the target object or component is destroyed, its tweens are killed.
#include <cmath>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"

namespace engine {

// What a tween animates, as the key for killing by target and for the destroy
// check: a scene object or a component (or nothing, for a free-standing tween).
struct TweenTarget {
  const void* key = nullptr;
  TweenTarget() = default;
  TweenTarget(const SceneObject* object) : key(object) {}      // NOLINT: implicit by design
  TweenTarget(const Component* component) : key(component) {}  // NOLINT
  bool operator==(const TweenTarget&) const = default;
};

enum class LoopType { Restart, Yoyo };

class TweenManager;

class Tween {
 public:
  virtual ~Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // ---- settings (take effect for what has not happened yet)
  Tween& setDelay(float seconds);  // negative counts as 0
  Tween& setEase(Ease ease);
  // count 1 plays once; -1 repeats for ever (such a tween never completes); 0 counts as 1.
  Tween& setLoops(int count, LoopType type = LoopType::Restart);
  Tween& setAutoKill(bool on);
  // The end value is an offset from the start value.
  Tween& setRelative(bool on = true);
  // Plays from the given value to the current one (jumps there when it starts).
  Tween& setFrom(bool on = true);
  Tween& onStart(std::function<void()> action);
  Tween& onUpdate(std::function<void()> action);
  Tween& onComplete(std::function<void()> action);
  Tween& onRewind(std::function<void()> action);

  // ---- control
  void pause();
  // Resumes in the current direction.
  void play();
  void playForward();
  void playBackward();
  // Back to the start (delay included) and playing forward.
  void restart();
  // Back to the start, paused; onRewind runs when it had moved.
  void rewind();
  // Jumps to the end and completes now (onComplete, then auto-kill).
  void complete();
  // Stops without completing (or completing first when asked).
  void kill(bool complete = false);

  // ---- state
  bool isAlive() const { return !killed_; }
  bool isPlaying() const { return !killed_ && playing_; }
  bool isComplete() const { return complete_; }
  bool isBackward() const { return !forward_; }
  bool hasStarted() const { return started_; }
  float duration() const { return duration_; }
  float delay() const { return delay_; }
  Ease ease() const { return ease_; }
  bool autoKill() const { return autoKill_; }
  // Seconds played along the loops (0 at the start).
  float elapsed() const { return static_cast<float>(position_); }
  TweenTarget target() const { return target_; }

 protected:
  Tween(TweenTarget target, float duration);
  // Reads the start (and end) values: called once, when the tween first starts.
  virtual void capture() = 0;
  // Writes the value at eased progress t.
  virtual void apply(float t) = 0;
  bool relative() const { return relative_; }
  bool fromMode() const { return from_; }

 private:
  friend class TweenManager;
  void update(float dt);
  void start();
  void applyAt(double position);
  void finish();
  double fullDuration() const;
  bool fire(const std::function<void()>& action, const char* what);

  TweenTarget target_;
  float duration_ = 0;
  float delay_ = 0;
  Ease ease_ = kDefaultEase;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  bool autoKill_ = true;
  bool relative_ = false;
  bool from_ = false;

  std::function<void()> onStart_, onUpdate_, onComplete_, onRewind_;

  double delayElapsed_ = 0;
  double position_ = 0;
  bool delayDone_ = false;
  bool started_ = false;
  bool playing_ = true;
  bool forward_ = true;
  bool complete_ = false;
  bool killed_ = false;
  unsigned jumps_ = 0;  // counts restarts, rewinds and completes made from callbacks
};

using TweenPtr = std::shared_ptr<Tween>;

namespace tween_detail {
inline float mix(float a, float b, float t) { return a + (b - a) * t; }
inline Vec2 mix(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
inline Vec3 mix(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline Color mix(Color a, Color b, float t) { return Color::lerp(a, b, t); }
inline Quat mix(const Quat& a, const Quat& b, float t) { return Quat::slerp(a, b, t); }
inline float offset(float a, float b) { return a + b; }
inline Vec2 offset(Vec2 a, Vec2 b) { return a + b; }
inline Vec3 offset(Vec3 a, Vec3 b) { return a + b; }
inline Color offset(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
// A relative rotation turns further from the start rotation.
inline Quat offset(const Quat& a, const Quat& b) { return (a * b).normalized(); }
}  // namespace tween_detail

// A tween of a value read and written through a getter and a setter.
// Supported value types: float, Vec2, Vec3, Color, Quat.
template <class T>
class ValueTween final : public Tween {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(T)>;
  // The value at progress t between the start and end values (default: straight
  // interpolation; curves such as jumps and paths give their own).
  using Mixer = std::function<T(const T& start, const T& end, float t)>;

  ValueTween(TweenTarget target, Getter get, Setter set, T end, float duration)
      : Tween(target, duration),
        get_(std::move(get)),
        set_(std::move(set)),
        given_(end),
        end_(end) {}

  // Uses this start value instead of reading one when the tween starts.
  ValueTween& setStartValue(T start) {
    start_ = start;
    hasStart_ = true;
    return *this;
  }
  ValueTween& setMixer(Mixer mixer) {
    mixer_ = std::move(mixer);
    return *this;
  }
  const T& startValue() const { return start_; }
  const T& endValue() const { return end_; }

 protected:
  void capture() override {
    T current = hasStart_ ? start_ : (get_ ? get_() : T{});
    if (fromMode()) {
      end_ = current;
      start_ = relative() ? tween_detail::offset(current, given_) : given_;
    } else {
      start_ = current;
      end_ = relative() ? tween_detail::offset(current, given_) : given_;
    }
  }
  void apply(float t) override {
    if (!set_) return;
    set_(mixer_ ? mixer_(start_, end_, t) : tween_detail::mix(start_, end_, t));
  }

 private:
  Getter get_;
  Setter set_;
  Mixer mixer_;
  T given_;
  T start_{};
  T end_;
  bool hasStart_ = false;
};

}  // namespace engine

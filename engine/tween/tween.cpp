/*
 * Runs one tween as a small state machine driven by update(): the delay runs out, start() captures
 * the values once, then position_ moves forward or back and applyAt() writes the eased value.
 * position_ spans all loops together, and applyAt() splits it into loop and progress. Callbacks
 * may restart, rewind, complete or kill the tween from inside, so jumps_ and killed_ are checked
 * again after they run.
 */
#include "engine/tween/tween.h"

#include <exception>
#include <limits>
#include <string>

#include "engine/core/log.h"

namespace engine {
namespace {
// Float frame deltas do not add up exactly; this much short of a mark counts as there.
constexpr double kEpsilon = 1e-5;

bool finite(float v) { return std::isfinite(v); }
}  // namespace

Tween::Tween(TweenTarget target, float duration) : target_(target) {
  if (!finite(duration) || duration < 0) {
    logWarning("tween: invalid duration " + std::to_string(duration) + ", using 0");
    duration = 0;
  }
  duration_ = duration;
}

Tween& Tween::setDelay(float seconds) {
  delay_ = finite(seconds) && seconds > 0 ? seconds : 0;
  return *this;
}

Tween& Tween::setEase(Ease ease) {
  ease_ = ease;
  return *this;
}

Tween& Tween::setLoops(int count, LoopType type) {
  loops_ = count < 0 ? -1 : (count == 0 ? 1 : count);
  loopType_ = type;
  return *this;
}

Tween& Tween::setAutoKill(bool on) {
  autoKill_ = on;
  return *this;
}

Tween& Tween::setRelative(bool on) {
  relative_ = on;
  return *this;
}

Tween& Tween::setFrom(bool on) {
  from_ = on;
  return *this;
}

Tween& Tween::onStart(std::function<void()> action) {
  onStart_ = std::move(action);
  return *this;
}

Tween& Tween::onUpdate(std::function<void()> action) {
  onUpdate_ = std::move(action);
  return *this;
}

Tween& Tween::onComplete(std::function<void()> action) {
  onComplete_ = std::move(action);
  return *this;
}

Tween& Tween::onRewind(std::function<void()> action) {
  onRewind_ = std::move(action);
  return *this;
}

double Tween::fullDuration() const {
  // Tested before multiplying, so an endless tween of zero length still has an infinite end and
  // does not complete on its own.
  if (loops_ < 0) return std::numeric_limits<double>::infinity();
  return static_cast<double>(duration_) * loops_;
}

// Exceptions stop here, so a throwing action cannot break the manager's loop over the other
// tweens. The result is false once the tween has been killed.
bool Tween::fire(const std::function<void()>& action, const char* what) {
  if (!action) return true;
  // A copy: the action may replace itself.
  auto fn = action;
  try {
    fn();
  } catch (const std::exception& e) {
    logException(std::string("tween: ") + what + ": " + e.what());
  } catch (...) {
    logException(std::string("tween: ") + what + ": unknown exception");
  }
  return !killed_;
}

void Tween::start() {
  started_ = true;
  capture();
  fire(onStart_, "onStart");
}

void Tween::applyAt(double position) {
  double full = fullDuration();
  bool atEnd = position + kEpsilon >= full;
  int loop = 0;
  float raw = 0;
  if (atEnd) {
    // Taken from the loop count, because dividing the end position would already give the next
    // loop. Two Yoyo loops give loop 1, so the tween ends on its start value.
    loop = loops_ - 1;
    raw = 1;
  } else if (duration_ > 0) {
    // With a duration of 2 and three loops, position 2.5 gives loopsDone 1 and raw 0.25, which
    // Yoyo mirrors to 0.75.
    double loopsDone = std::floor(position / duration_);
    loop = static_cast<int>(std::fmod(loopsDone, 2.0));  // only the parity matters
    raw = static_cast<float>((position - loopsDone * duration_) / duration_);
  }
  if (loopType_ == LoopType::Yoyo && loop % 2 == 1) raw = 1 - raw;
  try {
    apply(evaluateEase(ease_, raw));
  } catch (const std::exception& e) {
    logException(std::string("tween: setter: ") + e.what());
  }
}

void Tween::update(float dt) {
  if (killed_ || !playing_) return;
  double step = finite(dt) && dt > 0 ? dt : 0;
  if (!delayDone_) {
    if (!forward_) return;  // nothing has played yet
    delayElapsed_ += step;
    if (delayElapsed_ + kEpsilon < delay_) return;
    // Time past the delay is played at once: a delay of 0.5 passed at 0.6 leaves a step of 0.1.
    step = delayElapsed_ > delay_ ? delayElapsed_ - delay_ : 0;
    delayDone_ = true;
  }
  unsigned jumps = jumps_;
  if (!started_) {
    start();
    if (killed_ || jumps != jumps_ || !playing_) return;
  }
  double full = fullDuration();
  position_ += forward_ ? step : -step;
  bool atEnd = forward_ && position_ + kEpsilon >= full;
  bool atStart = !forward_ && position_ - kEpsilon <= 0;
  if (atEnd) position_ = full;
  if (atStart) position_ = 0;
  applyAt(position_);
  // If onUpdate restarted, rewound or completed the tween, atEnd and atStart describe a position
  // that is gone and must not be acted on.
  if (!fire(onUpdate_, "onUpdate") || jumps != jumps_) return;
  if (atEnd) {
    finish();
  } else if (atStart) {
    playing_ = false;
    complete_ = false;
    fire(onRewind_, "onRewind");
  }
}

void Tween::finish() {
  playing_ = false;
  if (complete_) return;
  complete_ = true;
  unsigned jumps = jumps_;
  if (!fire(onComplete_, "onComplete")) return;
  // The action may have restarted or rewound it; then it lives on.
  if (autoKill_ && jumps == jumps_ && complete_) kill();
}

void Tween::pause() { playing_ = false; }

void Tween::play() {
  if (killed_) return;
  if (forward_ && complete_) return;
  if (!forward_ && delayDone_ && position_ <= 0) return;
  playing_ = true;
}

void Tween::playForward() {
  if (killed_) return;
  forward_ = true;
  if (complete_) return;
  playing_ = true;
}

void Tween::playBackward() {
  if (killed_) return;
  forward_ = false;
  if (!delayDone_ || position_ <= 0) {
    playing_ = false;  // already at the start
    return;
  }
  complete_ = false;
  playing_ = true;
}

void Tween::restart() {
  if (killed_) return;
  ++jumps_;
  position_ = 0;
  delayElapsed_ = 0;
  delayDone_ = false;
  complete_ = false;
  forward_ = true;
  playing_ = true;
  // started_ is not reset, so capture() and onStart do not run again and the first captured values
  // are reused. Before the first start there are none to write.
  if (started_) applyAt(0);
}

void Tween::rewind() {
  if (killed_) return;
  ++jumps_;
  bool moved = started_ && (position_ > 0 || complete_);
  position_ = 0;
  delayElapsed_ = 0;
  delayDone_ = false;
  complete_ = false;
  forward_ = true;
  playing_ = false;
  if (started_) applyAt(0);
  if (moved) fire(onRewind_, "onRewind");
}

void Tween::complete() {
  if (killed_ || complete_) return;
  if (loops_ < 0) {
    logWarning("tween: a tween that loops for ever cannot be completed");
    return;
  }
  ++jumps_;
  delayDone_ = true;
  if (!started_) {
    // Completing during the delay still captures and runs onStart first, since applyAt() needs the
    // end value.
    start();
    if (killed_) return;
  }
  forward_ = true;
  position_ = fullDuration();
  applyAt(position_);
  finish();
}

void Tween::kill(bool completeFirst) {
  if (killed_) return;
  // Must come before killed_ is set, which would make complete() return early. An endless tween
  // only logs a warning there and is still killed.
  if (completeFirst) complete();
  killed_ = true;
  playing_ = false;
}

}  // namespace engine

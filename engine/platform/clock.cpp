/*
 * Gives the loop its frame lengths: a fixed step headless, measured and paced time in a window.
 */
#include "engine/platform/clock.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace engine::platform {
namespace {
double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

float FrameClock::next(int targetFrameRate) {
  if (!realTime_) return 1.0f / fps_;
  if (!started_) {
    started_ = true;
    last_ = now();
    return 1.0f / fps_;
  }
  const int target = targetFrameRate > 0 ? targetFrameRate : static_cast<int>(fps_);
  const double frame = 1.0 / std::max(1, target);
  const double elapsed = now() - last_;
  if (elapsed < frame) std::this_thread::sleep_for(std::chrono::duration<double>(frame - elapsed));
  const double t = now();
  const double dt = t - last_;
  // The uncapped time is kept, so after a 2 s stall the frame lasts 0.1 s and the remaining 1.9 s
  // are dropped, not caught up later.
  last_ = t;
  return static_cast<float>(std::min(dt, 0.1));
}

}  // namespace engine::platform

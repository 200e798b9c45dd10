#pragma once
// The game clock as seen from other threads. The frame loop publishes the game
// time (seconds since start, on the manual clock when headless) once per frame;
// workers such as the SDK stand-in read it to measure their delays.
#include <atomic>

namespace engine {

class GameTime {
 public:
  static void publish(double seconds) { now_.store(seconds, std::memory_order_release); }
  static double now() { return now_.load(std::memory_order_acquire); }

 private:
  static inline std::atomic<double> now_{0.0};
};

}  // namespace engine

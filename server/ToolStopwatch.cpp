#include "server/ToolStopwatch.h"

#include <chrono>

namespace {

struct State {
  std::function<std::int64_t()> clock;
  bool running = false;
  std::int64_t started = 0;
  std::int64_t now() const {
    if (clock) return clock();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
};

State& Watch() {
  static State s;
  return s;
}

}  // namespace

std::int64_t ToolStopwatch::Mark() {
  State& s = Watch();
  const std::int64_t now = s.now();
  const std::int64_t elapsed = s.running ? now - s.started : 0;
  s.started = now;
  s.running = true;
  return elapsed;
}

void ToolStopwatch::SetClock(std::function<std::int64_t()> nowMs) {
  Watch().clock = std::move(nowMs);
}

void ToolStopwatch::Reset() {
  Watch().running = false;
  Watch().started = 0;
}

#pragma once
// The framework tools' shared stopwatch in milliseconds (main thread only).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class ToolStopwatch {
 public:
  // Ends the running interval and starts the next; the interval in milliseconds (0
  // when the stopwatch had not run).
  static std::int64_t Mark();
  // The clock in milliseconds (tests; none: the steady clock).
  static void SetClock(std::function<std::int64_t()> nowMs);
  static void Reset();
};

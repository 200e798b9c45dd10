#pragma once
// Easing curves: map a tween's linear progress in [0, 1] to the value's progress.
// Every curve gives 0 at 0 and 1 at 1; the Back and Elastic kinds overshoot between.
namespace engine {

// Templates store an ease by these numbers; keep them stable.
enum class Ease {
  Linear = 0,
  InSine = 1,
  OutSine = 2,
  InOutSine = 3,
  InQuad = 4,
  OutQuad = 5,
  InOutQuad = 6,
  InCubic = 7,
  OutCubic = 8,
  InOutCubic = 9,
  InBack = 10,
  OutBack = 11,
  OutBounce = 12,
  InElastic = 13,
  OutElastic = 14,
};

// The ease of every tween that is not given one.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased progress for linear progress t (t is clamped to [0, 1]).
float evaluateEase(Ease ease, float t);

// The ease stored under a template number; an unknown number logs a warning and
// gives the default ease.
Ease easeFromNumber(int number);

}  // namespace engine

/*
 * Computes each easing curve as a closed formula of t. evaluateEase() settles the two ends before
 * it picks a curve, so the formulas only see values strictly between 0 and 1.
 */
#include "engine/tween/ease.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/math.h"

namespace engine {
namespace {
constexpr float kBack = 1.70158f;
// One more than kBack, so that the cubic term minus the quadratic one is exactly 1 at the end:
// 2.70158 - 1.70158.
constexpr float kBackCubic = kBack + 1.0f;
constexpr float kElastic = 2.0f * kPi / 3.0f;

// Four arcs of one parabola, each shifted in time and raised. Since 2.75 * 2.75 = 7.5625, the
// first reaches 1 at t = 1 / 2.75; the second dips to 0.75 and is back at 1 at t = 2 / 2.75, so
// the pieces join without a jump.
float outBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}
}  // namespace

float evaluateEase(Ease ease, float t) {
  if (!(t > 0)) return 0;  // also NaN
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
      // Both halves give 0.5 at the middle: 2 * 0.25 and 1 - 2 * 0.25.
      return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      float u = 1 - t;
      return 1 - u * u * u;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4 * t * t * t;
      float u = 1 - t;
      return 1 - 4 * u * u * u;
    }
    case Ease::InBack:
      return kBackCubic * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      float u = t - 1;
      return 1 + kBackCubic * u * u * u + kBack * u * u;
    }
    case Ease::OutBounce:
      return outBounce(t);
    case Ease::InElastic:
      return -std::pow(2.0f, 10 * t - 10) * std::sin((10 * t - 10.75f) * kElastic);
    case Ease::OutElastic:
      return std::pow(2.0f, -10 * t) * std::sin((10 * t - 0.75f) * kElastic) + 1;
  }
  // Reached only by a value outside the enumeration. The recursion ends at once because
  // kDefaultEase has a case above.
  return evaluateEase(kDefaultEase, t);
}

Ease easeFromNumber(int number) {
  if (number >= static_cast<int>(Ease::Linear) && number <= static_cast<int>(Ease::OutElastic))
    return static_cast<Ease>(number);
  logWarning("tween: unknown ease " + std::to_string(number) + ", using the default ease");
  return kDefaultEase;
}

}  // namespace engine

/*
 * Compares evaluateEase with a table of sampled curve values and checks how plain integers map to
 * curves. Both tests walk the same table, so a row added there is covered by both.
 */
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"

using namespace engine;

namespace {

struct EaseCase {
  Ease ease;
  const char* name;
  float quarter;  // value at t = 0.25
  float half;     // value at t = 0.5
};

// The samples follow from each curve's formula: OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375. Back
// and elastic curves leave the range 0 to 1 in between, so the result must not be clamped, just
// the progress.
const EaseCase kCases[] = {
    {Ease::Linear, "Linear", 0.25f, 0.5f},
    {Ease::InSine, "InSine", 0.0761205f, 0.2928932f},
    {Ease::OutSine, "OutSine", 0.3826834f, 0.7071068f},
    {Ease::InOutSine, "InOutSine", 0.1464466f, 0.5f},
    {Ease::InQuad, "InQuad", 0.0625f, 0.25f},
    {Ease::OutQuad, "OutQuad", 0.4375f, 0.75f},
    {Ease::InOutQuad, "InOutQuad", 0.125f, 0.5f},
    {Ease::InCubic, "InCubic", 0.015625f, 0.125f},
    {Ease::OutCubic, "OutCubic", 0.578125f, 0.875f},
    {Ease::InOutCubic, "InOutCubic", 0.0625f, 0.5f},
    {Ease::InBack, "InBack", -0.0641366f, -0.0876975f},
    {Ease::OutBack, "OutBack", 0.8174097f, 1.0876975f},
    {Ease::OutBounce, "OutBounce", 0.4726563f, 0.765625f},
    {Ease::InElastic, "InElastic", -0.0055243f, -0.015625f},
    {Ease::OutElastic, "OutElastic", 0.9116117f, 1.015625f},
};

TEST(Ease, TableAtQuarterHalfAndEnds) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_FLOAT_EQ(evaluateEase(c.ease, 0.0f), 0.0f);
    EXPECT_NEAR(evaluateEase(c.ease, 0.25f), c.quarter, 1e-5f);
    EXPECT_NEAR(evaluateEase(c.ease, 0.5f), c.half, 1e-5f);
    EXPECT_FLOAT_EQ(evaluateEase(c.ease, 1.0f), 1.0f);
    // Progress outside [0, 1] is held at the ends.
    EXPECT_FLOAT_EQ(evaluateEase(c.ease, -0.5f), 0.0f);
    EXPECT_FLOAT_EQ(evaluateEase(c.ease, 1.5f), 1.0f);
  }
}

TEST(Ease, DefaultIsOutQuadAndTemplateNumbersMapBack) {
  EXPECT_EQ(kDefaultEase, Ease::OutQuad);
  for (const auto& c : kCases) EXPECT_EQ(easeFromNumber(static_cast<int>(c.ease)), c.ease);
  clearRecentLog();
  // Numbers outside the enum fall back to the default and are logged, so a bad number in a
  // template still gives a usable curve.
  EXPECT_EQ(easeFromNumber(99), kDefaultEase);
  EXPECT_EQ(easeFromNumber(-1), kDefaultEase);
  EXPECT_TRUE(recentLogContains("unknown ease 99"));
}

}  // namespace

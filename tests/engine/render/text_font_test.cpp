// Fonts: loading, failure paths and the installed CJK system font.
#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>

#include "engine/core/log.h"
#include "engine/render/text.h"

namespace engine {
namespace {

constexpr const char* kSystemFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

TEST(FontLoadTest, UnreadableFontsGiveNullAndAnErrorLine) {
  // An empty log ensures that the lines found below were written by these calls.
  clearRecentLog();
  EXPECT_EQ(Font::fromFile("/nonexistent/font.ttf"), nullptr);
  EXPECT_TRUE(recentLogContains("cannot open font file /nonexistent/font.ttf"));
  EXPECT_EQ(Font::fromBytes({'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'}), nullptr);
  EXPECT_EQ(Font::fromBytes({}), nullptr);
  EXPECT_TRUE(recentLogContains("not a readable font"));
}

class SystemFontTest : public ::testing::Test {
 protected:
  // A skip here leaves out the test body, but TearDown still runs. Both set the same path, so one
  // chosen by a test does not carry over to the next.
  void SetUp() override {
    if (!std::filesystem::exists(kSystemFont)) GTEST_SKIP() << "no system font installed";
    Font::setSystemFontPath("");
    font = Font::system();
  }
  void TearDown() override { Font::setSystemFontPath(""); }
  FontPtr font;
};

TEST_F(SystemFontTest, LoadsTheCjkFontAndFallsBackFromABadPath) {
  ASSERT_NE(font, nullptr);
  EXPECT_FALSE(font->isFixedMetrics());
  EXPECT_EQ(Font::system(), font);  // loaded once

  clearRecentLog();
  Font::setSystemFontPath("/nonexistent/chosen.ttf");
  // The path was changed after a font had been loaded, so this call must look again rather than
  // return the earlier result untried.
  const FontPtr fallback = Font::system();
  ASSERT_NE(fallback, nullptr);
  EXPECT_FALSE(fallback->isFixedMetrics());
  EXPECT_TRUE(recentLogContains("/nonexistent/chosen.ttf"));
}

TEST_F(SystemFontTest, CjkGlyphHasInkAndAFullWidthAdvance) {
  const GlyphBitmap& g = font->glyph(U'\u4E2D', 32);  // 中
  ASSERT_GT(g.width, 0);
  ASSERT_GT(g.height, 0);
  const int ink = std::accumulate(g.coverage.begin(), g.coverage.end(), 0);
  // The coverage must add up to more than twenty fully covered pixels, 255 * 20 = 5100, which an
  // empty or nearly blank glyph would miss.
  EXPECT_GT(ink, 255 * 20);
  EXPECT_NEAR(g.advance, 32, 1);
  EXPECT_GT(g.top, 0);
  EXPECT_EQ(font->glyph(U' ', 32).width, 0);
  const FontMetrics m = font->metrics(32);
  EXPECT_GT(m.ascent, 0);
  // One pixel of slack allows for rounding of the separate metrics.
  EXPECT_GE(m.lineHeight, m.ascent + m.descent - 1);
}

TEST_F(SystemFontTest, MeasuresAndWrapsChineseText) {
  const std::string text = "你好世界你好世界";  // 8 characters, no spaces
  const float one = font->advance(U'\u4F60', 24);
  ASSERT_GT(one, 0);
  const std::vector<float> adv = font->advances(text, 24);
  ASSERT_EQ(adv.size(), 8u);
  const float total = std::accumulate(adv.begin(), adv.end(), 0.0f);
  EXPECT_FLOAT_EQ(font->measure(text, 24), total);
  EXPECT_LT(font->measure("ab", 24), font->measure("你好", 24));

  TextSettings s;
  // Room for three and a half characters forces breaks inside text without spaces: 3 + 3 + 2
  // characters on three lines.
  s.width = 3.5f * one;
  s.height = 1000;
  s.fontSize = 24;
  const TextLayout l = layoutText(*font, text, s);
  ASSERT_EQ(l.lines.size(), 3u);
  EXPECT_EQ(l.lines[0].count, 3u);
  EXPECT_EQ(l.lines[2].count, 2u);
  EXPECT_GT(l.lines[1].baseline, l.lines[0].baseline);
  EXPECT_TRUE(l.fits);
  for (const PlacedGlyph& g : l.glyphs) {
    EXPECT_GT(g.w, 0);
    // The small allowance absorbs rounding in the summed float advances.
    EXPECT_LE(g.penX + g.advance, s.width + 0.01f);
  }
}

}  // namespace
}  // namespace engine

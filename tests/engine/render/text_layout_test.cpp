// Layout with the fixed-metrics font: at size S every character advances S and is an
// S x S box, so every position below is exact.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/text.h"

namespace engine {
namespace {

// TextLine counts decoded characters, not UTF-8 bytes, so it needs the decoded text. A line that
// starts at the very end, as after a final newline, gives an empty string; a start beyond that
// would throw.
std::u32string lineText(const std::u32string& s, const TextLine& l) {
  return s.substr(l.first, l.count);
}

class FixedFontTest : public ::testing::Test {
 protected:
  FontPtr font = Font::fixedMetrics();
  TextSettings settings(float w, float h, int size = 10) {
    TextSettings s;
    s.width = w;
    s.height = h;
    s.fontSize = size;
    return s;
  }
};

// The two vectors run in parallel, one entry per line. A width leaves out hanging spaces and the
// newline, so "aaa " at size 10 measures 30.
struct WrapCase {
  const char* text;
  float width;
  HorizontalOverflow overflow;
  std::vector<const char*> lines;  // each line's characters, incl. hanging spaces and '\n'
  std::vector<float> widths;
};

TEST_F(FixedFontTest, WrapsAtSpacesBetweenCjkAndInsideLongWords) {
  const auto W = HorizontalOverflow::Wrap;
  // At size 10 a width of 40 holds four characters: "aaa bbb" needs 70, so it breaks after the
  // space. In "a bbbbb" at 30 the long word first moves to its own line and is then cut into 3 +
  // 2. A break next to a CJK character needs no space, so "ab中文" fills its line as "ab中". At width
  // 5 no character fits, yet a line still takes one, which keeps wrapping from stalling.
  const std::vector<WrapCase> cases = {
      {"aaa bbb", 40, W, {"aaa ", "bbb"}, {30, 30}},
      {"aaa bbb", 70, W, {"aaa bbb"}, {70}},
      {"aaa bbb", 40, HorizontalOverflow::Overflow, {"aaa bbb"}, {70}},
      {"aaaaaaa", 30, W, {"aaa", "aaa", "a"}, {30, 30, 10}},
      {"a bbbbb", 30, W, {"a ", "bbb", "bb"}, {10, 30, 20}},
      {"aa   bb", 40, W, {"aa   ", "bb"}, {20, 20}},
      {"中文字符", 25, W, {"中文", "字符"}, {20, 20}},
      {"ab中文", 30, W, {"ab中", "文"}, {30, 10}},
      {"中文ab", 30, W, {"中文", "ab"}, {20, 20}},
      {"a\nb", 100, W, {"a\n", "b"}, {10, 10}},
      {"a\n", 100, W, {"a\n", ""}, {10, 0}},
      {"", 100, W, {""}, {0}},
      {"ab", 5, W, {"a", "b"}, {10, 10}},
  };
  for (const WrapCase& c : cases) {
    SCOPED_TRACE(c.text);
    // The height is large enough to keep all lines, so the visible count below must cover the
    // whole text, spaces and newlines included.
    TextSettings s = settings(c.width, 1000);
    s.horizontalOverflow = c.overflow;
    const TextLayout l = layoutText(*font, c.text, s);
    const std::u32string text = decodeUtf8(c.text);
    ASSERT_EQ(l.lines.size(), c.lines.size());
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      EXPECT_EQ(lineText(text, l.lines[i]), decodeUtf8(c.lines[i])) << "line " << i;
      EXPECT_FLOAT_EQ(l.lines[i].width, c.widths[i]) << "line " << i;
    }
    EXPECT_EQ(l.visibleCharacterCount, text.size());
  }
}

TEST_F(FixedFontTest, GlyphsCarryCharacterIndexAdvanceAndBox) {
  const std::string text = "ab cd\nef";
  const TextLayout l = layoutText(*font, text, settings(40, 100));
  // Lines: "ab " / "cd\n" / "ef"; the newline gets no glyph.
  ASSERT_EQ(l.lines.size(), 3u);
  ASSERT_EQ(l.glyphs.size(), 7u);
  // Indices refer to the text, not the glyph list, so 5, the newline, is missing.
  const std::vector<std::size_t> indices = {0, 1, 2, 3, 4, 6, 7};
  for (std::size_t i = 0; i < l.glyphs.size(); ++i) EXPECT_EQ(l.glyphs[i].index, indices[i]);
  const PlacedGlyph& d = l.glyphs[4];
  EXPECT_EQ(d.character, U'd');
  EXPECT_EQ(d.line, 1);
  EXPECT_FLOAT_EQ(d.penX, 10);
  EXPECT_FLOAT_EQ(d.baseline, 20);
  EXPECT_FLOAT_EQ(d.advance, 10);
  EXPECT_FLOAT_EQ(d.x, 10);
  EXPECT_FLOAT_EQ(d.y, 10);
  EXPECT_FLOAT_EQ(d.w, 10);
  EXPECT_FLOAT_EQ(d.h, 10);
  const PlacedGlyph& space = l.glyphs[2];
  EXPECT_FLOAT_EQ(space.w, 0);
  EXPECT_FLOAT_EQ(space.advance, 10);
  EXPECT_EQ(l.fontSize, 10);
}

TEST_F(FixedFontTest, AlignsLinesAndBlockInTheRectangle) {
  struct Case {
    HorizontalAlign h;
    VerticalAlign v;
    float x0, x1, top;  // left edges of the two lines, top of the block
  };
  const std::vector<Case> cases = {
      {HorizontalAlign::Left, VerticalAlign::Top, 0, 0, 0},
      {HorizontalAlign::Center, VerticalAlign::Middle, 35, 40, 15},
      {HorizontalAlign::Right, VerticalAlign::Bottom, 70, 80, 30},
  };
  for (const Case& c : cases) {
    TextSettings s = settings(100, 50);
    s.horizontalAlign = c.h;
    s.verticalAlign = c.v;
    const TextLayout l = layoutText(*font, "abc\nde", s);
    ASSERT_EQ(l.lines.size(), 2u);
    EXPECT_FLOAT_EQ(l.lines[0].x, c.x0);
    EXPECT_FLOAT_EQ(l.lines[1].x, c.x1);
    EXPECT_FLOAT_EQ(l.lines[0].top, c.top);
    EXPECT_FLOAT_EQ(l.lines[1].top, c.top + 10);
    EXPECT_FLOAT_EQ(l.glyphs[0].x, c.x0);
    EXPECT_FLOAT_EQ(l.glyphs[0].y, c.top);
    EXPECT_FLOAT_EQ(l.glyphs[4].x, c.x1 + 10);  // 'e'
    EXPECT_FLOAT_EQ(l.height, 20);
  }
}

TEST_F(FixedFontTest, HangingSpacesDoNotShiftRightAlignedLines) {
  TextSettings s = settings(40, 100);
  s.horizontalAlign = HorizontalAlign::Right;
  const TextLayout l = layoutText(*font, "aaa bbb", s);
  ASSERT_EQ(l.lines.size(), 2u);
  // 40 - 30 = 10; counting the hanging space would put this line at 0.
  EXPECT_FLOAT_EQ(l.lines[0].x, 10);
  EXPECT_FLOAT_EQ(l.lines[1].x, 10);
}

TEST_F(FixedFontTest, TruncatesLinesBelowTheRectangleOrLetsThemOverflow) {
  TextSettings s = settings(100, 25);
  TextLayout l = layoutText(*font, "a\nb\nc", s);
  EXPECT_EQ(l.lines.size(), 2u);
  EXPECT_EQ(l.characterCount, 5u);
  // The two lines shown are "a\n" and "b\n", so their newlines count as visible though they have
  // no glyphs.
  EXPECT_EQ(l.visibleCharacterCount, 4u);
  EXPECT_EQ(l.glyphs.size(), 2u);
  EXPECT_FALSE(l.fits);

  s.verticalOverflow = VerticalOverflow::Overflow;
  l = layoutText(*font, "a\nb\nc", s);
  EXPECT_EQ(l.lines.size(), 3u);
  EXPECT_EQ(l.visibleCharacterCount, 5u);
  // Here fits means that no text was dropped, not that it stays inside: three lines are 30 high in
  // a rectangle of 25.
  EXPECT_TRUE(l.fits);

  s = settings(100, 5);  // not even one line fits
  l = layoutText(*font, "abc", s);
  EXPECT_TRUE(l.lines.empty());
  EXPECT_TRUE(l.glyphs.empty());
  EXPECT_FALSE(l.fits);
}

TEST_F(FixedFontTest, LineSpacingScalesTheBaselineDistance) {
  TextSettings s = settings(100, 100);
  s.lineSpacing = 1.5f;
  const TextLayout l = layoutText(*font, "a\nb\nc", s);
  ASSERT_EQ(l.lines.size(), 3u);
  EXPECT_FLOAT_EQ(l.lines[1].top, 15);
  EXPECT_FLOAT_EQ(l.lines[2].top, 30);
  EXPECT_FLOAT_EQ(l.lines[2].baseline, 40);
  // Two steps of 15 plus the last line's own box of 10; no extra spacing follows the last line.
  EXPECT_FLOAT_EQ(l.height, 40);

  s.height = 35;  // the third line's box ends at 40
  EXPECT_EQ(layoutText(*font, "a\nb\nc", s).lines.size(), 2u);
}

TEST_F(FixedFontTest, BestFitPicksTheLargestSizeThatShowsEverything) {
  struct Case {
    const char* text;
    float w, h;
    int min, max;
    VerticalOverflow vertical;
    int size;
    std::size_t lines;
    bool fits;
  };
  const auto T = VerticalOverflow::Truncate;
  // A larger size can fit by wrapping: at 12 the first text would be 108 wide, so it takes two
  // lines, 24 high, and still fits. For "a\nb\nc" three lines take 18 of 20 at size 6 but 21 at
  // size 7. "aaaa" at 8 gets one character per line in a width of 10, and with truncation not even
  // the first line, 8 high, fits in 5.
  const std::vector<Case> cases = {
      // One line needs 9s <= 100 (s <= 11); two lines need 4s <= 100 and 2s <= 30.
      {"aaaa bbbb", 100, 30, 5, 40, T, 15, 2, true},
      {"aaaa bbbb", 100, 30, 5, 12, T, 12, 2, true},
      {"aaaa bbbb", 100, 30, 5, 11, T, 11, 1, true},
      // Three per line at 20 gives two lines in 40 <= 60; 21..30 gives three lines.
      {"中文中文中文", 60, 60, 5, 40, T, 20, 2, true},
      // Vertical overflow does not let best fit overflow.
      {"a\nb\nc", 50, 20, 5, 40, VerticalOverflow::Overflow, 6, 3, true},
      // Nothing fits: the minimum size stays.
      {"aaaa", 10, 5, 8, 20, T, 8, 0, false},
      {"aaaa", 10, 5, 8, 20, VerticalOverflow::Overflow, 8, 4, true},
      // A minimum above the maximum is the only size.
      {"ab", 100, 100, 12, 8, T, 12, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " max " + std::to_string(c.max));
    TextSettings s = settings(c.w, c.h, 99);
    s.bestFit = true;
    s.bestFitMin = c.min;
    s.bestFitMax = c.max;
    s.verticalOverflow = c.vertical;
    const TextLayout l = layoutText(*font, c.text, s);
    EXPECT_EQ(l.fontSize, c.size);
    EXPECT_EQ(l.lines.size(), c.lines);
    EXPECT_EQ(l.fits, c.fits);
  }
}

TEST_F(FixedFontTest, BestFitOffUsesTheFontSize) {
  TextSettings s = settings(10, 5, 30);
  s.bestFitMin = 1;
  s.bestFitMax = 2;
  // The text does not fit at 30, but the range 1 to 2 has no effect while bestFit is off.
  EXPECT_EQ(layoutText(*font, "abc", s).fontSize, 30);
}

TEST_F(FixedFontTest, MeasuresAdvances) {
  EXPECT_EQ(font->advances("a 中\n", 10), (std::vector<float>{10, 10, 10, 0}));
  // The widest line counts, not the sum of both: 30, not 50.
  EXPECT_FLOAT_EQ(font->measure("ab\nabc", 10), 30);
  EXPECT_FLOAT_EQ(font->measure("", 10), 0);
}

TEST_F(FixedFontTest, OutOfRangeSizesAreClamped) {
  const TextLayout l = layoutText(*font, "a", settings(100, 100, 0));
  EXPECT_EQ(l.fontSize, 1);
  EXPECT_EQ(layoutText(*font, "a", settings(100, 100, 1 << 30)).fontSize, Font::kMaxPixelSize);
}

TEST(Utf8Test, DecodesAndReplacesMalformedBytes) {
  struct Case {
    std::string in;
    std::u32string out;
  };
  // In the malformed cases a bad byte becomes its own U+FFFD and decoding resumes at the next
  // byte, so the cut three-byte character gives two marks and the 'x' after 0xFF survives.
  const std::vector<Case> cases = {
      {"a\xC3\xA9", U"a\u00E9"},
      {"\xE4\xB8\xAD", U"\u4E2D"},
      {"\xF0\x9F\x98\x80!", U"\U0001F600!"},
      {"\xE4\xB8", U"\uFFFD\uFFFD"},            // cut short
      {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // surrogate
      {"\xFFx", U"\uFFFDx"},
  };
  for (const Case& c : cases) EXPECT_EQ(decodeUtf8(c.in), c.out);
}

}  // namespace
}  // namespace engine

// Drawing laid-out text into premultiplied images.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/render/text.h"

namespace engine {
namespace {

struct Px {
  int r, g, b, a;
  bool operator==(const Px&) const = default;
};

Px at(const Image& img, int x, int y) {
  const std::uint8_t* p = img.pixel(x, y);
  return {p[0], p[1], p[2], p[3]};
}

std::ostream& operator<<(std::ostream& os, const Px& p) {
  return os << "(" << p.r << "," << p.g << "," << p.b << "," << p.a << ")";
}

// The channels are stored as given, so a caller that wants a valid destination passes colours
// already multiplied by alpha.
Image filled(int w, int h, Px c) {
  Image img(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = img.pixel(x, y);
      p[0] = static_cast<std::uint8_t>(c.r), p[1] = static_cast<std::uint8_t>(c.g);
      p[2] = static_cast<std::uint8_t>(c.b), p[3] = static_cast<std::uint8_t>(c.a);
    }
  }
  return img;
}

// The fixed-metrics font draws a character of size S as a solid S x S box, which lets the tests
// name exact pixels and count them.
class DrawTextTest : public ::testing::Test {
 protected:
  FontPtr font = Font::fixedMetrics();
  TextLayout layout(const char* text, int size) {
    TextSettings s;
    s.width = 100;
    s.height = 100;
    s.fontSize = size;
    return layoutText(*font, text, s);
  }
  // Pixels with any ink.
  static int inked(const Image& img) {
    int n = 0;
    for (int y = 0; y < img.height; ++y) {
      for (int x = 0; x < img.width; ++x) n += img.pixel(x, y)[3] != 0;
    }
    return n;
  }
};

TEST_F(DrawTextTest, TranslatedBoxCoversExactlyItsPixels) {
  Image img(10, 10);
  drawText(img, *font, layout("a", 4), Affine2D::translation(2, 3), Color::white());
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      // At size 4 the box spans 4 pixels both ways, so the shift by (2, 3) puts it on columns 2 to
      // 5 and rows 3 to 6.
      const bool inside = x >= 2 && x < 6 && y >= 3 && y < 7;
      const Px want = inside ? Px{255, 255, 255, 255} : Px{0, 0, 0, 0};
      EXPECT_EQ(at(img, x, y), want) << x << "," << y;
    }
  }
}

TEST_F(DrawTextTest, BlendsSourceOverPremultiplied) {
  Image img = filled(8, 8, {0, 0, 255, 255});
  drawText(img, *font, layout("a", 4), Affine2D{}, Color{1, 0, 0, 0.5f});
  // Half of 255 is 127.5, expected as 128 both for the new red and for the blue that remains;
  // alpha stays at 255 because the destination was opaque.
  EXPECT_EQ(at(img, 1, 1), (Px{128, 0, 128, 255}));
  EXPECT_EQ(at(img, 5, 5), (Px{0, 0, 255, 255}));

  Image clear(8, 8);
  drawText(clear, *font, layout("a", 4), Affine2D{}, Color{1, 1, 0, 0.5f});
  // On a clear destination the result is the premultiplied ink itself: red and green equal alpha
  // rather than 255.
  EXPECT_EQ(at(clear, 1, 1), (Px{128, 128, 0, 128}));
}

TEST_F(DrawTextTest, ScalesAndRotates) {
  Image scaled(20, 20);
  drawText(scaled, *font, layout("a", 4), Affine2D::scaling(2, 2), Color::white());
  EXPECT_EQ(at(scaled, 1, 1).a, 255);
  EXPECT_EQ(at(scaled, 6, 6).a, 255);
  EXPECT_EQ(at(scaled, 9, 9).a, 0);
  EXPECT_EQ(inked(scaled), 64);

  // "ab" is an 8 x 4 bar; a quarter turn about (10, 10) stands it up.
  Image turned(20, 20);
  // The rightmost factor applies first, so the bar turns about the origin and then moves to (10,
  // 10). It ends up on columns 6 to 9 and rows 10 to 17, 32 pixels in all.
  const Affine2D m =
      Affine2D::translation(10, 10) * Affine2D::rotation(M_PI / 2) * Affine2D::translation(0, 0);
  drawText(turned, *font, layout("ab", 4), m, Color::white());
  EXPECT_EQ(at(turned, 8, 11).a, 255);  // x' = 10 - y, y' = 10 + x
  EXPECT_EQ(at(turned, 8, 16).a, 255);
  EXPECT_EQ(at(turned, 12, 11).a, 0);
  EXPECT_EQ(inked(turned), 32);

  Image half(10, 10);
  drawText(half, *font, layout("a", 8), Affine2D::scaling(0.5f, 0.5f), Color::white());
  EXPECT_EQ(inked(half), 16);
  EXPECT_EQ(at(half, 2, 2).a, 255);
}

TEST_F(DrawTextTest, DrawsNothingForClearColourOrDegenerateTargets) {
  Image img(8, 8);
  drawText(img, *font, layout("a", 4), Affine2D{}, Color{1, 1, 1, 0});
  // A zero x scale flattens the box to no width and leaves the matrix without an inverse.
  drawText(img, *font, layout("a", 4), Affine2D::scaling(0, 1), Color::white());
  EXPECT_EQ(inked(img), 0);
  Image empty;
  drawText(empty, *font, layout("a", 4), Affine2D{}, Color::white());
  Image broken(8, 8);
  // An 8 x 8 picture needs 256 bytes, so with 3 the size fields no longer match the buffer and a
  // pixel write would land outside it.
  broken.rgba.resize(3);
  drawText(broken, *font, layout("a", 4), Affine2D{}, Color::white());
  EXPECT_EQ(broken.rgba.size(), 3u);
  // Off the image entirely.
  drawText(img, *font, layout("a", 4), Affine2D::translation(-100, 500), Color::white());
  EXPECT_EQ(inked(img), 0);
}

TEST_F(DrawTextTest, SystemFontGlyphIsAntiAliasedAndPremultiplied) {
  if (!std::filesystem::exists("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc")) {
    GTEST_SKIP() << "no system font installed";
  }
  FontPtr cjk = Font::system();
  TextSettings s;
  s.width = 64;
  s.height = 64;
  s.fontSize = 40;
  const TextLayout l = layoutText(*cjk, "中", s);
  Image img(64, 64);
  drawText(img, *cjk, l, Affine2D::translation(4, 4), Color{1, 0.5f, 0, 0.8f});
  int partial = 0, full = 0;
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      const Px p = at(img, x, y);
      EXPECT_LE(p.r, p.a);
      EXPECT_LE(p.g, p.a);
      EXPECT_EQ(p.b, 0);
      // Full coverage gives the ink's own alpha, 0.8 * 255 = 204; lower non-zero values come from
      // the smoothed edges.
      if (p.a == 204) ++full;
      if (p.a > 0 && p.a < 204) ++partial;
    }
  }
  EXPECT_GT(full, 50);
  EXPECT_GT(partial, 10);
}

}  // namespace
}  // namespace engine

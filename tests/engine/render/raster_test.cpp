// Exact pixel results of the compositor on tiny fixtures.
#include "engine/render/raster.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace engine {
namespace {

using Px = std::array<int, 4>;

// Pixels are premultiplied red, green, blue, alpha in 0..255. They are held as int so that
// expected values can be computed without wrapping at a byte.
constexpr Px kNone{0, 0, 0, 0};
constexpr Px kR{255, 0, 0, 255}, kG{0, 255, 0, 255}, kB{0, 0, 255, 255}, kW{255, 255, 255, 255};

Px at(const Image& im, int x, int y) {
  const std::uint8_t* p = im.pixel(x, y);
  return {p[0], p[1], p[2], p[3]};
}

// The cast keeps only the low 8 bits, so callers must pass channels in 0..255.
void put(Image& im, int x, int y, Px c) {
  std::uint8_t* p = im.pixel(x, y);
  for (int k = 0; k < 4; ++k) p[k] = static_cast<std::uint8_t>(c[k]);
}

Image filled(int w, int h, Px c) {
  Image im(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) put(im, x, y, c);
  return im;
}

// Rows of pixels, top to bottom.
Image grid(const std::vector<std::vector<Px>>& rows) {
  // The width comes from the first row, so there must be at least one row and no row may be
  // shorter than the first.
  Image im(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (int y = 0; y < im.height; ++y)
    for (int x = 0; x < im.width; ++x) put(im, x, y, rows[y][x]);
  return im;
}

// Prints one text line per pixel row, to show the actual image when a comparison fails.
std::string dump(const Image& im) {
  std::string s;
  for (int y = 0; y < im.height; ++y) {
    for (int x = 0; x < im.width; ++x) {
      const Px p = at(im, x, y);
      s += "(" + std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]) +
           "," + std::to_string(p[3]) + ") ";
    }
    s += "\n";
  }
  return s;
}

RectI whole(const Image& im) { return {0, 0, im.width, im.height}; }

// The 2 x 2 source used by the affine table: R G / B W.
Image quad() { return grid({{kR, kG}, {kB, kW}}); }

TEST(RasterTranslate, IntegerOffsetCopiesPixelsAndClipsAtTheEdges) {
  const Image src = quad();
  Image dst(3, 3);
  // Source (x, y) lands on (x - 1, y + 2). Only G, from (1, 0), stays inside, at (0, 2); R falls
  // off the left and the lower row off the bottom.
  drawImage(dst, src, whole(src), Affine2D::translation(-1, 2));  // hangs off left and bottom
  EXPECT_EQ(dst, grid({{kNone, kNone, kNone}, {kNone, kNone, kNone}, {kG, kNone, kNone}}))
      << dump(dst);
}

TEST(RasterAffine, TableOfTransforms) {
  struct Case {
    const char* name;
    Affine2D transform;
    Filter filter;
    std::vector<std::vector<Px>> expected;  // 3 x 3 destination
  };
  // The sine and cosine of this angle are not exact in floating point, yet the quarter turns below
  // must match byte for byte.
  const double quarter = std::numbers::pi / 2;
  // Expected cells follow from pixel centres. In the quarter turn R's centre (0.5, 0.5) rotates to
  // (-0.5, 0.5) and moves by 2 to (1.5, 0.5), which is column 1 of row 0. At scale 1.6,
  // destination columns 0, 1 and 2 map back to 0.31, 0.94 and 1.56, so they pick source columns 0,
  // 0 and 1.
  const std::vector<Case> cases = {
      {"translate",
       Affine2D::translation(1, 1),
       Filter::Bilinear,
       {{kNone, kNone, kNone}, {kNone, kR, kG}, {kNone, kB, kW}}},
      {"nearest rounds a fractional translation",
       Affine2D::translation(0.6, 1.4),
       Filter::Nearest,
       {{kNone, kNone, kNone}, {kNone, kR, kG}, {kNone, kB, kW}}},
      {"quarter turn",
       Affine2D::translation(2, 0) * Affine2D::rotation(quarter),
       Filter::Bilinear,
       {{kB, kR, kNone}, {kW, kG, kNone}, {kNone, kNone, kNone}}},
      {"quarter turn nearest",
       Affine2D::translation(2, 0) * Affine2D::rotation(quarter),
       Filter::Nearest,
       {{kB, kR, kNone}, {kW, kG, kNone}, {kNone, kNone, kNone}}},
      {"mirror x",
       Affine2D{-1, 0, 0, 1, 3, 0},
       Filter::Bilinear,
       {{kNone, kG, kR}, {kNone, kW, kB}, {kNone, kNone, kNone}}},
      {"three quarter turn",
       Affine2D::translation(0, 3) * Affine2D::rotation(3 * quarter),
       Filter::Nearest,
       {{kNone, kNone, kNone}, {kG, kW, kNone}, {kR, kB, kNone}}},
      {"nearest scale 1.6 picks the containing pixel",
       Affine2D::scaling(1.6, 1.6),
       Filter::Nearest,
       {{kR, kR, kG}, {kR, kR, kG}, {kB, kB, kW}}},
  };
  for (const auto& c : cases) {
    const Image src = quad();
    Image dst(3, 3);
    // The clip is passed as nullopt only to reach the filter argument after it.
    drawImage(dst, src, whole(src), c.transform, Color::white(), std::nullopt, c.filter);
    EXPECT_EQ(dst, grid(c.expected)) << c.name << "\n" << dump(dst);
  }
}

// Turning by pi and moving by (5, 3) sends a centre at 0.5 to 4.5, so column x shows source column
// 4 - x and row y shows row 2 - y. Each source pixel has its own red and green pair, so any
// misplaced pixel is noticed.
TEST(RasterAffine, HalfTurnMirrorsBothAxesExactly) {
  Image src(5, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) put(src, x, y, {x * 40, y * 80, 7, 255});
  for (Filter f : {Filter::Bilinear, Filter::Nearest}) {
    Image dst(5, 3);
    drawImage(dst, src, whole(src),
              Affine2D::translation(5, 3) * Affine2D::rotation(std::numbers::pi), Color::white(),
              std::nullopt, f);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) EXPECT_EQ(at(dst, x, y), at(src, 4 - x, 2 - y)) << x << "," << y;
  }
}

// Bilinear upscaling fades the border against transparent outside over one source
// pixel: a uniform 3 x 3 sprite scaled 2x onto [1, 7) has a solid 4 x 4 core and two
// rings at 3/4 and 1/4 coverage per axis (and nothing beyond them).
TEST(RasterAffine, BilinearScale2xAntiAliasesTheBorder) {
  const Px c{200, 100, 50, 255};
  const Image src = filled(3, 3, c);
  Image dst(10, 10);
  drawImage(dst, src, whole(src), Affine2D::translation(2, 2) * Affine2D::scaling(2, 2));
  // Coverage per axis in 128ths at destination index 0..9.
  const int cover[10] = {0, 32, 96, 128, 128, 128, 128, 96, 32, 0};
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      Px want;
      // Index 2 has its centre at 2.5, which maps back to 0.25, a quarter pixel outside the first
      // source centre, hence 96/128. The integer division truncates: 200 * 96 * 96 / 16384 is
      // 112.5 and becomes 112, so the test expects truncation, not rounding.
      for (int k = 0; k < 4; ++k) want[k] = c[k] * cover[x] * cover[y] / (128 * 128);
      EXPECT_EQ(at(dst, x, y), want) << x << "," << y;
    }
  }
  EXPECT_EQ(at(dst, 2, 2), (Px{112, 56, 28, 143}));  // 9/16
  EXPECT_EQ(at(dst, 5, 2), (Px{150, 75, 37, 191}));  // 3/4
}

// A sprite on an atlas page samples only its own rectangle: its neighbours on the page
// never bleed into its anti-aliased border.
TEST(RasterAffine, SourceRectDoesNotBleedNeighbours) {
  // The green and blue columns lie directly beside the red rectangle. One stray sample from either
  // would show up in a channel that must stay 0.
  const Image page = grid({{kG, kR, kR, kB}, {kG, kR, kR, kB}});
  Image dst(6, 6);
  drawImage(dst, page, {1, 0, 2, 2}, Affine2D::scaling(3, 3));
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) {
      const Px p = at(dst, x, y);
      EXPECT_EQ(p[1], 0) << x << "," << y;
      EXPECT_EQ(p[2], 0) << x << "," << y;
      EXPECT_EQ(p[0], p[3]) << x << "," << y;  // pure red, premultiplied
    }
  }
  // Index 2 maps back to 2.5 / 3 - 0.5 = 0.33, between the two red columns, so it is fully
  // covered.
  EXPECT_EQ(at(dst, 2, 2), kR);
  // Index 0 maps to -0.33 on both axes, giving about 4/9 coverage: the edge must fade, not repeat
  // the border pixel.
  EXPECT_LT(at(dst, 0, 0)[3], 255);
}

// Each result is half of two horizontal neighbours. The outer pixels mix one colour with
// transparent, and 127.5 truncates to 127. The middle one mixes two opaque pixels, so its alpha
// stays at 255 although each colour is halved.
TEST(RasterAffine, FractionalTranslationBlendsNeighbours) {
  const Image src = grid({{kR, kB}});
  Image dst(3, 1);
  drawImage(dst, src, whole(src), Affine2D::translation(0.5, 0));
  EXPECT_EQ(at(dst, 0, 0), (Px{127, 0, 0, 127}));
  EXPECT_EQ(at(dst, 1, 0), (Px{127, 0, 127, 255}));
  EXPECT_EQ(at(dst, 2, 0), (Px{0, 0, 127, 127}));
}

TEST(RasterTint, MultipliesEveryChannel) {
  struct Case {
    Color tint;
    Px over;  // destination before
    Px want;
  };
  const Px src{200, 100, 50, 255};
  // Half tint turns 200, 100, 50, 255 into 100, 50, 25 and 127.5, which rounds up to 128. Over an
  // opaque destination the remaining 127/255 brings alpha back to 255. A zero tint has zero alpha
  // and must leave the destination as it was.
  const std::vector<Case> cases = {
      {Color::white(), {9, 9, 9, 9}, src},
      {{0.5f, 0.5f, 0.5f, 0.5f}, {0, 0, 0, 255}, {100, 50, 25, 255}},
      {{0.5f, 0.5f, 0.5f, 0.5f}, {0, 0, 0, 0}, {100, 50, 25, 128}},
      {{1, 0, 0, 1}, {0, 0, 0, 0}, {200, 0, 0, 255}},
      {{0, 0, 0, 0}, {1, 2, 3, 4}, {1, 2, 3, 4}},
  };
  for (const auto& c : cases) {
    // Widths 5 and 19 also leave a remainder after the blocks, so the single-pixel tail is
    // compared with the blocks before it.
    for (int w : {1, 5, 19}) {  // scalar, 4-wide and 8-wide kernels
      const Image s = filled(w, 1, src);
      Image dst = filled(w, 1, c.over);
      drawImage(dst, s, whole(s), Affine2D::identity(), c.tint);
      for (int x = 0; x < w; ++x) EXPECT_EQ(at(dst, x, 0), c.want) << "w=" << w << " x=" << x;
      // The sampled path (a half turn of the uniform row) tints the same way.
      Image dst2 = filled(w, 1, c.over);
      // The half turn maps the row onto itself in reverse. As all its pixels are equal, the result
      // must match the untransformed draw.
      drawImage(dst2, s, whole(s),
                Affine2D::translation(w, 1) * Affine2D::rotation(std::numbers::pi), c.tint,
                std::nullopt, Filter::Bilinear);
      EXPECT_EQ(dst2, dst);
    }
  }
}

TEST(RasterClip, LimitsEveryPath) {
  const Image src = filled(6, 6, kR);
  // The edges are half-open: columns 2 to 4 and rows 1 to 2 may change.
  const RectI clip{2, 1, 3, 2};
  // A whole-pixel, a fractional and a rotated placement, the last turning about the middle of the
  // 6 x 6 source.
  const std::vector<Affine2D> transforms = {
      Affine2D::identity(), Affine2D::translation(0.3, 0.2),
      Affine2D::translation(3, 3) * Affine2D::rotation(0.4) * Affine2D::translation(-3, -3)};
  for (const auto& t : transforms) {
    Image dst = filled(8, 8, kB);
    drawImage(dst, src, whole(src), t, Color::white(), clip);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        const bool inside = x >= 2 && x < 5 && y >= 1 && y < 3;
        if (!inside) {
          EXPECT_EQ(at(dst, x, y), kB) << x << "," << y;
        }
      }
    }
    // This pixel is inside the clip and under the source for all three transforms, so a clip that
    // rejected everything would fail here.
    EXPECT_NE(at(dst, 3, 2), kB);
  }
  Image dst = filled(4, 4, kB);
  // An empty clip and one wholly outside the image must both draw nothing.
  drawImage(dst, src, whole(src), Affine2D::identity(), Color::white(), RectI{1, 1, 0, 5});
  drawImage(dst, src, whole(src), Affine2D::identity(), Color::white(), RectI{10, 10, 5, 5});
  EXPECT_EQ(dst, filled(4, 4, kB));
}

// Source-over on premultiplied pixels: d = s + d * (255 - sa) / 255, rounded; opaque
// sources replace, transparent ones leave the destination. Row widths cover the 8-wide,
// 4-wide and single-pixel kernels and blocks that are all transparent, all opaque or mixed.
TEST(RasterOver, MatchesTheFormulaOnEveryKernel) {
  // Alphas 1 and 254 sit right beside the transparent and opaque cases, where a shortcut with a
  // wrong limit would show. The pick below steps by 7 through ten entries; as 7 and 10 share no
  // factor, ten neighbouring pixels visit every entry, and w shifts the start.
  const std::vector<Px> palette = {kNone,
                                   kR,
                                   {128, 0, 0, 128},
                                   {10, 20, 30, 40},
                                   {1, 1, 1, 1},
                                   kW,
                                   {0, 0, 0, 255},
                                   {255, 255, 255, 254},
                                   {0, 0, 0, 1},
                                   {90, 0, 200, 200}};
  const std::vector<Px> under = {{0, 0, 255, 255}, {0, 0, 0, 0}, {77, 66, 55, 200}, kW};
  for (int w : {1, 3, 4, 7, 8, 9, 16, 17, 33}) {
    for (int pattern = 0; pattern < 4; ++pattern) {
      Image s(w, 1), d(w, 1);
      for (int x = 0; x < w; ++x) {
        // 0: all from the palette; 1: opaque runs; 2: transparent runs; 3: mixed blocks.
        Px p = palette[(x * 7 + w) % palette.size()];
        if (pattern == 1 && x < 16) p = kG;
        if (pattern == 2 && x % 16 < 8) p = kNone;
        // Every second block of eight alternates opaque and transparent pixels, so neither
        // whole-block case fits it. The other blocks keep their palette pixels, and widths up to 8
        // never reach this branch.
        if (pattern == 3 && (x / 8) % 2) p = (x % 2) ? kR : kNone;
        put(s, x, 0, p);
        put(d, x, 0, under[(x * 3 + pattern) % under.size()]);
      }
      // Computed before the draw, because drawImage overwrites d. For {128, 0, 0, 128} over {77,
      // 66, 55, 200}, red is 128 + round(77 * 127 / 255) = 128 + 38 = 166.
      Image want = d;
      for (int x = 0; x < w; ++x) {
        const Px sp = at(s, x, 0), dp = at(d, x, 0);
        Px r;
        for (int k = 0; k < 4; ++k)
          r[k] =
              std::min(255, sp[k] + static_cast<int>(std::lround(dp[k] * (255 - sp[3]) / 255.0)));
        put(want, x, 0, r);
      }
      drawImage(d, s, whole(s), Affine2D::identity());
      EXPECT_EQ(d, want) << "w=" << w << " pattern=" << pattern << "\n" << dump(d);
    }
  }
}

TEST(RasterOver, OpaqueSourceIsExactOverAnything) {
  const Image src = filled(11, 2, {12, 34, 56, 255});
  Image dst(11, 2);
  // Some of these pixels are not valid premultiplied colours, such as {0, 255, 3, 0} at x = 0. An
  // opaque source weighs them by zero, so nothing of them may remain.
  for (int x = 0; x < 11; ++x) put(dst, x, 0, {x * 20, 255 - x * 20, 3, x * 23});
  drawImage(dst, src, whole(src), Affine2D::identity());
  EXPECT_EQ(dst, src);
}

TEST(RasterBadInput, DrawsNothingAndDoesNotCrash) {
  const Image src = quad();
  const Image before = filled(4, 4, kB);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  Image broken(2, 2);
  // A 2 x 2 image needs 16 bytes, so its stated size no longer matches its buffer. Code that
  // trusts width and height alone would run past the end.
  broken.rgba.resize(3);
  struct Case {
    const char* name;
    const Image* source;
    RectI rect;
    Affine2D transform;
  };
  const Image empty;
  // Each entry must be turned away or cover no pixel. Scale 0 has no inverse, and NaN makes
  // ordered comparisons false, so a range check has to be phrased to catch it. Offsets like 1e15
  // do not fit in an int, and converting them unchecked is undefined behaviour. The tiny scale
  // shrinks the sprite until it reaches no pixel centre.
  const std::vector<Case> cases = {
      {"empty source", &empty, {0, 0, 2, 2}, Affine2D::identity()},
      {"short buffer", &broken, {0, 0, 2, 2}, Affine2D::identity()},
      {"rect off the page", &src, {5, 5, 2, 2}, Affine2D::identity()},
      {"negative rect", &src, {0, 0, -2, 2}, Affine2D::identity()},
      {"scale 0", &src, {0, 0, 2, 2}, Affine2D::scaling(0, 1)},
      {"NaN", &src, {0, 0, 2, 2}, Affine2D{nan, 0, 0, 1, 0, 0}},
      {"infinite offset", &src, {0, 0, 2, 2}, Affine2D::translation(INFINITY, 0)},
      {"far away", &src, {0, 0, 2, 2}, Affine2D::translation(1e15, -1e15)},
      {"far away sampled", &src, {0, 0, 2, 2}, Affine2D::translation(1e12 + 0.5, 3)},
      {"tiny", &src, {0, 0, 2, 2}, Affine2D::scaling(1e-12, 1e-12)},
  };
  for (const auto& c : cases) {
    Image dst = before;
    drawImage(dst, *c.source, c.rect, c.transform);
    EXPECT_EQ(dst, before) << c.name;
    // The short buffer is now the target, while source and transform are valid.
    drawImage(broken, src, whole(src), Affine2D::identity());  // broken destination
  }
  fillRect(broken, {0, 0, 2, 2}, Color::white());
  clear(broken);
  applyColorMatrix(broken, {0, 0, 2, 2}, ColorMatrix{});
  // The calls above must not resize the buffer to fit the stated size either.
  EXPECT_EQ(broken.rgba.size(), 3u);
}

TEST(RasterAffine, RectPartlyOffThePageKeepsItsPlace) {
  const Image page = quad();
  Image dst(4, 4);
  // The rectangle starts one pixel left of and above the page: that part is transparent.
  drawImage(dst, page, {-1, -1, 3, 3}, Affine2D::translation(1, 1));
  // Page pixel (0, 0) is local (1, 1) in the rectangle, and the translation puts it at (2, 2).
  // Trimming the rectangle to the page without moving the origin would draw R at (1, 1).
  EXPECT_EQ(dst, grid({{kNone, kNone, kNone, kNone},
                       {kNone, kNone, kNone, kNone},
                       {kNone, kNone, kR, kG},
                       {kNone, kNone, kB, kW}}))
      << dump(dst);
}

TEST(RasterFill, FillAndClear) {
  Image dst = filled(5, 3, {0, 0, 255, 255});
  // The rectangle overruns the 5 x 3 image and is cut to columns 1 to 4 and rows 1 to 2.
  fillRect(dst, {1, 1, 10, 10}, Color{1, 0, 0, 1});
  // The colour is premultiplied: red 127.5 rounds to 128, and the blue below keeps 255 * 127 / 255
  // = 127.
  fillRect(dst, {0, 0, 2, 1}, Color{0.5f, 0, 0, 0.5f});
  // The fill covers the whole image, but the clip leaves only pixel (4, 0).
  fillRect(dst, {0, 0, 5, 3}, Color{1, 1, 1, 1}, RectI{4, 0, 1, 1});
  EXPECT_EQ(dst,
            grid({{{128, 0, 127, 255}, {128, 0, 127, 255}, {0, 0, 255, 255}, {0, 0, 255, 255}, kW},
                  {{0, 0, 255, 255}, kR, kR, kR, kR},
                  {{0, 0, 255, 255}, kR, kR, kR, kR}}))
      << dump(dst);
  // clear replaces instead of blending: alpha ends at 128 although the image was opaque.
  clear(dst, Color{0, 0.5f, 0, 0.5f});
  EXPECT_EQ(dst, filled(5, 3, {0, 128, 0, 128}));
  clear(dst);
  EXPECT_EQ(dst, Image(5, 3));
}

TEST(RasterColorMatrix, IdentityLeavesPixelsExactlyUnchanged) {
  Image im(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // Runs through all 256 alphas once. Colours are fractions of a, so they never exceed it, and
      // a = 0 covers the pixel where unpremultiplying cannot divide.
      const int a = (x * 16 + y) % 256;
      put(im, x, y, {a * x / 15, a * y / 15, a / 3, a});
    }
  const Image before = im;
  applyColorMatrix(im, whole(im), ColorMatrix::identity());
  EXPECT_EQ(im, before);
  // A matrix that changes colour far below a byte step: unpremultiplying and
  // premultiplying again must round-trip every valid premultiplied pixel.
  ColorMatrix nearly;
  // The matrix has four rows of five, and the fifth entry of a row is a constant added to that
  // channel. Entry 4 is therefore the red offset.
  nearly.m[4] = 1e-6f;
  applyColorMatrix(im, whole(im), nearly);
  EXPECT_EQ(im, before);
}

TEST(RasterColorMatrix, WorksOnStraightColourInsideTheRegion) {
  Image im = filled(3, 1, {64, 32, 0, 128});  // straight (0.5, 0.25, 0), alpha 128
  ColorMatrix darker;
  // Entries 0, 6 and 12 scale red, green and blue on the diagonal; the alpha row keeps its
  // default.
  for (int i : {0, 6, 12}) darker.m[i] = 0.5f;
  // The region spans rows -3 to 1 and must be cut to the single row, changing column 1 only.
  applyColorMatrix(im, {1, -3, 1, 5}, darker);
  EXPECT_EQ(at(im, 0, 0), (Px{64, 32, 0, 128}));
  EXPECT_EQ(at(im, 1, 0), (Px{32, 16, 0, 128}));

  // Offsets and clamping: alpha raised to 1 re-premultiplies the straight colour.
  ColorMatrix opaque;
  // Alpha becomes 0 * a + 1. Straight red 0.5 then gives 127.5, rounded to 128, and green 0.25
  // gives 63.75, rounded to 64.
  opaque.m[18] = 0, opaque.m[19] = 1;
  applyColorMatrix(im, {2, 0, 1, 1}, opaque);
  EXPECT_EQ(at(im, 2, 0), (Px{128, 64, 0, 255}));

  // Composition order: (a * b) applies b first.
  ColorMatrix addRed, dbl;
  addRed.m[4] = 0.2f;
  for (int i : {0, 6, 12}) dbl.m[i] = 2.0f;
  Image one(1, 1), two(1, 1), other(1, 1);
  for (Image* i : {&one, &two, &other}) put(*i, 0, 0, {0, 0, 0, 255});
  applyColorMatrix(one, whole(one), dbl * addRed);
  // The result is stored as bytes between the two steps. 0.2 * 255 is exactly 51, so nothing is
  // lost and the two-step image can equal the combined matrix; another offset might differ by
  // rounding.
  applyColorMatrix(two, whole(two), addRed);
  applyColorMatrix(two, whole(two), dbl);
  applyColorMatrix(other, whole(other), addRed * dbl);
  EXPECT_EQ(one, two);
  EXPECT_EQ(at(one, 0, 0), (Px{102, 0, 0, 255}));   // (0 + 0.2) * 2
  EXPECT_EQ(at(other, 0, 0), (Px{51, 0, 0, 255}));  // 0 * 2 + 0.2
}

}  // namespace
}  // namespace engine

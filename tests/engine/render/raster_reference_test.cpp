// The compositor against a straightforward floating-point implementation of the same
// definition: each destination pixel centre mapped back into the source, bilinear
// sampling with transparent outside the source rectangle, tint, source-over.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "engine/render/raster.h"

namespace engine {
namespace {

// The fixed seed makes every run draw the same numbers. All calls share the state, so adding or
// reordering cases changes the backgrounds of the cases after them.
std::uint32_t rngState = 12345;
int rnd(int n) {
  // Unsigned arithmetic wraps modulo 2^32, which the generator relies on. The low 8 bits are
  // dropped below because they repeat with short periods; n must be positive.
  rngState = rngState * 1664525u + 1013904223u;
  return static_cast<int>((rngState >> 8) % static_cast<std::uint32_t>(n));
}

// A premultiplied sprite with a soft disc, a hard-edged stripe and translucent parts.
Image sprite(int w, int h) {
  Image im(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const double dx = (x + 0.5) / w - 0.5, dy = (y + 0.5) / h - 0.5;
      // The disc has radius 0.45 of the sprite and fades over its outer 1.5 pixels, measured along
      // the width. For w = 44, a distance of 0.44 gives 0.01 * 44 / 1.5, about 0.29.
      double a = std::clamp((0.45 - std::hypot(dx, dy)) * w / 1.5, 0.0, 1.0);
      if (x % 7 == 3) a = 0.5;
      // Set after the stripes, so row 1 stays opaque even where x % 7 == 3.
      if (y == 1) a = 1.0;
      const double r = double(x) / w, g = double(y) / h, b = 0.5 + 0.5 * std::sin(x + y);
      std::uint8_t* p = im.pixel(x, y);
      // Alpha is rounded first and the colours are scaled by the rounded value, so no colour can
      // exceed its alpha.
      const int a8 = static_cast<int>(std::lround(a * 255));
      p[0] = static_cast<std::uint8_t>(std::lround(r * a8));
      p[1] = static_cast<std::uint8_t>(std::lround(g * a8));
      p[2] = static_cast<std::uint8_t>(std::lround(b * a8));
      p[3] = static_cast<std::uint8_t>(a8);
    }
  }
  return im;
}

Image background(int w, int h) {
  Image im(w, h);
  for (auto& v : im.rgba) v = static_cast<std::uint8_t>(rnd(256));
  // Random bytes such as {200, 50, 10, 100} become {100, 50, 10, 100}.
  for (std::size_t i = 0; i < im.rgba.size(); i += 4)  // keep it premultiplied
    for (int k = 0; k < 3; ++k) im.rgba[i + k] = std::min(im.rgba[i + k], im.rgba[i + 3]);
  return im;
}

void referenceDraw(Image& dst, const Image& src, const RectI& r, const Affine2D& t,
                   const Color& tint) {
  // The dereference needs an invertible transform; a zero scale would have no inverse here.
  const Affine2D inv = *t.inverted();
  auto tap = [&](int x, int y, int k) -> double {
    // Coordinates are relative to r, so page pixels next to the rectangle read as transparent too.
    if (x < 0 || y < 0 || x >= r.w || y >= r.h) return 0;
    return src.pixel(r.x + x, r.y + y)[k];
  };
  const double tints[4] = {tint.r, tint.g, tint.b, tint.a};
  for (int y = 0; y < dst.height; ++y) {
    for (int x = 0; x < dst.width; ++x) {
      double u, v;
      inv.apply(x + 0.5, y + 0.5, &u, &v);
      // Shifts from pixel edges to pixel centres, so a whole number hits one source pixel exactly.
      // Under identity x = 3 goes to 3.5 and back to 3, with fx = 0.
      u -= 0.5, v -= 0.5;
      // floor matters left of zero: u = -0.5 must give x0 = -1 and fx = 0.5, while a plain cast
      // would give 0.
      const int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
      const double fx = u - x0, fy = v - y0;
      double s[4];
      for (int k = 0; k < 4; ++k) {
        s[k] = (tap(x0, y0, k) * (1 - fx) + tap(x0 + 1, y0, k) * fx) * (1 - fy) +
               (tap(x0, y0 + 1, k) * (1 - fx) + tap(x0 + 1, y0 + 1, k) * fx) * fy;
        // Colours are multiplied by their own tint channel only, not by tint.a, so the tint counts
        // as premultiplied.
        s[k] *= tints[k];
      }
      std::uint8_t* d = dst.pixel(x, y);
      // s[3] is already tinted here and stays fixed while d is overwritten. Rounding happens once,
      // at the very end.
      for (int k = 0; k < 4; ++k)
        d[k] = static_cast<std::uint8_t>(
            std::clamp(std::lround(s[k] + d[k] * (255 - s[3]) / 255), 0L, 255L));
    }
  }
}

TEST(RasterReference, BilinearTransformsAgreeWithin2) {
  const double pi = std::numbers::pi;
  struct Case {
    const char* name;
    Affine2D transform;
    Color tint;
  };
  // The rightmost factor applies first: the middle (20, 15) of the 40 x 30 rectangle moves to the
  // origin, is turned or scaled there, then moved into place.
  const Affine2D centre = Affine2D::translation(-20, -15);  // about the middle of the sprite
  const std::vector<Case> cases = {
      {"rotate 30", Affine2D::translation(60.3, 50.7) * Affine2D::rotation(pi / 6) * centre,
       Color::white()},
      {"rotate -100 scale 1.7",
       Affine2D::translation(55, 48) * Affine2D::rotation(-100 * pi / 180) *
           Affine2D::scaling(1.7, 1.7) * centre,
       Color::white()},
      {"scale 0.63 x 1.4",
       Affine2D::translation(41.2, 47.9) * Affine2D::scaling(0.63, 1.4) * centre, Color::white()},
      {"upscale 2.5", Affine2D::translation(50, 50) * Affine2D::scaling(2.5, 2.5) * centre,
       Color::white()},
      {"fractional translation", Affine2D::translation(17.25, 33.6), Color::white()},
      {"mirror and shear", Affine2D::translation(70, 10) * Affine2D{-1, 0.2, 0.3, 1, 0, 0},
       Color::white()},
      {"rotate 7 tinted", Affine2D::translation(60, 60) * Affine2D::rotation(0.12) * centre,
       Color{0.6f, 0.3f, 0.1f, 0.7f}},
      {"partly outside", Affine2D::translation(-9.5, 80.2) * Affine2D::rotation(0.8),
       Color::white()},
  };
  const Image page = sprite(44, 34);
  const RectI rect{2, 2, 40, 30};  // a sprite on a page with neighbours around it
  for (const auto& c : cases) {
    // Both renderers start from the same pixels, and under is kept to count changes.
    const Image under = background(110, 100);
    Image got = under, want = under;
    drawImage(got, page, rect, c.transform, c.tint);
    referenceDraw(want, page, rect, c.transform, c.tint);
    int worst = 0, wx = 0, wy = 0, changed = 0;
    for (int y = 0; y < got.height; ++y) {
      for (int x = 0; x < got.width; ++x) {
        for (int k = 0; k < 4; ++k) {
          const int d = std::abs(got.pixel(x, y)[k] - want.pixel(x, y)[k]);
          if (d > worst) worst = d, wx = x, wy = y;
          // Counts channels, not pixels, so one pixel can add up to four.
          changed += got.pixel(x, y)[k] != under.pixel(x, y)[k];
        }
      }
    }
    EXPECT_LE(worst, 2) << c.name << " at " << wx << "," << wy;
    // A transform that missed the destination would leave both images alike and pass the check
    // above.
    EXPECT_GT(changed, 150) << c.name;  // the case really drew something
  }
}

}  // namespace
}  // namespace engine

// Drawing in parts: a destination pixel's colour depends only on its position, never on
// which clip rectangle it was drawn through, so a frame drawn in bands on several
// threads is the same as one drawn whole.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/raster.h"
#include "engine/render/text.h"

namespace engine {
namespace {

// A premultiplied picture with hard and soft alpha and colour steps.
Image picture(int w, int h) {
  Image im(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = im.pixel(x, y);
      const int a = (x * 7 + y * 3) % 5 == 0 ? 255 : (x * 37 + y * 91) % 256;
      p[0] = static_cast<std::uint8_t>(((x * 53) % 256) * a / 255);
      p[1] = static_cast<std::uint8_t>(((y * 29) % 256) * a / 255);
      p[2] = static_cast<std::uint8_t>(((x ^ y) * 17 % 256) * a / 255);
      p[3] = static_cast<std::uint8_t>(a);
    }
  return im;
}

Image background(int w, int h) {
  Image im(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = im.pixel(x, y);
      p[3] = static_cast<std::uint8_t>(128 + (x + y) % 128);
      for (int k = 0; k < 3; ++k) p[k] = static_cast<std::uint8_t>((x * (k + 3) + y) % (p[3] + 1));
    }
  return im;
}

struct Case {
  const char* name;
  Affine2D transform;
  Color tint;
  Filter filter;
};

// Magnified (the three background layers of the maker screen are drawn like the first
// two), exactly one row per row, mirrored, minified, fractional, rotated, nearest.
const std::vector<Case>& cases() {
  static const std::vector<Case> list = {
      {"magnified 3.28", {3.28, 0, 0, 3.28, -11.08, -16.48}, Color::white(), Filter::Bilinear},
      {"magnified 1.64 tinted",
       {1.64, 0, 0, 1.64, 5.56, -4.84},
       {0.5f, 0.4f, 0.9f, 0.9f},
       Filter::Bilinear},
      {"one row per row, wider", {2.5, 0, 0, 1, 3.3, 7}, Color::white(), Filter::Bilinear},
      {"mirrored both ways", {-2.2, 0, 0, -1.7, 95.2, 101.9}, Color::white(), Filter::Bilinear},
      {"minified 0.44", {0.44, 0, 0, 0.44, 20.28, 12.04}, Color::white(), Filter::Bilinear},
      {"minified 0.875", {0.875, 0, 0, 0.875, 15.5, 30.25}, Color::white(), Filter::Bilinear},
      {"fractional translation", {1, 0, 0, 1, 10.5, 20.25}, {1, 1, 1, 0.6f}, Filter::Bilinear},
      {"rotated",
       Affine2D::translation(60, 40) * Affine2D::rotation(0.47) * Affine2D::scaling(1.8, 1.3),
       Color::white(), Filter::Bilinear},
      {"nearest scaled", {2.7, 0, 0, 1.9, 4.1, 3.3}, Color::white(), Filter::Nearest},
  };
  return list;
}

constexpr int kW = 131, kH = 117;

TEST(RasterInParts, EveryPathGivesTheSamePixelsInBands) {
  const Image src = picture(41, 53);
  const RectI srcRect{3, 2, 35, 47};
  for (const Case& c : cases()) {
    for (const std::optional<RectI>& outer :
         {std::optional<RectI>{}, std::optional<RectI>{RectI{9, 13, 100, 90}}}) {
      Image whole = background(kW, kH);
      drawImage(whole, src, srcRect, c.transform, c.tint, outer, c.filter);
      for (int rows : {1, 7, 33}) {
        Image parts = background(kW, kH);
        for (int y = 0; y < kH; y += rows) {
          RectI band{0, y, kW, rows};
          if (outer) {
            const int top = std::max(y, outer->y);
            const int bottom = std::min(y + rows, outer->y + outer->h);
            band = {outer->x, top, outer->w, std::max(0, bottom - top)};
          }
          drawImage(parts, src, srcRect, c.transform, c.tint, band, c.filter);
        }
        EXPECT_TRUE(parts == whole)
            << c.name << ", bands of " << rows << " rows" << (outer ? ", inside a clip" : "");
      }
      // The same in columns: a band may also start mid-row.
      Image columns = background(kW, kH);
      for (int x = 0; x < kW; x += 17) {
        RectI col{x, 0, 17, kH};
        if (outer) {
          const int left = std::max(x, outer->x);
          const int right = std::min(x + 17, outer->x + outer->w);
          col = {left, outer->y, std::max(0, right - left), outer->h};
        }
        drawImage(columns, src, srcRect, c.transform, c.tint, col, c.filter);
      }
      EXPECT_TRUE(columns == whole) << c.name << ", in columns" << (outer ? ", inside a clip" : "");
    }
  }
}

TEST(RasterInParts, FillsAndTextInBandsMatchWhole) {
  // Fills, opaque and translucent.
  Image whole = background(kW, kH), parts = background(kW, kH);
  const RectI rect{-5, 20, 90, 70};
  const Color translucent{0.2f, 0.1f, 0.3f, 0.45f};
  fillRect(whole, rect, translucent);
  fillRect(whole, {40, 0, 50, 200}, Color{0, 0.5f, 1, 1});
  for (int y = 0; y < kH; y += 9) {
    fillRect(parts, rect, translucent, RectI{0, y, kW, 9});
    fillRect(parts, {40, 0, 50, 200}, Color{0, 0.5f, 1, 1}, RectI{0, y, kW, 9});
  }
  EXPECT_TRUE(parts == whole);

  // Text: drawn whole with the font, and in bands with the masks looked up beforehand.
  FontPtr font = Font::fixedMetrics();
  TextSettings s;
  s.width = 120;
  s.height = 100;
  s.fontSize = 11;
  const TextLayout layout = layoutText(*font, "Bands of text\nover two lines", s);
  ASSERT_FALSE(layout.glyphs.empty());
  std::vector<const GlyphBitmap*> masks;
  for (const PlacedGlyph& g : layout.glyphs) masks.push_back(&font->glyph(g.character, 11));
  const Affine2D place =
      Affine2D::translation(4.5, 9.25) * Affine2D::rotation(0.2) * Affine2D::scaling(0.8, 0.8);
  const Color ink{1, 0.8f, 0.2f, 0.9f};
  Image textWhole = background(kW, kH), textParts = background(kW, kH);
  drawText(textWhole, *font, layout, place, ink);
  for (int y = 0; y < kH; y += 5) drawText(textParts, masks, layout, place, ink, {0, y, kW, 5});
  EXPECT_TRUE(textParts == textWhole);
  // Nothing outside the clip changes, and masks that do not match draw nothing.
  Image untouched = background(kW, kH);
  drawText(untouched, masks, layout, place, ink, {0, 0, kW, 0});
  drawText(untouched, {}, layout, place, ink, {0, 0, kW, kH});
  EXPECT_TRUE(untouched == background(kW, kH));
}

}  // namespace
}  // namespace engine

// Drawing laid-out text into a premultiplied image.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/text.h"

namespace engine {

namespace {

// Coverage of a mask at a point in mask pixels: zero outside the mask, bilinear
// between texel centres inside it (clamped at its edges, so box edges stay sharp).
float sampleCoverage(const GlyphBitmap& g, float u, float v) {
  // The comparisons are written to be true for valid points and then negated, so a NaN coordinate
  // also counts as outside and never reaches the int casts below.
  if (!(u >= 0 && v >= 0 && u < static_cast<float>(g.width) && v < static_cast<float>(g.height))) {
    return 0.0f;
  }
  // Texel centres lie at half coordinates, so the shift makes whole numbers fall on centres. For u
  // = 0.2 it gives -0.3, hence x0 = -1 and tx = 0.7; `at` clamps both columns to 0, and the edge
  // texel keeps its full value instead of fading.
  u -= 0.5f;
  v -= 0.5f;
  const float fx = std::floor(u), fy = std::floor(v);
  const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
  const float tx = u - fx, ty = v - fy;
  auto at = [&](int x, int y) -> float {
    x = std::clamp(x, 0, g.width - 1);
    y = std::clamp(y, 0, g.height - 1);
    return g.coverage[static_cast<std::size_t>(y) * g.width + x];
  };
  const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * tx;
  const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * tx;
  return (top + (bottom - top) * ty) / 255.0f;
}

// Adding 0.5 before the truncating cast rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128. The
// clamp holds 1.0, which would reach 255.5, at 255.
std::uint8_t toByte(float v) {
  return static_cast<std::uint8_t>(std::clamp(v * 255.0f + 0.5f, 0.0f, 255.0f));
}

// Draws the glyphs of `layout` limited to `clip` (already inside the target); maskOf(i)
// is the mask of layout.glyphs[i]. Every pixel's result depends only on its position,
// so drawing a region in parts gives the same pixels as drawing it whole.
template <class MaskOf>
void drawGlyphs(Image& target, const MaskOf& maskOf, const TextLayout& layout,
                const Affine2D& toImage, Color color, const RectI& clip) {
  if (target.empty() || layout.glyphs.empty()) return;
  // The blend loop addresses pixels from width and height alone, so the buffer must really hold
  // four bytes for each of them.
  if (target.rgba.size() != static_cast<std::size_t>(target.width) * target.height * 4) {
    logError("Text: target image size does not match its pixels; nothing drawn");
    return;
  }
  // A transform without an inverse flattens the text to a line or a point. The pixel loop also
  // needs the inverse to get from image pixels back to the mask.
  const std::optional<Affine2D> inverse = toImage.inverted();
  if (!inverse) return;
  // Single precision is plenty inside one image.
  const auto f = [](double v) { return static_cast<float>(v); };
  const Affine2D& m = toImage;
  const float ma = f(m.a), mb = f(m.b), mc = f(m.c), md = f(m.d), mtx = f(m.tx), mty = f(m.ty);
  const float ia = f(inverse->a), ib = f(inverse->b), ic = f(inverse->c), id = f(inverse->d);
  const float itx = f(inverse->tx), ity = f(inverse->ty);
  const float det = f(m.a * m.d - m.b * m.c);

  const float alpha = std::clamp(color.a, 0.0f, 1.0f);
  // Colour is premultiplied once here to match the target: red 0.8 at alpha 0.5 gives pr = 0.4.
  const float pr = std::clamp(color.r, 0.0f, 1.0f) * alpha;
  const float pg = std::clamp(color.g, 0.0f, 1.0f) * alpha;
  const float pb = std::clamp(color.b, 0.0f, 1.0f) * alpha;
  if (alpha <= 0.0f) return;

  // Minified text takes several samples per pixel so thin strokes do not drop out.
  const float scale = std::sqrt(std::fabs(det));
  // Samples per axis: scale 1 gives ceil(0.99) = 1, scale 0.5 gives ceil(1.99) = 2, and scale 0.1
  // gives 10, cut to 4. Subtracting 0.01 keeps a scale a hair below 1 from costing four samples a
  // pixel.
  const int n = std::clamp(static_cast<int>(std::ceil(1.0f / scale - 0.01f)), 1, 4);
  const float step = 1.0f / static_cast<float>(n);

  for (std::size_t gi = 0; gi < layout.glyphs.size(); ++gi) {
    const PlacedGlyph& pl = layout.glyphs[gi];
    if (pl.w <= 0 || pl.h <= 0) continue;
    const GlyphBitmap* mask = maskOf(gi);
    if (!mask) continue;
    const GlyphBitmap& g = *mask;
    if (g.width <= 0 || g.height <= 0) continue;
    // The glyph's box in image space.
    const float xs[2] = {pl.x, pl.x + static_cast<float>(g.width)};
    // The box takes the mask's own size, not pl.w and pl.h: one mask pixel is one layout unit,
    // which is why sampleCoverage can be given lx - pl.x directly.
    const float ys[2] = {pl.y, pl.y + static_cast<float>(g.height)};
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    // All four corners are mapped, because under rotation or shear a different corner can be the
    // extreme on each side.
    for (float x : xs) {
      for (float y : ys) {
        const float px = ma * x + mc * y + mtx, py = mb * x + md * y + mty;
        minX = std::min(minX, px), maxX = std::max(maxX, px);
        minY = std::min(minY, py), maxY = std::max(maxY, py);
      }
    }
    if (!std::isfinite(minX) || !std::isfinite(minY) || !std::isfinite(maxX) ||
        !std::isfinite(maxY)) {
      continue;
    }
    // The extra pixel on each side absorbs rounding between the forward and inverse maps; pixels
    // that turn out to be outside sample zero and are skipped. Intersecting with clip keeps the
    // writes inside the target.
    const int x0 = std::max(clip.x, static_cast<int>(std::floor(std::max(minX, -1e9f))) - 1);
    const int y0 = std::max(clip.y, static_cast<int>(std::floor(std::max(minY, -1e9f))) - 1);
    const int x1 = std::min(clip.x + clip.w, static_cast<int>(std::ceil(std::min(maxX, 1e9f))) + 1);
    const int y1 = std::min(clip.y + clip.h, static_cast<int>(std::ceil(std::min(maxY, 1e9f))) + 1);
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        float cov = 0;
        for (int sy = 0; sy < n; ++sy) {
          for (int sx = 0; sx < n; ++sx) {
            // Samples sit at the centres of an n x n grid within the pixel: 0.5 for n = 1, 0.25
            // and 0.75 for n = 2. They are computed from the absolute x and y, not from the start
            // of the clip.
            const float px = static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) * step;
            const float py = static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) * step;
            const float lx = ia * px + ic * py + itx, ly = ib * px + id * py + ity;
            cov += sampleCoverage(g, lx - pl.x, ly - pl.y);
          }
        }
        // Turns the sum into the mean of the n * n samples.
        cov *= step * step;
        if (cov <= 0.0f) continue;
        std::uint8_t* d = target.pixel(x, y);
        // Source-over with premultiplied colour. White at alpha 0.5 and full coverage over opaque
        // black gives sa = 0.5 and keep = 0.5, so the colour bytes become 128 and alpha stays 255.
        const float sa = alpha * cov;
        const float keep = 1.0f - sa;
        d[0] = toByte(pr * cov + d[0] / 255.0f * keep);
        d[1] = toByte(pg * cov + d[1] / 255.0f * keep);
        d[2] = toByte(pb * cov + d[2] / 255.0f * keep);
        d[3] = toByte(sa + d[3] / 255.0f * keep);
      }
    }
  }
}
}  // namespace

void drawText(Image& target, Font& font, const TextLayout& layout, const Affine2D& toImage,
              Color color) {
  drawGlyphs(
      target,
      [&](std::size_t i) -> const GlyphBitmap* {
        // The mask is fetched when its glyph's turn comes, and the pointer is used only until that
        // glyph is drawn.
        return &font.glyph(layout.glyphs[i].character, layout.fontSize);
      },
      layout, toImage, color, RectI{0, 0, target.width, target.height});
}

// masks runs parallel to layout.glyphs, and a null entry skips its glyph. The clip may reach
// beyond the image; it is cut to the target here, as drawGlyphs requires.
void drawText(Image& target, const std::vector<const GlyphBitmap*>& masks, const TextLayout& layout,
              const Affine2D& toImage, Color color, const RectI& clip) {
  if (masks.size() != layout.glyphs.size()) {
    logError("Text: " + std::to_string(masks.size()) + " glyph masks for " +
             std::to_string(layout.glyphs.size()) + " glyphs; nothing drawn");
    return;
  }
  const int x0 = std::max(0, clip.x), y0 = std::max(0, clip.y);
  // The sum is made in long long because x + w could overflow an int. With clip.x = -10, clip.w =
  // 30 and a target 100 wide, x0 is 0 and x1 is 20.
  const long long x1 = std::min<long long>(target.width, static_cast<long long>(clip.x) + clip.w);
  const long long y1 = std::min<long long>(target.height, static_cast<long long>(clip.y) + clip.h);
  if (x1 <= x0 || y1 <= y0) return;
  const RectI area{x0, y0, static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
  drawGlyphs(
      target, [&](std::size_t i) { return masks[i]; }, layout, toImage, color, area);
}

}  // namespace engine

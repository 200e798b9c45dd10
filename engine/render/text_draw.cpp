// Drawing laid-out text into a premultiplied image.
#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/log.h"
#include "engine/render/text.h"

namespace engine {

namespace {

// Coverage of a mask at a point in mask pixels: zero outside the mask, bilinear
// between texel centres inside it (clamped at its edges, so box edges stay sharp).
float sampleCoverage(const GlyphBitmap& g, float u, float v) {
  if (!(u >= 0 && v >= 0 && u < static_cast<float>(g.width) && v < static_cast<float>(g.height))) {
    return 0.0f;
  }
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

std::uint8_t toByte(float v) {
  return static_cast<std::uint8_t>(std::clamp(v * 255.0f + 0.5f, 0.0f, 255.0f));
}

}  // namespace

void drawText(Image& target, Font& font, const TextLayout& layout, const Affine2D& toImage,
              Color color) {
  if (target.empty() || layout.glyphs.empty()) return;
  if (target.rgba.size() != static_cast<std::size_t>(target.width) * target.height * 4) {
    logError("Text: target image size does not match its pixels; nothing drawn");
    return;
  }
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
  const float pr = std::clamp(color.r, 0.0f, 1.0f) * alpha;
  const float pg = std::clamp(color.g, 0.0f, 1.0f) * alpha;
  const float pb = std::clamp(color.b, 0.0f, 1.0f) * alpha;
  if (alpha <= 0.0f) return;

  // Minified text takes several samples per pixel so thin strokes do not drop out.
  const float scale = std::sqrt(std::fabs(det));
  const int n = std::clamp(static_cast<int>(std::ceil(1.0f / scale - 0.01f)), 1, 4);
  const float step = 1.0f / static_cast<float>(n);

  for (const PlacedGlyph& pl : layout.glyphs) {
    if (pl.w <= 0 || pl.h <= 0) continue;
    const GlyphBitmap& g = font.glyph(pl.character, layout.fontSize);
    if (g.width <= 0 || g.height <= 0) continue;
    // The glyph's box in image space.
    const float xs[2] = {pl.x, pl.x + static_cast<float>(g.width)};
    const float ys[2] = {pl.y, pl.y + static_cast<float>(g.height)};
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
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
    const int x0 = std::max(0, static_cast<int>(std::floor(minX)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(minY)) - 1);
    const int x1 = std::min(target.width, static_cast<int>(std::ceil(maxX)) + 1);
    const int y1 = std::min(target.height, static_cast<int>(std::ceil(maxY)) + 1);
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        float cov = 0;
        for (int sy = 0; sy < n; ++sy) {
          for (int sx = 0; sx < n; ++sx) {
            const float px = static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) * step;
            const float py = static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) * step;
            const float lx = ia * px + ic * py + itx, ly = ib * px + id * py + ity;
            cov += sampleCoverage(g, lx - pl.x, ly - pl.y);
          }
        }
        cov *= step * step;
        if (cov <= 0.0f) continue;
        std::uint8_t* d = target.pixel(x, y);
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

}  // namespace engine

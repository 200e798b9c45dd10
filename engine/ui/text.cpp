#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/render/scene_renderer.h"

namespace engine {

FontPtr Text::effectiveFont() const { return font ? font : Font::system(); }

TextSettings Text::settings() const {
  TextSettings s;
  if (SceneObject* o = object()) {
    const LocalRect r = o->rect();
    s.width = std::max(0.0f, r.width);
    s.height = std::max(0.0f, r.height);
  }
  s.fontSize = std::clamp(fontSize, 1, Font::kMaxPixelSize);
  s.lineSpacing = std::max(0.0f, lineSpacing);
  const int a = static_cast<int>(alignment);
  s.horizontalAlign = static_cast<HorizontalAlign>(std::clamp(a % 3, 0, 2));
  s.verticalAlign = static_cast<VerticalAlign>(std::clamp(a / 3, 0, 2));
  s.horizontalOverflow = horizontalOverflow;
  s.verticalOverflow = verticalOverflow;
  s.bestFit = bestFit;
  s.bestFitMin = std::clamp(minSize, 1, Font::kMaxPixelSize);
  s.bestFitMax = std::clamp(maxSize, s.bestFitMin, Font::kMaxPixelSize);
  return s;
}

TextLayout Text::layout() const { return layoutText(*effectiveFont(), text, settings()); }

Vec2 Text::preferredSize() const {
  TextSettings s = settings();
  s.horizontalOverflow = HorizontalOverflow::Overflow;
  s.verticalOverflow = VerticalOverflow::Overflow;
  s.bestFit = false;
  s.width = 1e6f;
  s.height = 1e6f;
  TextLayout l = layoutText(*effectiveFont(), text, s);
  return {l.width, l.height};
}

void Text::draw(RenderTarget& target) const {
  SceneObject* o = object();
  if (!o || text.empty() || target.clipEmpty()) return;
  const float alpha = clamp01(color.a) * groupAlpha();
  if (alpha <= 0) return;
  const LocalRect r = o->rect();
  const Affine2D toPx = target.objectToPixels(*o);

  // Lay out at the pixel size the text shows at, so glyphs are rasterised sharp.
  const double det = toPx.a * toPx.d - toPx.b * toPx.c;
  double scale = std::sqrt(std::abs(det));
  if (!(scale > 0) || !std::isfinite(scale)) return;
  if (std::abs(scale - 1.0) < 0.01) scale = 1.0;
  TextSettings s = settings();
  if (scale != 1.0) {
    auto px = [scale](int v) {
      return std::clamp(static_cast<int>(std::lround(v * scale)), 1, Font::kMaxPixelSize);
    };
    s.width = static_cast<float>(s.width * scale);
    s.height = static_cast<float>(s.height * scale);
    s.fontSize = px(s.fontSize);
    s.bestFitMin = px(s.bestFitMin);
    s.bestFitMax = px(s.bestFitMax);
  }
  FontPtr f = effectiveFont();
  const TextLayout layout = layoutText(*f, text, s);
  if (layout.glyphs.empty()) return;
  const Affine2D textToLocal{1.0 / scale, 0, 0, -1.0 / scale, r.x, r.y + r.height};
  const Affine2D toImage = toPx * textToLocal;
  const Color c{clamp01(color.r), clamp01(color.g), clamp01(color.b), alpha};

  const RectI clip = target.clip();
  if (clip == RectI{0, 0, target.width(), target.height()}) {
    target.drawText(f, layout, toImage, c);
    return;
  }
  // Clipped: draw into a scratch picture of the visible part of the ink, then composite.
  Bounds2D ink;
  for (const PlacedGlyph& g : layout.glyphs)
    if (g.w > 0 && g.h > 0) ink.addRect(toImage, g.x, g.y, g.x + g.w, g.y + g.h);
  if (!ink.finite()) return;
  const int x0 = std::max(clip.x, static_cast<int>(std::floor(std::max(ink.minX, -1e9))) - 2);
  const int y0 = std::max(clip.y, static_cast<int>(std::floor(std::max(ink.minY, -1e9))) - 2);
  const int x1 =
      std::min(clip.x + clip.w, static_cast<int>(std::ceil(std::min(ink.maxX, 1e9))) + 2);
  const int y1 =
      std::min(clip.y + clip.h, static_cast<int>(std::ceil(std::min(ink.maxY, 1e9))) + 2);
  if (x1 <= x0 || y1 <= y0) return;
  auto scratch = std::make_shared<Image>(x1 - x0, y1 - y0);
  drawText(*scratch, *f, layout, Affine2D::translation(-x0, -y0) * toImage, c);
  const RectI whole{0, 0, scratch->width, scratch->height};
  target.drawImage(std::move(scratch), whole, Affine2D::translation(x0, y0), Color::white());
}

}  // namespace engine

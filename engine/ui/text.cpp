#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "engine/render/scene_renderer.h"
#include "engine/render/white_scratch.h"

namespace engine {

FontPtr Text::effectiveFont() const { return font ? font : Font::system(); }

TextSettings Text::settings() const {
  TextSettings s;
  if (SceneObject* o = object()) {
    const LocalRect r = o->rect();
    s.width = std::max(0.0f, r.width);
    s.height = std::max(0.0f, r.height);
  }
  s.fontSize = std::clamp(fontSize.get(), 1, Font::kMaxPixelSize);
  s.lineSpacing = std::max(0.0f, lineSpacing.get());
  const int a = static_cast<int>(alignment.get());
  s.horizontalAlign = static_cast<HorizontalAlign>(std::clamp(a % 3, 0, 2));
  s.verticalAlign = static_cast<VerticalAlign>(std::clamp(a / 3, 0, 2));
  s.horizontalOverflow = horizontalOverflow;
  s.verticalOverflow = verticalOverflow;
  s.bestFit = bestFit;
  s.bestFitMin = std::clamp(minSize.get(), 1, Font::kMaxPixelSize);
  s.bestFitMax = std::clamp(maxSize.get(), s.bestFitMin, Font::kMaxPixelSize);
  return s;
}

TextLayout Text::layout() const { return layoutText(*effectiveFont(), text.get(), settings()); }

Vec2 Text::preferredSize() const {
  TextSettings s = settings();
  s.horizontalOverflow = HorizontalOverflow::Overflow;
  s.verticalOverflow = VerticalOverflow::Overflow;
  s.bestFit = false;
  s.width = 1e6f;
  s.height = 1e6f;
  TextLayout l = layoutText(*effectiveFont(), text.get(), s);
  return {l.width, l.height};
}

namespace {

// Draws the glyphs of a layout; text coordinates reach image pixels through `toImage`.
void drawGlyphs(RenderTarget& target, const FontPtr& f, const TextLayout& layout,
                const Affine2D& toImage, Color c) {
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

// Where a caret before code point `index` of a laid-out text stands: its pen position
// and the box of its line, in text coordinates.
struct CaretSpot {
  float x = 0, top = 0, height = 0;
};

// The spot, or nothing when that point is on no visible line. An index at or past the
// end is the end: after the last character, or at the start of an empty text's line.
std::optional<CaretSpot> caretSpot(Font& font, const TextLayout& layout, const TextSettings& s,
                                   std::size_t index) {
  auto onLine = [&](int line, float x) -> std::optional<CaretSpot> {
    if (line < 0 || static_cast<std::size_t>(line) >= layout.lines.size()) return std::nullopt;
    const TextLine& l = layout.lines[static_cast<std::size_t>(line)];
    return CaretSpot{x, l.top, l.height};
  };
  if (layout.characterCount == 0) {
    // Nothing to stand after: where a character of this text's line would start.
    const TextLayout one = layoutText(font, " ", s);
    if (one.lines.empty()) return std::nullopt;
    return CaretSpot{one.lines[0].x, one.lines[0].top, one.lines[0].height};
  }
  index = std::min(index, layout.characterCount);
  for (const PlacedGlyph& g : layout.glyphs)
    if (g.index == index) return onLine(g.line, g.penX);
  if (index == layout.characterCount && !layout.glyphs.empty()) {
    const PlacedGlyph& last = layout.glyphs.back();
    if (last.index + 1 == index) return onLine(last.line, last.penX + last.advance);
  }
  // After a line break: the start of the line that follows it.
  for (std::size_t i = 0; i < layout.lines.size(); ++i)
    if (layout.lines[i].first == index) return onLine(static_cast<int>(i), layout.lines[i].x);
  return std::nullopt;
}

}  // namespace

void Text::draw(RenderTarget& target) const { drawWith(target, settings()); }

void Text::drawWith(RenderTarget& target, TextSettings s) const {
  SceneObject* o = object();
  const int caret = caretIndex;
  if (!o || (text->empty() && caret < 0) || target.clipEmpty()) return;
  const Color col = color;
  const float alpha = clamp01(col.a) * groupAlpha();
  if (alpha <= 0) return;
  const LocalRect r = o->rect();
  const Affine2D toPx = target.objectToPixels(*o);

  // Lay out at the pixel size the text shows at, so glyphs are rasterised sharp.
  const double det = toPx.a * toPx.d - toPx.b * toPx.c;
  double scale = std::sqrt(std::abs(det));
  if (!(scale > 0) || !std::isfinite(scale)) return;
  if (std::abs(scale - 1.0) < 0.01) scale = 1.0;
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
  const TextLayout layout = layoutText(*f, text.get(), s);
  const Affine2D textToLocal{1.0 / scale, 0, 0, -1.0 / scale, r.x, r.y + r.height};
  const Affine2D toImage = toPx * textToLocal;
  const Color c{clamp01(col.r), clamp01(col.g), clamp01(col.b), alpha};
  if (!layout.glyphs.empty()) drawGlyphs(target, f, layout, toImage, c);
  if (caret < 0) return;

  const std::optional<CaretSpot> spot = caretSpot(*f, layout, s, static_cast<std::size_t>(caret));
  if (!spot || !(spot->height > 0)) return;
  // A twentieth of the font size wide, at least a pixel, its left edge on the point.
  const int size = layout.fontSize > 0 ? layout.fontSize : s.fontSize;
  const int w = std::max(1, static_cast<int>(std::lround(size / 20.0)));
  const int h = clampedPixelCount(spot->height);
  ensureWhite(caretScratch_, w, h);
  const Affine2D caretToText{1, 0, 0, spot->height / h, spot->x, spot->top};
  const Color tint{c.r * c.a, c.g * c.a, c.b * c.a, c.a};
  target.drawImage(caretScratch_, {0, 0, w, h}, toImage * caretToText, tint, Filter::Nearest);
}

}  // namespace engine

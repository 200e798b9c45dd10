#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/log.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/shader.h"
#include "engine/render/white_scratch.h"

namespace engine {

void UIImage::setNativeSize() {
  SceneObject* o = object();
  if (!o || !sprite) return;
  const float ppu = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 1.0f;
  o->setSizeWithCurrentAnchors(0, static_cast<float>(sprite->width()) / ppu);
  o->setSizeWithCurrentAnchors(1, static_cast<float>(sprite->height()) / ppu);
}

namespace {

// The pixels whose centres lie inside the rectangle from `toPx` of (lx0, ly0) to `toPx` of
// (lx1, ly1), for an axis-aligned `toPx`; edges far outside the image are clamped to 1e9.
RectI coveredPixels(const Affine2D& toPx, double lx0, double ly0, double lx1, double ly1) {
  double x0, y0, x1, y1;
  toPx.apply(lx0, ly0, &x0, &y0);
  toPx.apply(lx1, ly1, &x1, &y1);
  const auto px = [](double v) {
    const double c = std::ceil(v - 0.5);
    if (!(c > -1e9)) return -1000000000;  // also NaN
    return c < 1e9 ? static_cast<int>(c) : 1000000000;
  };
  const int ax = px(std::min(x0, x1)), bx = px(std::max(x0, x1));
  const int ay = px(std::min(y0, y1)), by = px(std::max(y0, y1));
  return {ax, ay, bx - ax, by - ay};
}

// Fills a local rectangle with a premultiplied colour.
void fillLocalRect(RenderTarget& target, const Affine2D& toPx, const LocalRect& r, Color tint,
                   std::shared_ptr<const Image>& scratch) {
  if (toPx.b == 0 && toPx.c == 0) {
    target.fillRect(coveredPixels(toPx, r.x, r.y, r.x + r.width, r.y + r.height), tint);
    return;
  }
  // Rotated: a white picture about the rectangle's pixel size, so edges fade over ~1 px.
  const double sx = std::hypot(toPx.a, toPx.b), sy = std::hypot(toPx.c, toPx.d);
  // Clamped as floating point first: a rectangle scaled past the int range is no int.
  const int w = clampedPixelCount(r.width * sx);
  const int h = clampedPixelCount(r.height * sy);
  ensureWhite(scratch, w, h);
  const Affine2D toLocal{r.width / w,   0, 0, -static_cast<double>(r.height) / h, r.x,
                         r.y + r.height};
  target.drawImage(scratch, {0, 0, w, h}, toPx * toLocal, tint);
}

// A copy of `r` of `src` with its edge pixels repeated once around it.
Image paddedCopy(const Image& src, const RectI& r) {
  Image out(r.w + 2, r.h + 2);
  for (int y = 0; y < r.h + 2; ++y)
    for (int x = 0; x < r.w + 2; ++x) {
      const int sx = std::clamp(r.x + x - 1, std::max(0, r.x), std::min(src.width, r.x + r.w) - 1);
      const int sy = std::clamp(r.y + y - 1, std::max(0, r.y), std::min(src.height, r.y + r.h) - 1);
      if (sx < 0 || sy < 0 || sx >= src.width || sy >= src.height) continue;
      std::copy_n(src.pixel(sx, sy), 4, out.pixel(x, y));
    }
  return out;
}

// The image colour, times the material's tint colour when its shader names one, with
// the canvas groups' alpha, premultiplied; nullopt when it is clear.
std::optional<Color> premultipliedTint(Color c, const Material* material,
                                       const ShaderDefinition* shader, float groupAlpha) {
  if (shader && !shader->tintColor.empty()) {
    const Color mc = material->getColor(shader->tintColor);
    c = {c.r * mc.r, c.g * mc.g, c.b * mc.b, c.a * mc.a};
  }
  const float a = clamp01(c.a) * groupAlpha;
  if (a <= 0) return std::nullopt;
  return Color{clamp01(c.r) * a, clamp01(c.g) * a, clamp01(c.b) * a, a};
}

// Whether some of the object's pixel rectangle lies inside the clip.
bool overlapsClip(const RenderTarget& target, const SceneObject& o) {
  const RectI b = pixelBounds(target, o);
  const RectI c = target.clip();
  return !(b.x >= c.x + c.w || c.x >= b.x + b.w || b.y >= c.y + c.h || c.y >= b.y + b.h);
}

// A trimmed sprite stands for its whole picture: `r` shows the whole picture, and the
// stored pixels go where they sit in it. The part of `r` they cover.
LocalRect trimmedRect(const Sprite& s, LocalRect r) {
  if (s.fullW <= 0 || s.fullH <= 0) return r;
  const float fx = r.width / static_cast<float>(s.fullW);
  const float fy = r.height / static_cast<float>(s.fullH);
  const float top = r.y + r.height - fy * static_cast<float>(s.trimY);
  r.x += fx * static_cast<float>(s.trimX);
  r.width = fx * static_cast<float>(s.rect.w);
  r.height = fy * static_cast<float>(s.rect.h);
  r.y = top - r.height;
  return r;
}

// The largest rectangle of the aspect w : h inside `r`, centred.
LocalRect aspectFitted(LocalRect r, int w, int h) {
  const float aspect = static_cast<float>(w) / static_cast<float>(h);
  if (r.width / r.height > aspect) {
    const float fw = r.height * aspect;
    r.x += (r.width - fw) * 0.5f;
    r.width = fw;
  } else {
    const float fh = r.width / aspect;
    r.y += (r.height - fh) * 0.5f;
    r.height = fh;
  }
  return r;
}

// Cuts the sprite's pixels `src` and the rectangle `r` they cover to the part `amount`
// shows from `origin` along `method`; false when that rounds to no pixel.
bool cutToFill(UIImage::FillMethod method, int origin, float amount, RectI& src, LocalRect& r) {
  const int sw = src.w, sh = src.h;
  amount = amount > 0 ? clamp01(amount) : 0.0f;  // NaN: nothing
  if (method == UIImage::FillMethod::Horizontal) {
    const int cw = static_cast<int>(std::lround(sw * amount));
    if (cw <= 0) return false;
    const float dw = r.width * static_cast<float>(cw) / static_cast<float>(sw);
    if (origin == UIImage::kOriginRight) {
      src.x += sw - cw;
      r.x += r.width - dw;
    }
    src.w = cw;
    r.width = dw;
  } else {
    const int ch = static_cast<int>(std::lround(sh * amount));
    if (ch <= 0) return false;
    const float dh = r.height * static_cast<float>(ch) / static_cast<float>(sh);
    if (origin == UIImage::kOriginTop) {
      r.y += r.height - dh;  // keeps the top rows of the sprite
    } else {
      src.y += sh - ch;  // keeps the bottom rows
    }
    src.h = ch;
    r.height = dh;
  }
  return true;
}

// The transform from the pixels `src` (rows down) to the local rectangle `r` (y up).
Affine2D spriteToLocal(const RectI& src, const LocalRect& r) {
  return {r.width / src.w, 0, 0, -static_cast<double>(r.height) / src.h, r.x, r.y + r.height};
}

// A copy of `rect` of `page` (clear where it leaves the page) through `matrix`.
std::shared_ptr<Image> filteredCopy(const Image& page, const RectI& rect,
                                    const ColorMatrix& matrix) {
  const int x0 = std::max(0, rect.x), y0 = std::max(0, rect.y);
  const int x1 = std::min(page.width, rect.x + rect.w);
  const int y1 = std::min(page.height, rect.y + rect.h);
  auto copy = std::make_shared<Image>(rect.w, rect.h);
  for (int y = y0; y < y1; ++y)
    std::copy_n(page.pixel(x0, y), static_cast<std::size_t>(std::max(0, x1 - x0)) * 4,
                copy->pixel(x0 - rect.x, y - rect.y));
  applyColorMatrix(*copy, {0, 0, rect.w, rect.h}, matrix);
  return copy;
}

// Whether `transform` is axis-aligned and magnifies along an axis.
bool magnifiesAxisAligned(const Affine2D& transform) {
  return transform.b == 0 && transform.c == 0 &&
         (std::abs(transform.a) > 1.0001 || std::abs(transform.d) > 1.0001);
}

}  // namespace

void UIImage::draw(RenderTarget& target) const {
  SceneObject* o = object();
  if (!o || target.clipEmpty()) return;
  LocalRect r = o->rect();
  if (!(r.width > 0) || !(r.height > 0)) return;

  const ShaderDefinition* shader = material ? findShader(material->shader()) : nullptr;
  const std::optional<Color> tint =
      premultipliedTint(color, material.get().get(), shader, groupAlpha());
  if (!tint) return;
  const Affine2D toPx = target.objectToPixels(*o);
  if (!sprite || !sprite->texture) {
    fillLocalRect(target, toPx, r, *tint, whiteScratch_);
    return;
  }
  // A page not decoded yet is decoded only for a picture that shows: nothing of this
  // rectangle inside the clip (a list item scrolled out of its viewport) draws nothing.
  if (!sprite->texture->decoded() && !overlapsClip(target, *o)) return;
  // The page stays alive with its texture while a recorded frame draws it.
  const std::shared_ptr<const Image> page(sprite->texture, &sprite->texture->image());
  RectI src = sprite->rect;
  if (page->empty() || src.w <= 0 || src.h <= 0) return;

  r = trimmedRect(*sprite, r);
  if (preserveAspect) r = aspectFitted(r, src.w, src.h);
  if (type == Type::Filled && !cutToFill(fillMethod, fillOrigin, fillAmount, src, r)) return;
  const Affine2D transform = toPx * spriteToLocal(src, r);

  const std::optional<ColorMatrix> filter =
      shader ? shaderPixelFilter(*material) : std::optional<ColorMatrix>();
  Source source =
      filter ? filteredSource(*page, src, *filter) : Source{page, sprite->texture.get(), 0, src};
  if (magnifiesAxisAligned(transform)) {
    drawMagnified(target, source, transform, *tint);
    return;
  }
  target.drawImage(std::move(source.pixels), source.region, transform, *tint);
}

UIImage::Source UIImage::filteredSource(const Image& page, const RectI& src,
                                        const ColorMatrix& filter) const {
  FilterCache& fc = filterCache_;
  if (fc.texture != sprite->texture.get() || !(fc.rect == sprite->rect) || !(fc.matrix == filter) ||
      !fc.pixels) {
    fc = {sprite->texture.get(), sprite->rect, filter, filteredCopy(page, sprite->rect, filter),
          fc.version + 1};
  }
  return {
      fc.pixels, &fc, fc.version, {src.x - sprite->rect.x, src.y - sprite->rect.y, src.w, src.h}};
}

void UIImage::drawMagnified(RenderTarget& target, const Source& source, const Affine2D& transform,
                            Color tint) const {
  const RectI& region = source.region;
  PadCache& pc = padCache_;
  if (pc.source != source.key || pc.version != source.version || !(pc.rect == region) ||
      !pc.pixels) {
    pc = {source.key, source.version, region,
          std::make_shared<const Image>(paddedCopy(*source.pixels, region))};
  }
  // Pixels whose centres lie inside the drawn rectangle.
  const RectI px = coveredPixels(transform, 0, 0, region.w, region.h);
  const RectI clip = target.clip();
  const int cx0 = std::max(px.x, clip.x), cy0 = std::max(px.y, clip.y);
  const int cx1 = std::min(px.x + px.w, clip.x + clip.w);
  const int cy1 = std::min(px.y + px.h, clip.y + clip.h);
  if (cx1 <= cx0 || cy1 <= cy0) return;
  target.pushClip(RectI{cx0, cy0, cx1 - cx0, cy1 - cy0});
  target.drawImage(pc.pixels, {0, 0, region.w + 2, region.h + 2},
                   transform * Affine2D::translation(-1, -1), tint);
  target.popClip();
}

}  // namespace engine

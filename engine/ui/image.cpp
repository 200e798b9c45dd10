#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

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

}  // namespace

void UIImage::draw(RenderTarget& target) const {
  SceneObject* o = object();
  if (!o || target.clipEmpty()) return;
  LocalRect r = o->rect();
  if (!(r.width > 0) || !(r.height > 0)) return;

  Color c = color;
  const ShaderDefinition* shader = material ? findShader(material->shader()) : nullptr;
  if (shader && !shader->tintColor.empty()) {
    const Color mc = material->getColor(shader->tintColor);
    c = {c.r * mc.r, c.g * mc.g, c.b * mc.b, c.a * mc.a};
  }
  const float a = clamp01(c.a) * groupAlpha();
  if (a <= 0) return;
  const Color tint{clamp01(c.r) * a, clamp01(c.g) * a, clamp01(c.b) * a, a};
  const Affine2D toPx = target.objectToPixels(*o);

  if (!sprite || !sprite->texture) {
    fillLocalRect(target, toPx, r, tint, whiteScratch_);
    return;
  }
  if (!sprite->texture->decoded()) {
    // A page not decoded yet is decoded only for a picture that shows: nothing of this
    // rectangle inside the clip (a list item scrolled out of its viewport) draws nothing.
    const RectI b = pixelBounds(target, *o);
    const RectI c = target.clip();
    if (b.x >= c.x + c.w || c.x >= b.x + b.w || b.y >= c.y + c.h || c.y >= b.y + b.h) return;
  }
  // The page stays alive with its texture while a recorded frame draws it.
  const std::shared_ptr<const Image> page(sprite->texture, &sprite->texture->image());
  RectI src = sprite->rect;
  const int sw = src.w, sh = src.h;
  if (page->empty() || sw <= 0 || sh <= 0) return;

  // A trimmed sprite stands for its whole picture: the rectangle shows the whole
  // picture, and the stored pixels go where they sit in it.
  if (sprite->fullW > 0 && sprite->fullH > 0) {
    const float fx = r.width / static_cast<float>(sprite->fullW);
    const float fy = r.height / static_cast<float>(sprite->fullH);
    const float top = r.y + r.height - fy * static_cast<float>(sprite->trimY);
    r.x += fx * static_cast<float>(sprite->trimX);
    r.width = fx * static_cast<float>(sw);
    r.height = fy * static_cast<float>(sh);
    r.y = top - r.height;
  }

  if (preserveAspect) {
    const float aspect = static_cast<float>(sw) / static_cast<float>(sh);
    if (r.width / r.height > aspect) {
      const float w = r.height * aspect;
      r.x += (r.width - w) * 0.5f;
      r.width = w;
    } else {
      const float h = r.width / aspect;
      r.y += (r.height - h) * 0.5f;
      r.height = h;
    }
  }
  if (type == Type::Filled) {
    const float amount = fillAmount > 0 ? clamp01(fillAmount) : 0.0f;  // NaN: nothing
    if (fillMethod == FillMethod::Horizontal) {
      const int cw = static_cast<int>(std::lround(sw * amount));
      if (cw <= 0) return;
      const float dw = r.width * static_cast<float>(cw) / static_cast<float>(sw);
      if (fillOrigin == kOriginRight) {
        src.x += sw - cw;
        r.x += r.width - dw;
      }
      src.w = cw;
      r.width = dw;
    } else {
      const int ch = static_cast<int>(std::lround(sh * amount));
      if (ch <= 0) return;
      const float dh = r.height * static_cast<float>(ch) / static_cast<float>(sh);
      if (fillOrigin == kOriginTop) {
        r.y += r.height - dh;  // keeps the top rows of the sprite
      } else {
        src.y += sh - ch;  // keeps the bottom rows
      }
      src.h = ch;
      r.height = dh;
    }
  }
  const Affine2D spriteToLocal{r.width / src.w, 0, 0, -static_cast<double>(r.height) / src.h, r.x,
                               r.y + r.height};
  const Affine2D transform = toPx * spriteToLocal;

  std::shared_ptr<const Image> source = page;
  const void* sourceKey = sprite->texture.get();
  unsigned sourceVersion = 0;
  RectI region = src;
  if (shader) {
    if (auto fm = shaderPixelFilter(*material)) {
      FilterCache& fc = filterCache_;
      if (fc.texture != sprite->texture.get() || !(fc.rect == sprite->rect) ||
          !(fc.matrix == *fm) || !fc.pixels) {
        const RectI sr = sprite->rect;
        const int x0 = std::max(0, sr.x), y0 = std::max(0, sr.y);
        const int x1 = std::min(page->width, sr.x + sr.w);
        const int y1 = std::min(page->height, sr.y + sr.h);
        auto copy = std::make_shared<Image>(sr.w, sr.h);
        for (int y = y0; y < y1; ++y)
          std::copy_n(page->pixel(x0, y), static_cast<std::size_t>(std::max(0, x1 - x0)) * 4,
                      copy->pixel(x0 - sr.x, y - sr.y));
        applyColorMatrix(*copy, {0, 0, sr.w, sr.h}, *fm);
        fc = {sprite->texture.get(), sr, *fm, std::move(copy), fc.version + 1};
      }
      source = fc.pixels;
      sourceKey = &fc;
      sourceVersion = fc.version;
      region = {src.x - sprite->rect.x, src.y - sprite->rect.y, src.w, src.h};
    }
  }
  const bool axisAligned = transform.b == 0 && transform.c == 0;
  if (axisAligned && (std::abs(transform.a) > 1.0001 || std::abs(transform.d) > 1.0001)) {
    PadCache& pc = padCache_;
    if (pc.source != sourceKey || pc.version != sourceVersion || !(pc.rect == region) ||
        !pc.pixels) {
      pc = {sourceKey, sourceVersion, region,
            std::make_shared<const Image>(paddedCopy(*source, region))};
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
    return;
  }
  target.drawImage(std::move(source), region, transform, tint);
}

}  // namespace engine

#include "engine/render/line_renderer.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/render/raster.h"
#include "engine/render/scene_renderer.h"

namespace engine {

void LineRenderer::draw(RenderTarget& target) const {
  SceneObject* o = object();
  const std::size_t count = points->size();
  if (!o || count < 2 || target.clipEmpty()) return;
  std::vector<Vec2> pts;
  for (const Vec3& p : points.get()) pts.push_back(p.xy());
  if (loop) pts.push_back(pts.front());
  double total = 0;
  for (std::size_t i = 1; i < pts.size(); ++i) total += Vec2::distance(pts[i - 1], pts[i]);
  if (!(total > 0) || !std::isfinite(total)) return;

  const float group = groupAlpha();
  const Affine2D toPx = useWorldSpace ? target.worldToPixels() : target.objectToPixels(*o);
  const double scale = std::sqrt(std::abs(toPx.a * toPx.d - toPx.b * toPx.c));
  double along = 0;
  for (std::size_t i = 1; i < pts.size(); ++i) {
    const Vec2 p0 = pts[i - 1], p1 = pts[i];
    const double len = Vec2::distance(p0, p1);
    const float t = static_cast<float>((along + len / 2) / total);
    along += len;
    if (!(len > 0)) continue;
    const double w = lerpf(startWidth, endWidth, t);
    if (!(w > 0)) continue;
    const Color lc = Color::lerp(startColor, endColor, t);
    const float a = clamp01(lc.a * color->a) * group;
    if (a <= 0) continue;
    const Color tint{clamp01(lc.r * color->r) * a, clamp01(lc.g * color->g) * a,
                     clamp01(lc.b * color->b) * a, a};
    // A white picture of about the segment's pixel size, so its edges fade over ~1 px.
    // Sizes are clamped as floating point first: a segment of 3e9 units is no int.
    const int sw = clampedPixelCount(len * scale);
    const int sh = clampedPixelCount(w * scale);
    ensureWhite(scratch_, sw, sh);
    const double ux = (p1.x - p0.x) / len, uy = (p1.y - p0.y) / len;
    const double nx = -uy, ny = ux;  // left normal; the picture's top edge lies on it
    const Affine2D toLocal{ux * len / sw, uy * len / sw,     -nx * w / sh,
                           -ny * w / sh,  p0.x + nx * w / 2, p0.y + ny * w / 2};
    target.drawImage(scratch_, {0, 0, sw, sh}, toPx * toLocal, tint);
  }
}

}  // namespace engine

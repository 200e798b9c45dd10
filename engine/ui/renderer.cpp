/*
 * Draws the scene's root canvases into an RGBA image. Canvases are put in drawing order, each is
 * laid out to the target's size, and then its object tree is walked parent first, with every
 * rectangle mask narrowing a clip stack for the children below it. World positions have y pointing
 * up and are flipped into image rows at the last step. Overlay boxes are painted over the finished
 * canvases. A single canvas can also be drawn offscreen, after which its own layout state is put
 * back.
 */
#include "engine/ui/renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/text.h"
#if __has_include("engine/bridge/overlay.h")
#include "engine/bridge/overlay.h"
// Without the bridge header the overlay pass is compiled out and the canvases still draw.
#define ENGINE_UI_HAS_OVERLAYS 1
#endif

namespace engine {

namespace {

// Removes float noise from matrix entries: 0.99996 becomes exactly 1, while 12.5 stays as it is.
double snap(double v) {
  const double r = std::round(v);
  return std::abs(v - r) < 1e-4 ? r : v;
}

// Rectangles that do not meet give a zero width or height, never a negative one: spans 0..10 and
// 20..30 give x 20, width 0.
RectI intersect(const RectI& a, const RectI& b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

// ---- RenderTarget

Affine2D RenderTarget::worldToPixels() const {
  // World y = 0 is the bottom edge of the image (row coordinate = height) and y = height is the
  // top edge (0).
  return {1, 0, 0, -1, 0, static_cast<double>(image.height)};
}

// Keeps only the x and y parts of the world matrix, column by column, so depth is dropped. The
// object's transform applies first, then the flip.
Affine2D RenderTarget::objectToPixels(const SceneObject& o) const {
  const Mat4 m = o.worldMatrix();
  Affine2D local{snap(m.m[0][0]), snap(m.m[1][0]), snap(m.m[0][1]),
                 snap(m.m[1][1]), snap(m.m[0][3]), snap(m.m[1][3])};
  return worldToPixels() * local;
}

RectI RenderTarget::clip() const {
  RectI whole{0, 0, image.width, image.height};
  return clips_.empty() ? whole : clips_.back();
}

// Intersecting with the current clip means a nested mask can shrink the visible area but never
// widen it. Each push needs one matching pop.
void RenderTarget::pushClip(const RectI& r) { clips_.push_back(intersect(clip(), r)); }

void RenderTarget::popClip() {
  if (!clips_.empty()) clips_.pop_back();
}

// Takes the axis-aligned box around the four transformed corners, so a rotated object yields its
// enclosing box, not its exact shape.
RectI pixelBounds(const RenderTarget& target, const SceneObject& o) {
  const LocalRect r = o.rect();
  const Affine2D m = target.objectToPixels(o);
  double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  for (double x : {static_cast<double>(r.x), static_cast<double>(r.x + r.width)})
    for (double y : {static_cast<double>(r.y), static_cast<double>(r.y + r.height)}) {
      double px, py;
      m.apply(x, y, &px, &py);
      minX = std::min(minX, px), maxX = std::max(maxX, px);
      minY = std::min(minY, py), maxY = std::max(maxY, py);
    }
  // If every corner is NaN, min and max keep their infinite start values, so this test catches
  // that case as well as infinite corners.
  if (!std::isfinite(minX) || !std::isfinite(minY) || !std::isfinite(maxX) || !std::isfinite(maxY))
    return {};
  // Pixels whose centres lie inside the bounds.
  const auto lo = [](double v) {
    // Edges at 10.3 and 20.6 give 10 and 21, that is pixels 10 to 20. The clamp keeps the cast
    // within int range, and even the widest difference, 2e9, still fits.
    return static_cast<int>(std::clamp(std::ceil(v - 0.5), -1e9, 1e9));
  };
  const int x0 = lo(minX), y0 = lo(minY), x1 = lo(maxX), y1 = lo(maxY);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// ---- drawing

namespace {

// An object's own graphics come before its children, so children appear on top. An inactive object
// hides its whole subtree.
void drawObject(const SceneObject& o, RenderTarget& target) {
  if (!o.activeSelf()) return;
  for (auto& c : o.components()) {
    auto* g = dynamic_cast<const Graphic*>(c.get());
    if (g && g->enabled() && g->object() == &o) g->draw(target);
  }
  bool masked = false;
  for (auto* m : o.getComponents<RectMask>())
    if (m->enabled()) masked = true;
  // Pushed after the object's own graphics, so the mask cuts only the children. Several masks on
  // one object still push one clip, matching the single pop below.
  if (masked) target.pushClip(pixelBounds(target, o));
  if (!masked || !target.clipEmpty())
    for (int i = 0; i < o.childCount(); ++i)
      if (SceneObject* ch = o.child(i)) drawObject(*ch, target);
  if (masked) target.popClip();
}

// Rank of the fixed canvas block; -1 for other canvases.
int fixedRank(const std::string& name) {
  static const std::array<const char*, 3> kOrder{"ModelCanvas", "ChoseCanvas", "UICanvas"};
  for (int i = 0; i < 3; ++i)
    if (name == kOrder[i]) return i;
  return -1;
}

// Sorts into three groups: negative sorting orders, then the fixed block, then the rest. A canvas
// at -5 is drawn before UICanvas, and one at 0 after it. The fixed canvases' own sortingOrder is
// ignored, and ties follow root order. Only canvases directly on root objects are collected.
std::vector<Canvas*> canvasesInOrder(Scene& scene) {
  struct Entry {
    Canvas* canvas;
    int group, order, rank, index;
  };
  std::vector<Entry> list;
  int index = 0;
  for (SceneObject* r : scene.roots()) {
    ++index;
    if (!r) continue;
    Canvas* c = r->getComponent<Canvas>();
    if (!c) continue;
    const int rank = fixedRank(r->name());
    if (rank >= 0)
      list.push_back({c, 0, 0, rank, index});
    else
      list.push_back({c, c->sortingOrder < 0 ? -1 : 1, c->sortingOrder, 0, index});
  }
  std::stable_sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) {
    if (a.group != b.group) return a.group < b.group;
    if (a.order != b.order) return a.order < b.order;
    if (a.rank != b.rank) return a.rank < b.rank;
    return a.index < b.index;
  });
  std::vector<Canvas*> out;
  for (auto& e : list) out.push_back(e.canvas);
  return out;
}

#ifdef ENGINE_UI_HAS_OVERLAYS
void drawOverlays(Image& out) {
  for (const auto& ov : bridge::overlaySnapshot()) {
    if (!ov.visible) continue;
    const bridge::PixelRect pr = bridge::resolveOverlayRect(ov.rect, out.width, out.height);
    if (pr.w <= 0 || pr.h <= 0) continue;
    const float a = ov.fill.a / 255.0f;
    // The colour channels are multiplied by alpha first: a red of 255 at alpha 128 is passed as
    // about 0.5.
    fillRect(out, {pr.x, pr.y, pr.w, pr.h},
             {ov.fill.r / 255.0f * a, ov.fill.g / 255.0f * a, ov.fill.b / 255.0f * a, a});
    if (ov.label.empty()) continue;
    FontPtr font = Font::system();
    TextSettings s;
    s.width = static_cast<float>(pr.w);
    s.height = static_cast<float>(pr.h);
    // A third of the box height within limits: 90 pixels give size 30, 300 give 64.
    s.fontSize = std::clamp(pr.h / 3, 8, 64);
    s.horizontalAlign = HorizontalAlign::Center;
    s.verticalAlign = VerticalAlign::Middle;
    TextLayout layout = layoutText(*font, ov.label, s);
    // White on dark fills, black on light ones.
    const float luma = (0.299f * ov.fill.r + 0.587f * ov.fill.g + 0.114f * ov.fill.b) / 255.0f;
    drawText(out, *font, layout, Affine2D::translation(pr.x, pr.y),
             luma < 0.5f ? Color::white() : Color::black());
  }
}
#endif

}  // namespace

void layoutCanvases(Scene& scene) {
  for (SceneObject* r : scene.roots())
    if (r)
      if (Canvas* c = r->getComponent<Canvas>())
        c->layout(scene.screenWidth(), scene.screenHeight());
}

// Does no layout, so the caller must have laid the canvas out for this target. The hierarchy check
// is needed here because drawObject looks only at each object's own active flag.
void renderCanvas(const Canvas& canvas, RenderTarget& target) {
  if (!canvas.object() || !canvas.enabled() || !canvas.object()->activeInHierarchy()) return;
  drawObject(*canvas.object(), target);
}

void renderScene(Scene& scene, Image& out) {
  if (out.empty()) out = Image(scene.screenWidth(), scene.screenHeight());
  if (out.empty()) return;
  // Makes the buffer match width x height x 4 bytes before anything is drawn into it.
  if (out.rgba.size() != static_cast<std::size_t>(out.width) * out.height * 4)
    out.rgba.assign(static_cast<std::size_t>(out.width) * out.height * 4, 0);
  // The pixels are moved out of the caller's image and come back only at the end, so an early
  // return in between would lose them.
  RenderTarget target(std::move(out));
  clear(target.image, Color::black());
  for (Canvas* c : canvasesInOrder(scene)) {
    // Uses the target's size, which may differ from the screen's, and leaves the canvas laid out
    // that way.
    c->layout(target.width(), target.height());
    renderCanvas(*c, target);
  }
#ifdef ENGINE_UI_HAS_OVERLAYS
  drawOverlays(target.image);
#endif
  out = std::move(target.image);
}

Image renderCanvasOffscreen(Canvas* canvas, int w, int h) {
  if (w <= 0 || h <= 0) {
    logError("renderCanvasOffscreen: bad size " + std::to_string(w) + " x " + std::to_string(h));
    return {};
  }
  RenderTarget target(w, h);
  if (!canvas || !canvas->object()) return std::move(target.image);
  SceneObject* o = canvas->object();
  // Keep the layout to restore it afterwards.
  const RectData saved = o->rectData();
  const float savedZ = o->localZ();
  const Vec3 savedScale = o->localScale();
  const Quat savedRotation = o->localRotation();
  const float savedFactor = canvas->scaleFactor();
  canvas->layout(w, h);
  renderCanvas(*canvas, target);
  o->rectData() = saved;
  o->setLocalScale(savedScale);
  o->setLocalRotation(savedRotation);
  // Runs after rectData is back, so x and y are read from the restored state and only z is
  // replaced.
  o->setLocalPosition({o->localPosition().x, o->localPosition().y, savedZ});
  canvas->setScaleFactor(savedFactor);
  // The image is a member of a local, so without the explicit move it would be copied.
  return std::move(target.image);
}

}  // namespace engine

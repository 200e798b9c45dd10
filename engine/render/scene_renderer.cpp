/*
 * Draws canvases and overlays into an RGBA image by recording the operations first and then
 * replaying them in bands of rows on a thread pool. RenderTarget's drawing methods turn a request
 * into a DrawCommand holding its clip and row range and hand it to submit(), which appends it to
 * the active recording or, with none active, draws at once. renderScene opens the outermost
 * recording, clears, lays out and walks the canvases, adds the overlays and calls finish(), where
 * the recorded commands reach the pixels. The clip stack is read while recording, so a command
 * carries its own clip to the threads.
 */
#include "engine/render/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/bridge/overlay.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/text.h"
#include "engine/render/worker_pool.h"

namespace engine {

namespace {

// Removes float noise from matrix entries: 0.99996 becomes 1, while 0.9998 stays. Without it,
// exact tests such as Affine2D::isTranslation() would fail on nearly whole values, and drawing
// would sample instead of copying pixels.
double snap(double v) {
  const double r = std::round(v);
  return std::abs(v - r) < 1e-4 ? r : v;
}

// Disjoint inputs give a zero size, never a negative one: spans 0..10 and 20..25 yield x = 20, w =
// 0.
RectI intersect(const RectI& a, const RectI& b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

// ---- RenderTarget

Affine2D RenderTarget::worldToPixels() const {
  // World y points up and row 0 is at the top, so y is mirrored: in an image 100 pixels high,
  // world y = 30 lands at 70.
  return {1, 0, 0, -1, 0, static_cast<double>(image.height)};
}

Affine2D RenderTarget::objectToPixels(const SceneObject& o) const {
  // Keeps the x and y rows of the 4 x 4 matrix, with the translation from column 3; z plays no
  // part in where an object lands.
  const Mat4 m = o.worldMatrix();
  Affine2D local{snap(m.m[0][0]), snap(m.m[1][0]), snap(m.m[0][1]),
                 snap(m.m[1][1]), snap(m.m[0][3]), snap(m.m[1][3])};
  return worldToPixels() * local;
}

// The top entry alone is enough, because pushClip() has already intersected it with the entries
// below.
RectI RenderTarget::clip() const {
  RectI whole{0, 0, image.width, image.height};
  return clips_.empty() ? whole : clips_.back();
}

void RenderTarget::pushClip(const RectI& r) { clips_.push_back(intersect(clip(), r)); }

void RenderTarget::popClip() {
  if (!clips_.empty()) clips_.pop_back();
}

// ---- recorded drawing

namespace {

// `masks` runs parallel to `layout.glyphs`, one pointer per placed glyph in the same order.
struct TextJob {
  FontPtr font;  // keeps the masks alive
  TextLayout layout;
  std::vector<const GlyphBitmap*> masks;
};

}  // namespace

// One operation with all it needs to run later on another thread. The shared pointers keep the
// source image and text alive until replay, even if the caller has released them.
struct DrawCommand {
  enum class Kind : std::uint8_t { Clear, Picture, Fill, Glyphs };
  Kind kind = Kind::Fill;
  Filter filter = Filter::Bilinear;
  RectI clip;                // the target's clip when recorded, inside the image
  int rowLo = 0, rowHi = 0;  // the rows it may touch: [rowLo, rowHi)
  std::shared_ptr<const Image> source;
  RectI rect;  // Picture: the source rectangle; Fill: the filled one
  Affine2D transform;
  Color color;
  std::uint32_t clearPixel = 0;
  std::shared_ptr<const TextJob> text;
};

struct DrawList {
  std::vector<DrawCommand> commands;
};

namespace {

RectI imageRect(const Image& img) { return {0, 0, img.width, img.height}; }

// Draws one recorded operation limited to `clip` (a part of the command's own clip).
void execute(const DrawCommand& c, Image& img, const RectI& clip) {
  if (clip.w <= 0 || clip.h <= 0) return;
  switch (c.kind) {
    case DrawCommand::Kind::Clear:
      for (int y = clip.y; y < clip.y + clip.h; ++y) {
        std::uint8_t* d = img.pixel(clip.x, y);
        for (int x = 0; x < clip.w; ++x) std::memcpy(d + 4 * x, &c.clearPixel, 4);
      }
      break;
    case DrawCommand::Kind::Picture:
      if (c.source) drawImage(img, *c.source, c.rect, c.transform, c.color, clip, c.filter);
      break;
    case DrawCommand::Kind::Fill:
      fillRect(img, c.rect, c.color, clip);
      break;
    case DrawCommand::Kind::Glyphs:
      if (c.text) drawText(img, c.text->masks, c.text->layout, c.transform, c.color, clip);
      break;
  }
}

bool validTarget(const Image& img) {
  // The product is formed in size_t because it can exceed int: 40000 x 40000 x 4 is 6.4 billion.
  return !img.empty() && img.rgba.size() == static_cast<std::size_t>(img.width) *
                                                static_cast<std::size_t>(img.height) * 4;
}

// Bands are at least this many rows, and there are a few per thread so that threads
// that finish early take more.
constexpr int kMinBandRows = 16;
constexpr int kBandsPerThread = 4;

// Draws the list in order, in horizontal bands on the render threads.
void replay(const DrawList& list, Image& img) {
  if (list.commands.empty() || !validTarget(img)) return;
  WorkerPool& pool = WorkerPool::shared();
  const int threads = pool.threadCount();
  // With 8 threads and 1080 rows this gives min(32, 67) = 32 bands. An image under 16 rows divides
  // to 0, which the clamp raises to 1.
  const int bands = threads <= 1
                        ? 1
                        : std::clamp(std::min(threads * kBandsPerThread, img.height / kMinBandRows),
                                     1, img.height);
  // Rounded up so the bands reach the last row: 1080 / 32 gives 34, whereas 33 would leave the
  // bottom 24 rows undrawn.
  const int rows = (img.height + bands - 1) / bands;
  // Bands write disjoint rows, so they need no locking among themselves. Each band runs the
  // commands in recorded order, which keeps overlapping source-over drawing the same as in a
  // single pass.
  pool.parallelFor(bands, [&](int b) {
    const int y0 = b * rows, y1 = std::min(img.height, y0 + rows);
    // Rounding up can use up the rows early: 513 rows in 32 bands of 17 leave the last band
    // starting at 527.
    if (y1 <= y0) return;
    for (const DrawCommand& c : list.commands) {
      // The row range only decides whether a band skips the command; the drawing below is limited
      // by the clip. A range that is too narrow would therefore drop whole strips of the picture.
      if (c.rowHi <= y0 || c.rowLo >= y1) continue;
      const int top = std::max(c.clip.y, y0), bottom = std::min(c.clip.y + c.clip.h, y1);
      execute(c, img, {c.clip.x, top, c.clip.w, bottom - top});
    }
  });
}

}  // namespace

// Records into a draw list for the duration of one renderScene/renderCanvas call and
// draws the list at the end; a nested call adds to the outer call's list.
struct RenderRecording {
  // The first recording on a target becomes the owner. One opened by renderCanvas inside
  // renderScene finds recording_ set, so its commands go to the outer list and its finish() does
  // nothing.
  explicit RenderRecording(RenderTarget& t) : target(t) {
    if (!target.recording_) {
      target.recording_ = &list;
      owner = true;
    }
  }
  // Matters when the scope is left before finish(): the target would otherwise keep a pointer to a
  // destroyed list. The recorded commands are then dropped undrawn.
  ~RenderRecording() {
    if (owner) target.recording_ = nullptr;
  }
  RenderRecording(const RenderRecording&) = delete;
  RenderRecording& operator=(const RenderRecording&) = delete;
  // Draws what was recorded (only the outermost recording draws).
  void finish() {
    if (!owner) return;
    target.recording_ = nullptr;
    owner = false;
    replay(list, target.image);
  }

  RenderTarget& target;
  DrawList list;
  bool owner = false;
};

namespace {

// Queues `c` (clip and rows set by the caller) or draws it at once.
void submit(RenderTarget& target, DrawList* recording, DrawCommand&& c) {
  if (c.clip.w <= 0 || c.clip.h <= 0) return;
  c.rowLo = std::max(c.rowLo, c.clip.y);
  c.rowHi = std::min(c.rowHi, c.clip.y + c.clip.h);
  if (c.rowHi <= c.rowLo) return;
  // When recording, the buffer size is checked once in replay(); the immediate path has to check
  // it here before writing.
  if (recording)
    recording->commands.push_back(std::move(c));
  else if (validTarget(target.image))
    execute(c, target.image, c.clip);
}

// The clip inside the image.
RectI imageClip(const RenderTarget& t) { return intersect(t.clip(), imageRect(t.image)); }

}  // namespace

void RenderTarget::drawImage(std::shared_ptr<const Image> src, const RectI& srcRect,
                             const Affine2D& transform, const Color& tint, Filter filter) {
  if (!src || src->empty()) return;
  DrawCommand c;
  c.kind = DrawCommand::Kind::Picture;
  c.filter = filter;
  c.clip = imageClip(*this);
  c.rowLo = c.clip.y;
  c.rowHi = c.clip.y + c.clip.h;
  // The rows the transformed rectangle covers, one wider for the filter.
  Bounds2D box;
  // A rectangle 10 high moved to y = 20.5 covers 20.5..30.5 and gets rows 18 to 33. Clamping to
  // 1e9 keeps the conversion to int defined, and a box that is not finite leaves the full clip
  // range.
  box.addRect(transform, 0, 0, srcRect.w, srcRect.h);
  if (std::isfinite(box.minY) && std::isfinite(box.maxY)) {
    c.rowLo = std::max(c.rowLo, static_cast<int>(std::clamp(std::floor(box.minY) - 2, -1e9, 1e9)));
    c.rowHi = std::min(c.rowHi, static_cast<int>(std::clamp(std::ceil(box.maxY) + 2, -1e9, 1e9)));
  }
  c.source = std::move(src);
  c.rect = srcRect;
  c.transform = transform;
  c.color = tint;
  submit(*this, recording_, std::move(c));
}

void RenderTarget::fillRect(const RectI& rect, const Color& color) {
  DrawCommand c;
  c.kind = DrawCommand::Kind::Fill;
  c.clip = imageClip(*this);
  const RectI area = intersect(c.clip, rect);
  if (rect.w <= 0 || rect.h <= 0 || area.w <= 0 || area.h <= 0) return;
  c.rowLo = area.y;
  c.rowHi = area.y + area.h;
  c.rect = rect;
  c.color = color;
  submit(*this, recording_, std::move(c));
}

void RenderTarget::drawText(const FontPtr& font, TextLayout layout, const Affine2D& toImage,
                            Color color) {
  if (!font || layout.glyphs.empty()) return;
  auto job = std::make_shared<TextJob>();
  job->font = font;
  // Masks are looked up now, on the recording thread, so the bands only read finished pointers.
  // The loop reads `layout`, so the move into the job must follow it.
  job->masks.reserve(layout.glyphs.size());
  for (const PlacedGlyph& g : layout.glyphs)
    job->masks.push_back(&font->glyph(g.character, layout.fontSize));
  job->layout = std::move(layout);
  DrawCommand c;
  c.kind = DrawCommand::Kind::Glyphs;
  c.clip = imageClip(*this);
  // No bounds are computed for text, so every band that meets the clip runs this command.
  c.rowLo = c.clip.y;
  c.rowHi = c.clip.y + c.clip.h;
  c.transform = toImage;
  c.color = color;
  c.text = std::move(job);
  submit(*this, recording_, std::move(c));
}

void RenderTarget::clear(const Color& color) {
  DrawCommand c;
  c.kind = DrawCommand::Kind::Clear;
  c.clip = imageClip(*this);
  c.rowLo = c.clip.y;
  c.rowHi = c.clip.y + c.clip.h;
  Image one(1, 1);  // the pixel engine::clear writes for this colour
  // The qualified name is needed because plain `clear` would find this member. Converting through
  // one pixel gives the same rounding as the direct function.
  engine::clear(one, color);
  std::memcpy(&c.clearPixel, one.rgba.data(), 4);
  submit(*this, recording_, std::move(c));
}

// The pool is shared, so this affects every target. With one thread, replay() uses a single band.
void setRenderThreads(int n) { WorkerPool::shared().setThreadCount(n); }

int renderThreads() { return WorkerPool::shared().threadCount(); }

// For a rotated object this is the box around it, not its outline. Bounds of 10.2..20.7 give
// pixels 10 to 20, whose centres run from 10.5 to 20.5. A centre exactly on the far edge is left
// out, so rectangles sharing an edge neither overlap nor leave a gap.
RectI pixelBounds(const RenderTarget& target, const SceneObject& o) {
  const LocalRect r = o.rect();
  const Affine2D m = target.objectToPixels(o);
  Bounds2D box;
  box.addRect(m, r.x, r.y, r.x + r.width, r.y + r.height);
  if (!box.finite()) return {};
  // Pixels whose centres lie inside the bounds.
  const auto lo = [](double v) {
    return static_cast<int>(std::clamp(std::ceil(v - 0.5), -1e9, 1e9));
  };
  const int x0 = lo(box.minX), y0 = lo(box.minY), x1 = lo(box.maxX), y1 = lo(box.maxY);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// ---- drawing

namespace {

// Draws an object's own graphics before its children, so children appear on top. An inactive
// object hides its whole subtree.
void drawObject(const SceneObject& o, RenderTarget& target) {
  if (!o.activeSelf()) return;
  for (auto& c : o.components()) {
    auto* g = dynamic_cast<const Graphic*>(c.get());
    if (g && g->enabled() && g->object() == &o) g->draw(target);
  }
  bool masked = false;
  for (auto* m : o.getComponents<RectMask>())
    if (m->enabled()) masked = true;
  // Pushed after the object's own graphics, so a mask clips only the descendants. Several enabled
  // masks still push one clip, matched by the single pop below, which must run even when the
  // children are skipped.
  if (masked) target.pushClip(pixelBounds(target, o));
  if (!masked || !target.clipEmpty())
    for (int i = 0; i < o.childCount(); ++i)
      if (SceneObject* ch = o.child(i)) drawObject(*ch, target);
  if (masked) target.popClip();
}

void drawOverlays(RenderTarget& target) {
  const Image& out = target.image;
  for (const auto& ov : bridge::overlaySnapshot()) {
    if (!ov.visible) continue;
    const bridge::PixelRect pr = bridge::resolveOverlayRect(ov.rect, out.width, out.height);
    if (pr.w <= 0 || pr.h <= 0) continue;
    // Fills are premultiplied: red 200 with alpha 128 becomes 0.784 * 0.502, about 0.394.
    const float a = ov.fill.a / 255.0f;
    target.fillRect({pr.x, pr.y, pr.w, pr.h},
                    {ov.fill.r / 255.0f * a, ov.fill.g / 255.0f * a, ov.fill.b / 255.0f * a, a});
    if (ov.label.empty()) continue;
    FontPtr font = Font::system();
    TextSettings s;
    s.width = static_cast<float>(pr.w);
    s.height = static_cast<float>(pr.h);
    // A third of the box height within limits: 60 gives 20, 12 gives 8 and 300 gives 64.
    s.fontSize = std::clamp(pr.h / 3, 8, 64);
    s.horizontalAlign = HorizontalAlign::Center;
    s.verticalAlign = VerticalAlign::Middle;
    TextLayout layout = layoutText(*font, ov.label, s);
    // White on dark fills, black on light ones.
    const float luma = (0.299f * ov.fill.r + 0.587f * ov.fill.g + 0.114f * ov.fill.b) / 255.0f;
    target.drawText(font, std::move(layout), Affine2D::translation(pr.x, pr.y),
                    luma < 0.5f ? Color::white() : Color::black());
  }
}

}  // namespace

std::vector<Canvas*> canvasesInDrawingOrder(const Scene& scene) {
  struct Entry {
    Canvas* canvas;
    int order;
    std::size_t index;
  };
  std::vector<Entry> list;
  const auto roots = scene.roots();
  for (std::size_t i = 0; i < roots.size(); ++i)
    if (roots[i])
      if (Canvas* c = roots[i]->getComponent<Canvas>()) list.push_back({c, c->sortingOrder, i});
  // Later canvases cover earlier ones. std::sort is not stable, so equal orders are settled by
  // root index: orders 5, 0, 0 draw as roots 1, 2, 0.
  std::sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) {
    return a.order != b.order ? a.order < b.order : a.index < b.index;
  });
  std::vector<Canvas*> out;
  out.reserve(list.size());
  for (const Entry& e : list) out.push_back(e.canvas);
  return out;
}

void layoutCanvases(Scene& scene) {
  for (SceneObject* r : scene.roots())
    if (r)
      if (Canvas* c = r->getComponent<Canvas>())
        c->layout(scene.screenWidth(), scene.screenHeight());
}

// Draws with the layout as it stands, so callers lay the canvas out first.
void renderCanvas(const Canvas& canvas, RenderTarget& target) {
  if (!canvas.object() || !canvas.enabled() || !canvas.object()->activeInHierarchy()) return;
  RenderRecording recording(target);
  drawObject(*canvas.object(), target);
  recording.finish();
}

void renderScene(Scene& scene, Image& out) {
  if (out.empty()) out = Image(scene.screenWidth(), scene.screenHeight());
  if (out.empty()) return;
  // A buffer that does not match the dimensions is replaced by zeros; otherwise replay() would
  // refuse to draw.
  if (out.rgba.size() != static_cast<std::size_t>(out.width) * out.height * 4)
    out.rgba.assign(static_cast<std::size_t>(out.width) * out.height * 4, 0);
  RenderTarget target(std::move(out));
  {
    RenderRecording recording(target);
    target.clear(Color::black());
    for (Canvas* c : canvasesInDrawingOrder(scene)) {
      // Uses the size of the output image, which can differ from the scene's screen size.
      c->layout(target.width(), target.height());
      renderCanvas(*c, target);
    }
    drawOverlays(target);
    recording.finish();
  }
  // The pixels were moved into the target, so they must be moved back, after finish() has drawn
  // them.
  out = std::move(target.image);
}

Image renderCanvasOffscreen(Canvas* canvas, int w, int h) {
  // A bad size returns an empty image, while a null canvas returns one of the requested size with
  // nothing drawn.
  if (w <= 0 || h <= 0) {
    logError("renderCanvasOffscreen: bad size " + std::to_string(w) + " x " + std::to_string(h));
    return {};
  }
  RenderTarget target(w, h);
  if (canvas) renderCanvasLaidOutFor(*canvas, target);
  return std::move(target.image);
}

void renderCanvasLaidOutFor(Canvas& canvas, RenderTarget& target) {
  SceneObject* o = canvas.object();
  if (!o) return;
  // Keep the layout to restore it afterwards.
  const RectData saved = o->rectData();
  const float savedZ = o->localZ();
  const Vec3 savedScale = o->localScale();
  const Quat savedRotation = o->localRotation();
  const float savedFactor = canvas.scaleFactor();
  canvas.layout(target.width(), target.height());
  renderCanvas(canvas, target);
  o->rectData() = saved;
  o->setLocalScale(savedScale);
  o->setLocalRotation(savedRotation);
  // Only z comes from the saved state; x and y are read back after the rect data has been
  // restored, so this call must stay below that line.
  o->setLocalPosition({o->localPosition().x, o->localPosition().y, savedZ});
  canvas.setScaleFactor(savedFactor);
}

}  // namespace engine

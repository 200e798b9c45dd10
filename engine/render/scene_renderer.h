#pragma once
// The software renderer of canvases.
//
// World space under a canvas is screen pixels with the origin at the bottom left,
// y up; a render target's image rows run top to bottom, so world (x, y) lands on
// image pixel (x, H - y). A 3D rotation projects orthographically onto the canvas
// plane: the x and y rows of an object's world matrix are its 2D affine transform.
//
// Drawing order (renderScene):
//   - canvases are the root objects with a Canvas component, drawn by sortingOrder
//     (lower first), ties in root order (canvasesInDrawingOrder; input hits them in
//     the reverse order);
//   - inside a canvas, objects draw depth first in child order (later over earlier),
//     an object's graphics in component order before its children; inactive objects
//     and disabled or removed graphics are skipped; a RectMask clips its descendants to its
//     rectangle (screen-aligned bounds);
//   - then the bridge overlays (engine/bridge/overlay.h), in their order, on top.
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/image.h"
#include "engine/core/math.h"
#include "engine/render/graphic.h"
#include "engine/render/raster.h"
#include "engine/render/text.h"

namespace engine {

class Scene;
class SceneObject;
struct DrawList;
struct RenderRecording;

// An image being drawn into: W x H premultiplied RGBA8 and a stack of clip rectangles.
//
// Graphics draw through the target's operations (drawImage, fillRect, drawText), which
// clip to clip(). Inside renderCanvas and renderScene the target records them instead
// of drawing: the whole list is then drawn in horizontal bands by the render threads
// (see setRenderThreads), each band clipped to its rows, so the pixels are the same as
// drawing one operation after the other. A recorded operation keeps its source pixels
// alive through the shared pointer; nothing of the scene is read while the bands draw.
class RenderTarget {
 public:
  RenderTarget(int w, int h) : image(w, h) {}
  explicit RenderTarget(Image img) : image(std::move(img)) {}
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  Image image;

  int width() const { return image.width; }
  int height() const { return image.height; }
  // World (screen pixels, y up) to image pixels (y down).
  Affine2D worldToPixels() const;
  // The image-pixel transform of an object's local space (its world matrix's x/y rows,
  // then worldToPixels). Coefficients within 1e-4 of a whole number are snapped to it,
  // so axis-aligned layouts copy pixels exactly.
  Affine2D objectToPixels(const SceneObject& o) const;

  // The current clip in image pixels: the intersection of the pushed rectangles,
  // or the whole image.
  RectI clip() const;
  // Pushes the intersection of `r` (image pixels) with the current clip.
  void pushClip(const RectI& r);
  void popClip();
  bool clipEmpty() const {
    RectI c = clip();
    return c.w <= 0 || c.h <= 0;
  }

  // engine::drawImage of `src` clipped to clip(). Null `src` draws nothing.
  void drawImage(std::shared_ptr<const Image> src, const RectI& srcRect, const Affine2D& transform,
                 const Color& tint = Color::white(), Filter filter = Filter::Bilinear);
  // engine::fillRect clipped to clip().
  void fillRect(const RectI& rect, const Color& color);
  // engine::drawText of a layout made with `font`, clipped to clip() (the glyph masks
  // are looked up now, on the calling thread).
  void drawText(const FontPtr& font, TextLayout layout, const Affine2D& toImage, Color color);
  // Sets every pixel inside clip() to `color` (no blending).
  void clear(const Color& color);

  // Whether operations are being recorded rather than drawn at once.
  bool recording() const { return recording_ != nullptr; }

 private:
  friend struct RenderRecording;
  std::vector<RectI> clips_;
  DrawList* recording_ = nullptr;
};

// The number of threads that draw the bands of a frame, the caller included: n <= 0
// is one per hardware thread (the default), 1 draws on the calling thread alone. The
// pixels do not depend on it.
void setRenderThreads(int n);
int renderThreads();

// The axis-aligned bounds, in image pixels, of an object's rectangle.
RectI pixelBounds(const RenderTarget& target, const SceneObject& o);

// Clips the descendants of its object to the object's rectangle (scroll viewports).
class RectMask : public Component {};

// The root canvases of the scene in drawing order, bottom first: by sortingOrder,
// ties in root order. Inactive canvases are listed too.
std::vector<Canvas*> canvasesInDrawingOrder(const Scene& scene);

// Lays every root canvas of the scene out for its screen size.
void layoutCanvases(Scene& scene);

// Draws every active canvas of the scene into `out`, then the overlays. `out` keeps its
// size (an empty image takes the scene's screen size); every canvas is laid out for
// that size first. The background is opaque black.
void renderScene(Scene& scene, Image& out);

// Draws one canvas's object tree into a target (no clearing, no layout).
void renderCanvas(const Canvas& canvas, RenderTarget& target);

// Lays the canvas out for a w x h target, draws it alone onto a transparent image and
// restores its layout. Inactive or missing canvas: a transparent image.
Image renderCanvasOffscreen(Canvas* canvas, int w, int h);

// Lays the canvas out for the target's size, draws it alone into the target (inside
// the target's clip, over the pixels it holds) and restores the canvas's layout.
void renderCanvasLaidOutFor(Canvas& canvas, RenderTarget& target);

}  // namespace engine

#pragma once
// The UI image: a sprite drawn into its object's rectangle.
//
// The class is UIImage because engine::Image is the pixel buffer; templates name it
// "Image". Template fields ("Image"):
//   color          colour, multiplies the sprite ([r, g, b, a] or "#RRGGBBAA")
//   raycastTarget  bool, whether input may hit it (default true)
//   material       {"$asset": "Materials/..."}: the image's own copy of a material
//   sprite         {"$asset": "atlas:name"} or a resource path; null draws a plain
//                  rectangle of `color`
//   preserveAspect bool: fit the sprite's aspect inside the rectangle, centred
//   type           "Simple" | "Filled"
//   fillMethod     "Horizontal" | "Vertical"
//   fillOrigin     0 | 1: horizontal Left | Right, vertical Bottom | Top
//   fillAmount     0..1, the part of the sprite shown from the origin (Filled)
//
// A material whose shader is registered (render/shader.h) can filter the sprite's
// pixels and multiply the colour by one of its colour properties.
#include <memory>
#include <optional>

#include "engine/core/image.h"
#include "engine/render/graphic.h"
#include "engine/render/raster.h"
#include "engine/render/sprite.h"

namespace engine {

class UIImage : public Graphic {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical };
  enum FillOrigin { kOriginLeft = 0, kOriginRight = 1, kOriginBottom = 0, kOriginTop = 1 };

  Tracked<SpritePtr> sprite{this};
  Tracked<bool> preserveAspect{this, false};
  Tracked<Type> type{this, Type::Simple};
  Tracked<FillMethod> fillMethod{this, FillMethod::Horizontal};
  Tracked<int> fillOrigin{this, 0};
  Tracked<float> fillAmount{this, 1.0f};

  // Sizes the rectangle to the sprite's pixels (divided by its pixels per unit).
  void setNativeSize();

  void draw(RenderTarget& target) const override;

 private:
  // The pixels a draw reads: the sprite's page, or the filtered copy of its pixels. The
  // key and version tell the padded copies of different pixels apart.
  struct Source {
    std::shared_ptr<const Image> pixels;
    const void* key = nullptr;
    unsigned version = 0;
    RectI region;  // the drawn pixels in `pixels`
  };
  // The drawn pixels `src` of the page through the material's pixel filter, from the
  // filter cache (rebuilt when the sprite or the filter changed).
  Source filteredSource(const Image& page, const RectI& src, const ColorMatrix& filter) const;
  // Draws an axis-aligned magnification of `source` from its padded copy (the pad
  // cache), clipped to the pixels whose centres lie inside the drawn rectangle.
  void drawMagnified(RenderTarget& target, const Source& source, const Affine2D& transform,
                     Color tint) const;

  // The filtered copy of the sprite's pixels for a material whose shader filters them.
  // Built on the drawing thread; a recorded frame holds its own reference to the
  // pixels, so rebuilding the cache never changes pixels a frame still draws.
  struct FilterCache {
    const Texture* texture = nullptr;
    RectI rect;
    ColorMatrix matrix;
    std::shared_ptr<const Image> pixels;
    unsigned version = 0;
  };
  // The drawn region with its edge pixels repeated once around it, for magnified
  // axis-aligned drawing: edges then stay sharp at the rectangle instead of fading
  // over a whole source pixel.
  struct PadCache {
    const void* source = nullptr;
    unsigned version = 0;
    RectI rect;
    std::shared_ptr<const Image> pixels;
  };
  mutable FilterCache filterCache_;
  mutable PadCache padCache_;
  // The white picture of rotated plain rectangles (render/white_scratch.h).
  mutable std::shared_ptr<const Image> whiteScratch_;
};

}  // namespace engine

#pragma once
// A sprite is a rectangle of a texture page. Pages are decoded lazily: a sprite
// from an atlas holds a loader that decodes the page on first use, so start-up
// decodes no picture that nobody shows.
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/image.h"

namespace engine {

// A texture page: premultiplied RGBA8 pixels, decoded on first use.
class Texture {
 public:
  // An already decoded page (premultiplied).
  explicit Texture(Image premultiplied) : image_(std::move(premultiplied)), loaded_(true) {}
  // A page decoded by `loader` on first use; the loader returns a premultiplied image
  // or an empty one on failure (logged by the loader).
  explicit Texture(std::function<Image()> loader) : loader_(std::move(loader)) {}

  const Image& image() const {
    std::call_once(once_, [this] {
      if (!loaded_ && loader_) image_ = loader_();
      loaded_ = true;
      loader_ = nullptr;
    });
    return image_;
  }
  bool decoded() const { return loaded_; }
  int width() const { return image().width; }
  int height() const { return image().height; }

 private:
  mutable Image image_;
  mutable std::function<Image()> loader_;
  mutable bool loaded_ = false;
  mutable std::once_flag once_;
};

struct RectI {
  int x = 0, y = 0, w = 0, h = 0;  // pixels, y from the top of the page
  bool operator==(const RectI&) const = default;
};

class Sprite {
 public:
  std::string name;
  std::shared_ptr<Texture> texture;
  RectI rect;                  // the sprite's pixels on the page
  float pivotX = 0.5f;         // pivot, 0..1 from the left
  float pivotY = 0.5f;         // pivot, 0..1 from the bottom
  float pixelsPerUnit = 1.0f;  // canvas units per pixel are 1 / pixelsPerUnit
  // A trimmed sprite: the picture it stands for is fullW x fullH pixels, of which
  // only `rect` is stored, at (trimX, trimY) from the picture's top-left corner.
  // An image draws the whole picture's quad; the trimmed-away border is clear.
  // Zero full size means untrimmed (the picture is the rect).
  int fullW = 0, fullH = 0;
  int trimX = 0, trimY = 0;
  int pictureWidth() const { return fullW > 0 ? fullW : rect.w; }
  int pictureHeight() const { return fullH > 0 ? fullH : rect.h; }

  int width() const { return rect.w; }
  int height() const { return rect.h; }

  static std::shared_ptr<Sprite> fromImage(std::string name, Image premultiplied) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->rect = {0, 0, premultiplied.width, premultiplied.height};
    s->texture = std::make_shared<Texture>(std::move(premultiplied));
    return s;
  }
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace engine

#pragma once
// Sprite atlases: named sprites over PNG pages, stored as one bundle asset of type
// SpriteAtlas. The pages live inside the atlas payload:
//   index size u32 (little-endian) | index (JSON, UTF-8) | page PNG files, back to back
// The index:
//   { "version": 1,
//     "pages": [ { "offset": 0, "size": 1234, "width": 512, "height": 256 }, ... ],
//     "sprites": { "name": { "page": 0, "rect": [x, y, w, h], "pivot": [px, py],
//                            "full": [fw, fh, tx, ty] }, ... } }
// Page offsets count from the first byte after the index. Rects are pixels on the page,
// y from the top; the pivot is 0..1 from the left and from the bottom. "full" is optional
// and marks a trimmed sprite: the picture it stands for is fw x fh pixels, of which only
// the rect is stored, at (tx, ty) from the picture's top-left corner (Sprite::fullW ...).
// Loading checks the index against the page sizes but decodes no page: each page is a
// Texture that decodes its PNG (to premultiplied alpha) when first drawn.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/image.h"
#include "engine/render/sprite.h"

namespace engine {

inline constexpr int kMaxAtlasPageSize = 4096;
inline constexpr int kMaxTrimmedPictureSize = 16384;

// Where a trimmed sprite's pixels sit in the whole picture. fullW 0: untrimmed.
struct AtlasTrim {
  int fullW = 0, fullH = 0;  // the whole picture
  int x = 0, y = 0;          // the stored pixels' top-left corner in it
  bool trimmed() const { return fullW > 0; }
  bool operator==(const AtlasTrim&) const = default;
};

struct TrimmedImage {
  Image image;
  AtlasTrim trim;
};

// The smallest rectangle of a straight-alpha picture that holds every pixel whose alpha
// is above 0, with its place in the picture. A wholly clear picture keeps one clear pixel
// at its top-left corner; an empty one stays empty (untrimmed).
TrimmedImage trimToContent(const Image& straight);

class SpriteAtlas {
 public:
  // Nothing (logged, naming `name`) when the payload or its index is malformed.
  static std::shared_ptr<SpriteAtlas> load(std::vector<std::uint8_t> payload,
                                           std::string_view name = {});

  const std::string& name() const { return name_; }
  // The sprite of that name (exact match), or null.
  SpritePtr getSprite(std::string_view spriteName) const;
  std::vector<std::string> spriteNames() const;
  std::size_t spriteCount() const { return sprites_.size(); }
  const std::vector<std::shared_ptr<Texture>>& pages() const { return pages_; }

 private:
  std::string name_;
  std::vector<std::shared_ptr<Texture>> pages_;
  std::map<std::string, SpritePtr, std::less<>> sprites_;
};

using SpriteAtlasPtr = std::shared_ptr<SpriteAtlas>;

// Packs named straight-alpha RGBA8 images into pages with simple shelf packing and
// produces an atlas payload. Output is deterministic for the same input.
class AtlasBuilder {
 public:
  // maxPageSize: page width and height limit (up to kMaxAtlasPageSize); padding: empty
  // pixels between sprites.
  explicit AtlasBuilder(int maxPageSize = 2048, int padding = 1);

  // False (logged) for an empty name, a duplicate, an empty image, one larger than a page,
  // or a trim whose whole picture does not hold the image. The pivot of a trimmed sprite
  // is a point of the whole picture.
  bool add(std::string name, Image straight, float pivotX = 0.5f, float pivotY = 0.5f,
           AtlasTrim trim = {});
  bool addTrimmed(std::string name, TrimmedImage trimmed, float pivotX = 0.5f,
                  float pivotY = 0.5f) {
    return add(std::move(name), std::move(trimmed.image), pivotX, pivotY, trimmed.trim);
  }
  std::size_t size() const { return images_.size(); }

  // The atlas payload, or nothing (logged) when a page cannot be encoded.
  std::optional<std::vector<std::uint8_t>> build() const;

 private:
  struct Entry {
    std::string name;
    Image image;
    float pivotX, pivotY;
    AtlasTrim trim;
  };
  int maxPageSize_;
  int padding_;
  std::vector<Entry> images_;
};

}  // namespace engine

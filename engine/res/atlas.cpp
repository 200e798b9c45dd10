/*
 * Reads and writes a sprite container made of a four-byte index length, a JSON index and PNG pages
 * laid end to end. SpriteAtlas::load checks the index against the payload and creates the sprites,
 * leaving the decoding of a page to the callback given to its Texture. AtlasBuilder gathers images
 * through add, and build packs them into pages and writes the layout that load reads.
 * trimToContent can crop a picture beforehand; its trim goes to add with the cropped image. Pages
 * are stored with straight alpha and premultiplied after decoding.
 */
#include "engine/res/atlas.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "engine/codec/json.h"
#include "engine/codec/png.h"
#include "engine/core/log.h"

namespace engine {
namespace {

constexpr int kAtlasVersion = 1;

// Assembles the value lowest byte first, whatever the byte order of the machine: bytes 16, 1, 0, 0
// give 16 + 256 = 272. The caller must have checked that four bytes are there.
std::uint32_t readU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// A non-negative integer member that fits `max`, else nothing.
std::optional<std::uint64_t> uintMember(const Json& obj, const char* key, std::uint64_t max) {
  const Json* v = jsonMember(obj, key);
  if (!v) return std::nullopt;
  if (v->is_number_unsigned()) {
    auto n = v->get<std::uint64_t>();
    if (n <= max) return n;
  } else if (v->is_number_integer()) {
    // A non-negative number may also be held as a signed value. The sign is tested before the
    // cast, as -1 would otherwise turn into a huge unsigned number.
    auto n = v->get<std::int64_t>();
    if (n >= 0 && static_cast<std::uint64_t>(n) <= max) return static_cast<std::uint64_t>(n);
  }
  return std::nullopt;
}

// Reads one coordinate or side of a page rectangle. A wrong type, a missing element and a value
// out of range all give nothing, so load can fetch four values and test them together.
std::optional<int> intAt(const Json& arr, std::size_t i) {
  if (!arr.is_array() || i >= arr.size() || !arr[i].is_number_integer()) return std::nullopt;
  auto n = arr[i].get<std::int64_t>();
  if (n < 0 || n > kMaxAtlasPageSize) return std::nullopt;
  return static_cast<int>(n);
}

// A whole picture's size or a trim offset.
std::optional<int> pictureIntAt(const Json& arr, std::size_t i) {
  if (!arr.is_array() || i >= arr.size() || !arr[i].is_number_integer()) return std::nullopt;
  auto n = arr[i].get<std::int64_t>();
  if (n < 0 || n > kMaxTrimmedPictureSize) return std::nullopt;
  return static_cast<int>(n);
}

// Where build put one image: `entry` indexes images_, `page` the page list, and x, y is the top
// left corner on that page.
struct Placement {
  std::size_t entry;
  int page, x, y;
};

}  // namespace

// ---- loading ----

std::shared_ptr<SpriteAtlas> SpriteAtlas::load(std::vector<std::uint8_t> payload,
                                               std::string_view name) {
  const std::string label = name.empty() ? std::string("sprite atlas") : std::string(name);
  auto refuse = [&](const std::string& why) -> std::shared_ptr<SpriteAtlas> {
    logError("sprite atlas refused: " + label + ": " + why);
    return nullptr;
  };
  if (payload.size() < 4) return refuse("payload too short");
  const std::uint32_t indexSize = readU32(payload.data());
  // The check above matters for this one: with fewer than four bytes the unsigned subtraction
  // would wrap and let through almost any index size. A payload of 100 bytes allows an index of at
  // most 96.
  if (indexSize > payload.size() - 4) return refuse("index size out of range");
  std::string perr;
  auto index = parseJson(
      std::string_view(reinterpret_cast<const char*>(payload.data() + 4), indexSize), &perr);
  if (!index || !index->is_object()) return refuse("index is not a JSON object");
  if (jsonGetInt(*index, "version", 0) != kAtlasVersion) return refuse("unsupported version");

  const std::size_t dataStart = 4 + static_cast<std::size_t>(indexSize);
  // Must be computed before the next statement moves the payload away; from there on the bytes are
  // reached through `shared`.
  const std::uint64_t dataSize = payload.size() - dataStart;
  auto shared = std::make_shared<const std::vector<std::uint8_t>>(std::move(payload));

  auto atlas = std::make_shared<SpriteAtlas>();
  atlas->name_ = std::string(name);
  struct PageInfo {
    int width, height;
  };
  std::vector<PageInfo> pageInfo;

  const Json* pages = jsonMember(*index, "pages");
  if (!pages || !pages->is_array()) return refuse("no page list");
  for (std::size_t i = 0; i < pages->size(); ++i) {
    const Json& p = (*pages)[i];
    auto offset = uintMember(p, "offset", dataSize);
    // The size is limited to what remains after the offset, which avoids a sum that could
    // overflow. With 1000 data bytes and an offset of 900, at most 100 are accepted.
    auto size = offset ? uintMember(p, "size", dataSize - *offset) : std::nullopt;
    auto w = uintMember(p, "width", kMaxAtlasPageSize);
    auto h = uintMember(p, "height", kMaxAtlasPageSize);
    if (!offset || !size || !w || !h || *w == 0 || *h == 0) {
      return refuse("page " + std::to_string(i) + " is malformed or out of range");
    }
    const int pw = static_cast<int>(*w), ph = static_cast<int>(*h);
    const std::size_t off = dataStart + static_cast<std::size_t>(*offset);
    const std::size_t len = static_cast<std::size_t>(*size);
    const std::string pageLabel = label + " page " + std::to_string(i);
    // The callback holds its own reference to the payload, so the compressed bytes stay alive as
    // long as the callback does, even if the atlas itself is released.
    atlas->pages_.push_back(std::make_shared<Texture>([shared, off, len, pw, ph, pageLabel] {
      std::string err;
      auto img = decodePng(std::span<const std::uint8_t>(shared->data() + off, len), &err);
      if (!img) {
        logError("sprite atlas: cannot decode " + pageLabel + ": " + err);
        return Image();
      }
      // Sprite rectangles were checked against the size in the index, not the real picture, so a
      // page of another size could leave them pointing outside it.
      if (img->width != pw || img->height != ph) {
        logError("sprite atlas: " + pageLabel + " does not have the size its index gives");
        return Image();
      }
      premultiplyAlpha(*img);
      return std::move(*img);
    }));
    pageInfo.push_back({pw, ph});
  }

  const Json* sprites = jsonMember(*index, "sprites");
  if (!sprites || !sprites->is_object()) return refuse("no sprite table");
  for (const auto& item : sprites->items()) {
    const std::string& spriteName = item.key();
    const Json& s = item.value();
    auto bad = [&] { return refuse("sprite \"" + spriteName + "\" is malformed or out of range"); };
    if (spriteName.empty() || !s.is_object()) return bad();
    // An empty page list would make size() - 1 wrap, so the limit becomes 0 instead. Page 0 then
    // passes here, and the pageInfo.empty() test below refuses it.
    auto page = uintMember(s, "page", pageInfo.empty() ? 0 : pageInfo.size() - 1);
    const Json* rect = jsonMember(s, "rect");
    if (!page || pageInfo.empty() || !rect || !rect->is_array() || rect->size() != 4) return bad();
    auto x = intAt(*rect, 0), y = intAt(*rect, 1), w = intAt(*rect, 2), h = intAt(*rect, 3);
    const PageInfo& pi = pageInfo[static_cast<std::size_t>(*page)];
    // A rectangle may touch the page edge but not cross it: on a page 256 wide, x = 200 with w =
    // 56 fits and w = 57 is refused.
    if (!x || !y || !w || !h || *w == 0 || *h == 0 || *x + *w > pi.width || *y + *h > pi.height) {
      return bad();
    }
    auto sp = std::make_shared<Sprite>();
    sp->name = spriteName;
    // Sprites on one page share its Texture.
    sp->texture = atlas->pages_[static_cast<std::size_t>(*page)];
    sp->rect = {*x, *y, *w, *h};
    // The pivot is optional; without it the Sprite keeps its default, but a malformed one refuses
    // the whole atlas.
    if (const Json* pivot = jsonMember(s, "pivot")) {
      if (!pivot->is_array() || pivot->size() != 2) return bad();
      const auto px = jsonNumber<float>((*pivot)[0]), py = jsonNumber<float>((*pivot)[1]);
      if (!px || !py) return bad();
      sp->pivotX = *px;
      sp->pivotY = *py;
    }
    // Present for a trimmed sprite: the whole picture's width and height, then the offset of the
    // kept part. [100, 80, 10, 5] with a 30 x 20 rectangle is valid, as 10 + 30 <= 100 and 5 + 20
    // <= 80.
    if (const Json* full = jsonMember(s, "full")) {
      auto fw = pictureIntAt(*full, 0), fh = pictureIntAt(*full, 1);
      auto tx = pictureIntAt(*full, 2), ty = pictureIntAt(*full, 3);
      if (full->size() != 4 || !fw || !fh || !tx || !ty || *fw == 0 || *fh == 0 || *tx + *w > *fw ||
          *ty + *h > *fh) {
        return bad();
      }
      sp->fullW = *fw;
      sp->fullH = *fh;
      sp->trimX = *tx;
      sp->trimY = *ty;
    }
    atlas->sprites_.emplace(spriteName, std::move(sp));
  }
  return atlas;
}

SpritePtr SpriteAtlas::getSprite(std::string_view spriteName) const {
  auto it = sprites_.find(spriteName);
  return it == sprites_.end() ? nullptr : it->second;
}

std::vector<std::string> SpriteAtlas::spriteNames() const {
  std::vector<std::string> out;
  out.reserve(sprites_.size());
  for (const auto& [n, s] : sprites_) out.push_back(n);
  return out;
}

// ---- building ----

AtlasBuilder::AtlasBuilder(int maxPageSize, int padding)
    : maxPageSize_(std::clamp(maxPageSize, 1, kMaxAtlasPageSize)),
      padding_(std::clamp(padding, 0, 64)) {}

// Crops to the smallest box holding every pixel with non-zero alpha. A 10 x 8 picture with content
// in columns 3 to 6 and rows 2 to 4 gives a 4 x 3 image and the trim {10, 8, 3, 2}. An empty or
// inconsistent image comes back unchanged with a default trim.
TrimmedImage trimToContent(const Image& straight) {
  if (straight.empty() ||
      straight.rgba.size() != static_cast<std::size_t>(straight.width) * straight.height * 4) {
    return {straight, {}};
  }
  // The box starts inside out, so the first row with content sets every side, and x1 stays -1 only
  // if no such row exists.
  int x0 = straight.width, y0 = straight.height, x1 = -1, y1 = -1;
  for (int y = 0; y < straight.height; ++y) {
    const std::uint8_t* row = straight.pixel(0, y);
    int first = -1, last = -1;
    for (int x = 0; x < straight.width; ++x) {
      if (row[x * 4 + 3] != 0) {
        if (first < 0) first = x;
        last = x;
      }
    }
    if (first < 0) continue;
    x0 = std::min(x0, first);
    x1 = std::max(x1, last);
    y0 = std::min(y0, y);
    y1 = y;
  }
  // One pixel is kept because add refuses an image without pixels.
  if (x1 < 0) x0 = y0 = x1 = y1 = 0;  // wholly clear: one clear pixel
  TrimmedImage out;
  out.trim = {straight.width, straight.height, x0, y0};
  out.image = Image(x1 - x0 + 1, y1 - y0 + 1);
  for (int y = 0; y < out.image.height; ++y) {
    std::memcpy(out.image.pixel(0, y), straight.pixel(x0, y0 + y),
                static_cast<std::size_t>(out.image.width) * 4);
  }
  return out;
}

bool AtlasBuilder::add(std::string name, Image straight, float pivotX, float pivotY,
                       AtlasTrim trim) {
  if (name.empty()) {
    logError("atlas builder: a sprite needs a name");
    return false;
  }
  // Names become the keys of the index's sprite table, where a second entry would overwrite the
  // first.
  for (const Entry& e : images_) {
    if (e.name == name) {
      logError("atlas builder: duplicate sprite \"" + name + "\"");
      return false;
    }
  }
  if (straight.empty() ||
      straight.rgba.size() != static_cast<std::size_t>(straight.width) * straight.height * 4) {
    logError("atlas builder: sprite \"" + name + "\" has no pixels");
    return false;
  }
  // build relies on this: an image that passes fits on an empty page, so opening a new page is
  // enough to place it. Padding is not counted, as it only goes between images.
  if (straight.width > maxPageSize_ || straight.height > maxPageSize_) {
    logError("atlas builder: sprite \"" + name + "\" is larger than a page (" +
             std::to_string(maxPageSize_) + ")");
    return false;
  }
  // These are the bounds load applies to "full", so a trim accepted here is not refused when the
  // atlas is read back.
  if (trim.trimmed() &&
      (trim.fullH <= 0 || trim.fullW > kMaxTrimmedPictureSize ||
       trim.fullH > kMaxTrimmedPictureSize || trim.x < 0 || trim.y < 0 ||
       trim.x + straight.width > trim.fullW || trim.y + straight.height > trim.fullH)) {
    logError("atlas builder: sprite \"" + name + "\" does not fit its whole picture");
    return false;
  }
  images_.push_back({std::move(name), std::move(straight), pivotX, pivotY, trim});
  return true;
}

// Changes nothing in the builder, so images can be added and build called again. With no images
// the result has an empty page list and sprite table, which load accepts.
std::optional<std::vector<std::uint8_t>> AtlasBuilder::build() const {
  // Tallest first, then widest, then by name: deterministic shelves.
  std::vector<std::size_t> order(images_.size());
  // Indices are sorted rather than entries, which leaves images_ in place and lets `placed` be
  // addressed by the same index.
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const Entry& ea = images_[a];
    const Entry& eb = images_[b];
    if (ea.image.height != eb.image.height) return ea.image.height > eb.image.height;
    if (ea.image.width != eb.image.width) return ea.image.width > eb.image.width;
    // Names are unique, so no two entries compare equal and the order is fully determined although
    // std::sort is not stable.
    return ea.name < eb.name;
  });

  std::vector<Placement> placed(images_.size());
  struct PageSize {
    int w = 0, h = 0;
  };
  std::vector<PageSize> pageSizes;
  int page = -1, x = 0, shelfY = 0, shelfH = 0;
  for (std::size_t idx : order) {
    const Image& img = images_[idx].image;
    // With pages of 100 and padding 2, a 60 x 40 image goes to 0, 0 and moves x to 62. A 50 x 30
    // image would end at 112, so it starts a shelf at y = 42.
    if (page >= 0 && x + img.width > maxPageSize_) {  // next shelf
      shelfY += shelfH + padding_;
      x = 0;
      shelfH = 0;
    }
    // Tested after the shelf step, because moving down may be what runs past the bottom. The first
    // image also enters here, as page is still -1.
    if (page < 0 || shelfY + img.height > maxPageSize_) {  // next page
      ++page;
      pageSizes.push_back({});
      x = shelfY = shelfH = 0;
    }
    placed[idx] = {idx, page, x, shelfY};
    PageSize& ps = pageSizes.back();
    // A page is only as large as its content: the two images above need 60 x 72, not 100 x 100.
    ps.w = std::max(ps.w, x + img.width);
    ps.h = std::max(ps.h, shelfY + img.height);
    x += img.width + padding_;
    shelfH = std::max(shelfH, img.height);
  }

  std::vector<Image> pages;
  for (const PageSize& ps : pageSizes) pages.emplace_back(ps.w, ps.h);
  for (const Placement& p : placed) {
    const Image& src = images_[p.entry].image;
    Image& dst = pages[static_cast<std::size_t>(p.page)];
    // Copied row by row, since a row of the page is usually longer than a row of the image.
    for (int row = 0; row < src.height; ++row) {
      std::memcpy(dst.pixel(p.x, p.y + row), src.pixel(0, row),
                  static_cast<std::size_t>(src.width) * 4);
    }
  }

  Json index = Json::object();
  index["version"] = kAtlasVersion;
  index["pages"] = Json::array();
  std::vector<std::uint8_t> data;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    auto png = encodePng(pages[i]);
    if (!png) {
      logError("atlas builder: cannot encode page " + std::to_string(i));
      return std::nullopt;
    }
    // The offset is taken before the PNG is appended, so it counts from the start of the page
    // data, as load expects.
    index["pages"].push_back({{"offset", data.size()},
                              {"size", png->size()},
                              {"width", pages[i].width},
                              {"height", pages[i].height}});
    data.insert(data.end(), png->begin(), png->end());
  }
  std::vector<std::size_t> byName(images_.size());
  std::iota(byName.begin(), byName.end(), std::size_t{0});
  // Listing sprites by name, together with the packing order, makes the output independent of the
  // order of the add calls.
  std::sort(byName.begin(), byName.end(),
            [&](std::size_t a, std::size_t b) { return images_[a].name < images_[b].name; });
  Json sprites = Json::object();
  for (std::size_t idx : byName) {
    const Entry& e = images_[idx];
    const Placement& p = placed[idx];
    Json& s = sprites[e.name];
    s = {{"page", p.page},
         {"rect", {p.x, p.y, e.image.width, e.image.height}},
         {"pivot", {e.pivotX, e.pivotY}}};
    if (e.trim.trimmed()) s["full"] = {e.trim.fullW, e.trim.fullH, e.trim.x, e.trim.y};
  }
  index["sprites"] = std::move(sprites);

  const std::string text = dumpJson(index);
  std::vector<std::uint8_t> out;
  out.reserve(4 + text.size() + data.size());
  const auto n = static_cast<std::uint32_t>(text.size());
  // Lowest byte first, to match readU32.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
  out.insert(out.end(), text.begin(), text.end());
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

}  // namespace engine

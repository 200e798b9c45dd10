#include "tools/content/parts_art.h"

#include "tools/content/parts_art_painters.h"

namespace content {

using painters::kInk;

namespace {

// Where an icon may draw, in icon pixels: a rounded square clear of the border of every
// chooser tile that shows it (the item frame and both looks of a tab).
constexpr float kIconInset = 10;
constexpr float kIconCorner = 30;
// The margin of a fitted picture inside the tile.
constexpr float kIconMargin = 12;

RoundRect iconArea(float shrink = 0) {
  const float half = kIconSize * 0.5f;
  return {
      {half, half}, half - kIconInset - shrink, half - kIconInset - shrink, kIconCorner - shrink};
}

// Pictures of two mirrored halves (brows, earrings, the blush and the freckles on both
// cheeks) show their right half, so that one half fills the tile instead of two specks.
bool showsOneHalf(const PartKey& key) {
  return key.slot == 14 || key.slot == 18 || (key.slot == 5 && (key.item - 1) % 5 < 2);
}

// The box of the drawn pixels of the picture's right half, in model pixels.
Box rightHalfOf(const engine::TrimmedImage& layer) {
  const engine::Image& img = layer.image;
  int x0 = img.width, y0 = img.height, x1 = -1, y1 = -1;
  for (int y = 0; y < img.height; ++y) {
    for (int x = img.width / 2; x < img.width; ++x) {
      if (img.pixel(x, y)[3] == 0) continue;
      x0 = std::min(x0, x), y0 = std::min(y0, y);
      x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
  }
  if (x1 < 0) return {0, 0, static_cast<float>(img.width), static_cast<float>(img.height)};
  return {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 + 1),
          static_cast<float>(y1 + 1)};
}

// The eye highlights' glints sit on a dusky disc, the dark of an eye, well inside it.
bool onEyeGround(int slot) { return slot == 9 || slot == 10; }
constexpr float kEyeGroundRoom = 84;

// The ground under a light picture: the eye's disc for the highlights, a dusky sky for the
// white patterns and light effects.
void paintIconGround(Canvas& cv, int slot) {
  const RoundRect area = iconArea();
  if (onEyeGround(slot)) {
    const Vec2 m = area.c;
    cv.fill(Ellipse{m, area.hw - 2, area.hh - 2},
            Paint::radial(m, area.hw, Color{0.45f, 0.38f, 0.52f, 1}, Color{0.24f, 0.2f, 0.3f, 1}));
    return;
  }
  cv.fill(area, Paint::linear({0, kIconInset}, Color{0.3f, 0.3f, 0.46f, 1},
                              {0, kIconSize - kIconInset}, Color{0.52f, 0.43f, 0.6f, 1}));
}

// Slots whose pictures are white light for the layers below them (eye highlights, the
// white background patterns, light effects): their icons put them on a ground.
bool isLightPicture(int slot) { return slot == 9 || slot == 10 || slot == 25 || slot == 33; }

}  // namespace

engine::Image renderIcon(const PartKey& key, const engine::TrimmedImage& layer) {
  const bool swatch = !layer.trim.trimmed();
  const float area = kIconSize - 2 * kIconInset;
  float scale, ox, oy;
  if (swatch) {  // a full-canvas picture fills the icon's area, centred on the figure
    scale = area / kModelWidth;
    ox = kIconInset;
    oy = kIconSize * 0.5f - 900 * scale;
  } else {  // the content fitted into the tile with a margin, enlarged at most 3 times
    Box box{0, 0, static_cast<float>(layer.image.width), static_cast<float>(layer.image.height)};
    if (showsOneHalf(key)) box = rightHalfOf(layer);
    const float w = box.x1 - box.x0, h = box.y1 - box.y0;
    const float x = layer.trim.x + box.x0, y = layer.trim.y + box.y0;
    const float room = onEyeGround(key.slot) ? kEyeGroundRoom : kIconSize - 2 * kIconMargin;
    scale = std::min({room / w, room / h, 3.0f});
    ox = kIconSize * 0.5f - (x + w * 0.5f) * scale;
    oy = kIconSize * 0.5f - (y + h * 0.5f) * scale;
  }
  Canvas picture(kIconSize, kIconSize, scale, ox, oy);
  paintPart(picture, key);
  if (hasSecondPicture(key.slot)) paintPart(picture, key, true);
  Canvas icon(kIconSize, kIconSize);
  if (isLightPicture(key.slot)) paintIconGround(icon, key.slot);
  icon.drawOver(picture);
  // A swatch gets an edge, so that even a pale background reads as one on a white tile.
  if (swatch) icon.fill(outline(iconArea(1.5f), 3), kInk.withAlpha(0.55f));
  icon.clipTo(iconArea());
  return icon.toImage();
}

}  // namespace content

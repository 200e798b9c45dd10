#include "tools/content/jigsaw_art.h"

#include <cstring>

#include "tools/content/canvas.h"
#include "tools/content/parts_art.h"

namespace content {

engine::Image renderJigsawPicture() {
  const int w = kJigsawColumns * kJigsawTile, h = kJigsawRows * kJigsawTile;
  // A 900 x 900 square of the model canvas around the head and shoulders, halved.
  const float scale = static_cast<float>(w) / 900.0f;
  Canvas canvas(w, h, scale, -90 * scale, -150 * scale);
  canvas.fillAll(Color{1, 1, 1, 1});
  // The layers back to front; the eyes with their second pictures.
  constexpr int kOrder[] = {27, 26, 25, 24, 23, 28, 21, 20, 19, 22, 11, 18, 16,
                            15, 14, 13, 6,  10, 9,  7,  12, 17, 5,  8,  4,  3};
  for (int slot : kOrder) {
    const PartKey key{1, slot, 1};
    paintPart(canvas, key);
    if (hasSecondPicture(slot)) paintPart(canvas, key, true);
  }
  return canvas.toImage();
}

engine::Image cutJigsawPiece(const engine::Image& picture, int i) {
  engine::Image piece(kJigsawTile, kJigsawTile);
  const int x0 = (i % kJigsawColumns) * kJigsawTile, y0 = (i / kJigsawColumns) * kJigsawTile;
  if (i < 0 || i >= kJigsawColumns * kJigsawRows || picture.width < x0 + kJigsawTile ||
      picture.height < y0 + kJigsawTile)
    return piece;
  for (int y = 0; y < kJigsawTile; ++y)
    std::memcpy(piece.pixel(0, y), picture.pixel(x0, y0 + y), kJigsawTile * 4);
  return piece;
}

}  // namespace content

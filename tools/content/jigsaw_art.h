#pragma once
// The jigsaw's picture and its pieces: the first character dressed in its first items
// (head and shoulders on its background), cut into a 3 x 3 board of square pieces.
//
// Output (generateContent): RES/Minigames/Jigsaw/picture.png, the whole picture, and
// RES/Minigames/Jigsaw/piece<i>.png, piece i of the board (row-major, row 0 at the top),
// loaded by the puzzle's template as {"$asset": "Minigames/Jigsaw/piece<i>"}.
#include <string>

#include "engine/core/image.h"

namespace content {

inline constexpr int kJigsawTile = 150;
inline constexpr int kJigsawColumns = 3;
inline constexpr int kJigsawRows = 3;
inline constexpr const char* kJigsawFolder = "Minigames/Jigsaw";

// The picture, kJigsawColumns * kJigsawTile by kJigsawRows * kJigsawTile, opaque.
engine::Image renderJigsawPicture();
// Piece i: the tile of the picture at row i / kJigsawColumns, column i % kJigsawColumns.
engine::Image cutJigsawPiece(const engine::Image& picture, int i);

}  // namespace content

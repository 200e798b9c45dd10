#pragma once
// The pictures of the part entries, drawn by slot on the 1080 x 1920 model canvas so
// that the layers of one character, each a full-canvas rectangle with offset 0, stack
// into a figure: body in the middle, face on the head, hair around it, clothes on the
// body, backgrounds over the whole canvas. Item numbers vary shapes and colours; each
// character has its own proportions. Colours are light so that a multiplied tint shows.
#include <string>

#include "engine/core/image.h"
#include "engine/res/atlas.h"
#include "tools/content/canvas.h"

namespace content {

inline constexpr int kModelWidth = 1080;
inline constexpr int kModelHeight = 1920;
inline constexpr int kIconSize = 160;

struct PartKey {
  int character = 1;  // the artwork's character, 1 to 5
  int slot = 1;       // part slot, 1 to 33
  int item = 1;       // item number, from 1
};

// Backgrounds and light effects cover the whole canvas, so they are stored at a reduced
// scale, untrimmed; a full-canvas layer stretches them back. 1 for every other slot.
float storedScale(int slot);
// Eyes have a second picture, the iris and pupil ("<id>-1").
bool hasSecondPicture(int slot);

// Draws an entry's layer picture (second: the eyes' "-1" picture) on a canvas whose
// picture coordinates are the model canvas's.
void paintPart(Canvas& canvas, const PartKey& key, bool second = false);

// The stored layer picture: trimmed to its content on the full canvas, or the whole
// reduced picture (untrimmed) for the slots of storedScale() < 1.
engine::TrimmedImage renderLayer(const PartKey& key, bool second = false);

// The chooser icon, kIconSize square: the entry's picture fitted into the tile (the
// eyes with their second picture; backgrounds and light effects as a swatch with an
// edge; a picture of two mirrored halves by its right half; light pictures on a dusky
// ground). Nothing is drawn outside a rounded square 10 pixels inside the icon, so the
// icon stays within the border of the tiles that show it. `layer` is the entry's
// renderLayer() result, which tells where its content lies.
engine::Image renderIcon(const PartKey& key, const engine::TrimmedImage& layer);

}  // namespace content

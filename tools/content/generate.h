#pragma once
// The content generator: every picture, icon, UI sprite and sound of the game, from the
// game's part table.
//
// Output:
//   OUT/model/<id>.png        the layer picture of every part entry id (trimmed)
//   OUT/model/<id>-1.png      the eyes' second picture
//   OUT/model-trims.json      "<name>": [fullW, fullH, x, y] of the trimmed pictures
//   OUT/content/<id>.png      the chooser icon of every id
//   RES/Atlas/UI.bytes        the UI atlas (a sprite atlas payload, see engine/res/atlas.h)
//   RES/Sound/<name>.wav      the sound clips
//   RES/Minigames/Jigsaw/     the jigsaw's picture and pieces (jigsaw_art.h)
//   RES/Json/<name>.json      the character templates (tools/content/characters.h)
// The packer turns OUT/model and OUT/content into the two bundles.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/content/parts_art.h"

namespace content {

struct Picture {
  std::string name;  // sprite name: the part entry id, "-1" appended for a second picture
  PartKey key;
  bool second = false;
};

// The model atlas's pictures in part-table order: one per distinct model id, the eyes'
// second pictures after their first.
std::vector<Picture> modelPictures();
// The content atlas's icons: one per distinct content id, in table order.
std::vector<Picture> contentIcons();

// The UI atlas payload, or nothing (logged) when a sprite cannot be drawn or packed.
std::optional<std::vector<std::uint8_t>> buildUiAtlas(unsigned threads);

struct GenerateOptions {
  std::filesystem::path out;        // OUT above
  std::filesystem::path resources;  // RES above
  unsigned threads = 0;             // 0: one per core
};

// Writes everything; false (logged) on any failure.
bool generateContent(const GenerateOptions& options);

// Runs body(i) for i in [0, count) on `threads` threads (0: one per core).
void parallelFor(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& body);

}  // namespace content

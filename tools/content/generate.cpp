/*
 * Produces the art and sound files: part pictures with their icons and trims, the UI atlas, the
 * jigsaw, the character templates and the clips. generateContent runs these stages in order and
 * returns false when one fails, leaving earlier output in place. The names to draw come from the
 * part table, and parallelFor spreads the drawing over threads; each task stores its results in
 * its own elements of vectors sized beforehand, so no lock is needed.
 */
#include "tools/content/generate.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <set>
#include <thread>

#include "data/tables/PartTypes.h"
#include "data/tables/Tables.h"
#include "engine/audio/audio.h"
#include "engine/codec/file_io.h"
#include "engine/codec/json.h"
#include "engine/codec/png.h"
#include "engine/core/log.h"
#include "engine/res/atlas.h"
#include "tools/content/characters.h"
#include "tools/content/jigsaw_art.h"
#include "tools/content/sounds.h"
#include "tools/content/ui_art.h"
#include "tools/content/ui_sprites.h"

namespace fs = std::filesystem;

namespace content {
namespace {

// Slot numbers run from 1 to kPartSpriteTypeCount - 1 and items start at 1; an id outside that
// gives no key, and the caller logs and skips it.
std::optional<PartKey> keyOf(const std::string& id) {
  auto n = SplitPartEntryId(id);
  if (!n || n->slot < 1 || n->slot > kPartSpriteTypeCount - 1 || n->item < 1) return std::nullopt;
  return PartKey{n->character, n->slot, n->item};
}

std::vector<Picture> picturesOf(bool model) {
  std::vector<Picture> out;
  std::set<std::string> seen;
  for (const auto& [id, row] : parts::list()) {
    const std::string& name = model ? row.modelID : row.cotentID;
    // Rows may share a name; keeping only the first stops two threads from writing the same file
    // later.
    if (name.empty() || !seen.insert(name).second) continue;
    auto key = keyOf(name);
    if (!key) {
      engine::logError("content: the part entry id \"" + name + "\" is malformed; skipped");
      continue;
    }
    out.push_back({name, *key, false});
    // The second picture shares the key and differs by flag and suffix: "x" also yields "x-1".
    if (model && hasSecondPicture(key->slot)) out.push_back({name + "-1", *key, true});
  }
  return out;
}

bool writePng(const fs::path& path, const engine::Image& image) {
  std::string err;
  auto png = engine::encodePng(image, 1, &err);
  if (!png || !engine::writeFileAtomic(path.string(), *png, &err)) {
    engine::logError("content: cannot write " + path.string() + ": " + err);
    return false;
  }
  return true;
}

// Deletes everything in the folder first, so pictures of ids that have left the table do not
// linger. Never pass a folder that holds other files.
bool freshFolder(const fs::path& dir) {
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir, ec);
  if (ec) {
    engine::logError("content: cannot make the folder " + dir.string() + ": " + ec.message());
    return false;
  }
  return true;
}

}  // namespace

// Calls body once for each index below count, in no fixed order and from several threads at once.
// The body must not throw, because an exception leaving a pool thread ends the program.
void parallelFor(std::size_t count, unsigned threads,
                 const std::function<void(std::size_t)>& body) {
  // Zero asks for the machine's thread count, which may itself be reported as 0, hence the minimum
  // of 1.
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  // More threads than items would idle: 8 threads for 3 items become 3, and an empty job still
  // keeps 1.
  threads = static_cast<unsigned>(std::min<std::size_t>(threads, std::max<std::size_t>(count, 1)));
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    // The atomic increment hands each index to a single worker, so slow items do not hold up a
    // fixed share.
    for (std::size_t i = next++; i < count; i = next++) body(i);
  };
  std::vector<std::thread> pool;
  // Counts from 1 because the calling thread works too.
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  // The workers use this function's locals by reference, so they must finish before it returns.
  for (std::thread& t : pool) t.join();
}

std::vector<Picture> modelPictures() { return picturesOf(true); }
std::vector<Picture> contentIcons() { return picturesOf(false); }

std::optional<std::vector<std::uint8_t>> buildUiAtlas(unsigned threads) {
  const std::vector<std::string> names = uiSpriteNames();
  std::vector<engine::Image> images(names.size());
  parallelFor(names.size(), threads, [&](std::size_t i) { images[i] = paintUiSprite(names[i]); });
  engine::AtlasBuilder builder(2048);
  // Packing runs on one thread in name order after all the painting, so thread timing cannot
  // change the order of insertion.
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (images[i].empty()) {
      engine::logError("content: no picture for the UI sprite \"" + names[i] + "\"");
      return std::nullopt;
    }
    if (!builder.add(names[i], std::move(images[i]))) return std::nullopt;
  }
  return builder.build();
}

bool generateContent(const GenerateOptions& options) {
  const fs::path modelDir = options.out / "model", contentDir = options.out / "content";
  if (!freshFolder(modelDir) || !freshFolder(contentDir)) return false;

  const std::vector<Picture> pictures = modelPictures();
  const std::vector<Picture> icons = contentIcons();
  // Filled before the threads start and only read by them, which allows lookups without a lock.
  std::map<std::string, std::size_t> iconOf;
  for (std::size_t i = 0; i < icons.size(); ++i) iconOf[icons[i].name] = i;

  // A model picture and, from the same layer, its icon; icons whose id has no model
  // picture are drawn on their own afterwards.
  std::vector<engine::AtlasTrim> trims(pictures.size());
  // Uses char because vector<bool> packs neighbours into shared bytes, and threads setting
  // different icons would then race.
  std::vector<char> iconDone(icons.size(), 0);
  // A failed write does not stop the other tasks; the flag is checked once both passes are over.
  std::atomic<bool> ok{true};
  parallelFor(pictures.size(), options.threads, [&](std::size_t i) {
    const Picture& p = pictures[i];
    engine::TrimmedImage layer = renderLayer(p.key, p.second);
    trims[i] = layer.trim;
    if (!writePng(modelDir / (p.name + ".png"), layer.image)) ok = false;
    // Second pictures make no icon. For the rest the layer just drawn is reused, which saves
    // rendering it again.
    if (auto it = iconOf.find(p.name); !p.second && it != iconOf.end()) {
      if (!writePng(contentDir / (p.name + ".png"), renderIcon(p.key, layer))) ok = false;
      iconDone[it->second] = 1;
    }
  });
  parallelFor(icons.size(), options.threads, [&](std::size_t i) {
    // The first pass has joined its threads, so these marks are final.
    if (iconDone[i]) return;
    const Picture& p = icons[i];
    if (!writePng(contentDir / (p.name + ".png"), renderIcon(p.key, renderLayer(p.key))))
      ok = false;
  });
  if (!ok) return false;

  engine::Json trimJson = engine::Json::object();
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const engine::AtlasTrim& t = trims[i];
    // Only trimmed pictures get an entry, as full width, full height, x and y; a reader has to use
    // the same order.
    if (t.trimmed()) trimJson[pictures[i].name] = {t.fullW, t.fullH, t.x, t.y};
  }
  std::string err;
  if (!engine::writeFileAtomic((options.out / "model-trims.json").string(),
                               engine::dumpJson(trimJson), &err)) {
    engine::logError("content: cannot write the trims file: " + err);
    return false;
  }

  std::error_code ec;
  fs::create_directories(options.resources / "Atlas", ec);
  fs::create_directories(options.resources / "Sound", ec);
  auto ui = buildUiAtlas(options.threads);
  if (!ui) return false;
  const fs::path uiFile = options.resources / (std::string(kUiAtlasResource) + ".bytes");
  if (!engine::writeFileAtomic(uiFile.string(), *ui, &err)) {
    engine::logError("content: cannot write " + uiFile.string() + ": " + err);
    return false;
  }
  const fs::path jigsawDir = options.resources / kJigsawFolder;
  fs::create_directories(jigsawDir, ec);
  const engine::Image picture = renderJigsawPicture();
  if (!writePng(jigsawDir / "picture.png", picture)) return false;
  // Pieces are numbered from 0 and cut from the picture in memory, not from the file just saved.
  for (int i = 0; i < kJigsawColumns * kJigsawRows; ++i)
    if (!writePng(jigsawDir / ("piece" + std::to_string(i) + ".png"), cutJigsawPiece(picture, i)))
      return false;
  if (!writeCharacterTemplates(options.resources)) return false;
  for (const NamedClip& c : makeSounds()) {
    const fs::path file = options.resources / "Sound" / (c.name + ".wav");
    if (!engine::writeFileAtomic(file.string(), engine::encodeWav(c.clip), &err)) {
      engine::logError("content: cannot write " + file.string() + ": " + err);
      return false;
    }
  }
  return true;
}

}  // namespace content

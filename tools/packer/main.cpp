// charmaker-pack: builds sprite atlases from folders of PNG files and writes them into
// one encrypted asset bundle.
//
//   charmaker-pack --key-setting bundleKey --out FILE
//                  [--settings FILE] [--page-size N]
//                  --atlas NAME --images DIR [--trims FILE]
//                  [--atlas NAME --images DIR [--trims FILE] ...]
//
// Every PNG under DIR (searched recursively) becomes the sprite named by its path
// relative to DIR without ".png" ("ui/panel.png" -> "ui/panel"). --trims names a JSON
// object of trimmed sprites, "name": [fullW, fullH, x, y]: the PNG holds only the part
// of a fullW x fullH picture whose top-left corner is at (x, y); every name in it must
// have a PNG. Every sprite's pivot is the alpha-weighted centre of its pixels (0..1 of
// its stored rectangle, y from the bottom): the point a picture turns about. The bundle key is the
// deployment setting named by --key-setting (see engine/res/settings.h); --settings
// names the settings file used when CHARMAKER_SETTINGS is not set.
// Exit status: 0 done, 1 failed, 2 bad arguments.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/codec/file_io.h"
#include "engine/codec/json.h"
#include "engine/codec/png.h"
#include "engine/core/log.h"
#include "engine/res/atlas.h"
#include "engine/res/bundle.h"
#include "engine/res/settings.h"
#include "game/Identity.h"

namespace fs = std::filesystem;

namespace {

struct AtlasJob {
  std::string name;
  fs::path images;
  fs::path trims;
};

int usage(const std::string& why) {
  std::fprintf(stderr,
               "charmaker-pack: %s\n"
               "usage: charmaker-pack --key-setting NAME --out FILE [--settings FILE] "
               "[--page-size N] --atlas NAME --images DIR [--trims FILE] [--atlas ...]\n",
               why.c_str());
  return 2;
}

bool isPng(const fs::path& p) {
  std::string ext = p.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".png";
}

// The trims file: "name": [fullW, fullH, x, y] per trimmed sprite.
std::optional<std::map<std::string, engine::AtlasTrim>> readTrims(const fs::path& file) {
  std::map<std::string, engine::AtlasTrim> out;
  if (file.empty()) return out;
  std::string err;
  auto bytes = engine::readFile(file.string(), 64u << 20, &err);
  auto json =
      bytes
          ? engine::parseJson(
                std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), &err)
          : std::nullopt;
  if (!json || !json->is_object()) {
    engine::logError("charmaker-pack: cannot read the trims file " + file.string() + ": " + err);
    return std::nullopt;
  }
  for (const auto& [name, v] : json->items()) {
    bool ok = v.is_array() && v.size() == 4;
    for (std::size_t i = 0; ok && i < 4; ++i) ok = v[i].is_number_integer();
    if (!ok) {
      engine::logError("charmaker-pack: the trim of \"" + name + "\" in " + file.string() +
                       " is not [fullW, fullH, x, y]");
      return std::nullopt;
    }
    out[name] = {v[0].get<int>(), v[1].get<int>(), v[2].get<int>(), v[3].get<int>()};
  }
  return out;
}

// The alpha-weighted centre of a straight-alpha picture as a pivot: 0..1 from the left
// and from the bottom. A fully clear picture has its middle.
std::pair<float, float> drawnCentre(const engine::Image& img) {
  double sx = 0, sy = 0, sa = 0;
  for (int y = 0; y < img.height; ++y) {
    const std::uint8_t* row = img.pixel(0, y);
    double rowAlpha = 0, rowX = 0;
    for (int x = 0; x < img.width; ++x) {
      const double a = row[x * 4 + 3];
      rowAlpha += a;
      rowX += a * (x + 0.5);
    }
    sx += rowX;
    sy += rowAlpha * (y + 0.5);
    sa += rowAlpha;
  }
  if (sa <= 0 || img.width <= 0 || img.height <= 0) return {0.5f, 0.5f};
  return {static_cast<float>(sx / sa / img.width), static_cast<float>(1.0 - sy / sa / img.height)};
}

std::optional<std::vector<std::uint8_t>> buildAtlas(const AtlasJob& job, int pageSize) {
  std::error_code ec;
  std::vector<fs::path> files;
  for (fs::recursive_directory_iterator it(job.images, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (it->is_regular_file() && isPng(it->path())) files.push_back(it->path());
  }
  if (ec) {
    engine::logError("charmaker-pack: cannot read the folder " + job.images.string());
    return std::nullopt;
  }
  auto trims = readTrims(job.trims);
  if (!trims) return std::nullopt;
  std::sort(files.begin(), files.end());

  // Decoding is the slow part: spread it over the cores, then add in file order.
  std::vector<std::optional<engine::Image>> images(files.size());
  std::vector<std::pair<float, float>> pivots(files.size(), {0.5f, 0.5f});
  std::vector<std::string> errors(files.size());
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < files.size(); i = next++) {
      auto bytes = engine::readFile(files[i].string(), 256u << 20, &errors[i]);
      if (bytes) images[i] = engine::decodePng(*bytes, &errors[i]);
      if (images[i]) pivots[i] = drawnCentre(*images[i]);
    }
  };
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();

  engine::AtlasBuilder builder(pageSize);
  std::size_t trimmedFound = 0;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (!images[i]) {
      engine::logError("charmaker-pack: cannot decode " + files[i].string() + ": " + errors[i]);
      return std::nullopt;
    }
    fs::path rel = files[i].lexically_relative(job.images);
    rel.replace_extension();
    const std::string name = rel.generic_string();
    engine::AtlasTrim trim;
    if (auto it = trims->find(name); it != trims->end()) {
      trim = it->second;
      ++trimmedFound;
    }
    if (!builder.add(name, std::move(*images[i]), pivots[i].first, pivots[i].second, trim))
      return std::nullopt;
    images[i].reset();
  }
  if (builder.size() == 0) {
    engine::logError("charmaker-pack: no PNG files in " + job.images.string());
    return std::nullopt;
  }
  if (trimmedFound != trims->size()) {
    engine::logError("charmaker-pack: " + job.trims.string() + " names sprites that " +
                     job.images.string() + " does not hold");
    return std::nullopt;
  }
  return builder.build();
}

}  // namespace

int main(int argc, char** argv) {
  useGameIdentity();
  std::string keySetting;
  fs::path out;
  int pageSize = 2048;
  std::vector<AtlasJob> jobs;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return usage("missing value after " + arg);
    const std::string value = argv[++i];
    if (arg == "--key-setting") {
      keySetting = value;
    } else if (arg == "--out") {
      out = value;
    } else if (arg == "--settings") {
      engine::Settings::setPath(value);
    } else if (arg == "--page-size") {
      try {
        pageSize = std::stoi(value);
      } catch (...) {
        pageSize = 0;
      }
      if (pageSize < 1 || pageSize > engine::kMaxAtlasPageSize) {
        return usage("--page-size must be 1 to " + std::to_string(engine::kMaxAtlasPageSize));
      }
    } else if (arg == "--atlas") {
      jobs.push_back({value, {}, {}});
    } else if (arg == "--images") {
      if (jobs.empty() || !jobs.back().images.empty()) return usage("--images must follow --atlas");
      jobs.back().images = value;
    } else if (arg == "--trims") {
      if (jobs.empty() || !jobs.back().trims.empty()) return usage("--trims must follow --atlas");
      jobs.back().trims = value;
    } else {
      return usage("unknown option " + arg);
    }
  }
  if (keySetting.empty()) return usage("--key-setting is required");
  if (out.empty()) return usage("--out is required");
  if (jobs.empty()) return usage("at least one --atlas is required");
  for (const AtlasJob& j : jobs) {
    if (j.images.empty()) return usage("--atlas " + j.name + " has no --images");
  }

  auto key = engine::Settings::get(keySetting);
  if (!key) {
    engine::logError("charmaker-pack: the setting \"" + keySetting + "\" is not set (" +
                     engine::Settings::environmentName(keySetting) + " or " +
                     engine::Settings::path().string() + ")");
    return 1;
  }

  engine::BundleWriter writer;
  for (const AtlasJob& j : jobs) {
    auto payload = buildAtlas(j, pageSize);
    if (!payload) return 1;
    if (!writer.add(j.name, engine::AssetType::SpriteAtlas, std::move(*payload))) return 1;
  }
  if (!writer.writeFile(out, *key)) return 1;
  return 0;
}

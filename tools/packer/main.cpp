// charmaker-pack: builds sprite atlases from folders of PNG files and writes them into
// one encrypted asset bundle.
//
//   charmaker-pack --key-setting bundleKey --out FILE
//                  [--settings FILE] [--page-size N]
//                  --atlas NAME --images DIR [--atlas NAME --images DIR ...]
//
// Every PNG under DIR (searched recursively) becomes the sprite named by its path
// relative to DIR without ".png" ("ui/panel.png" -> "ui/panel"). The bundle key is the
// deployment setting named by --key-setting (see engine/res/settings.h); --settings
// names the settings file used when CHARMAKER_SETTINGS is not set.
// Exit status: 0 done, 1 failed, 2 bad arguments.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/codec/file_io.h"
#include "engine/codec/png.h"
#include "engine/core/log.h"
#include "engine/res/atlas.h"
#include "engine/res/bundle.h"
#include "engine/res/settings.h"

namespace fs = std::filesystem;

namespace {

struct AtlasJob {
  std::string name;
  fs::path images;
};

int usage(const std::string& why) {
  std::fprintf(stderr,
               "charmaker-pack: %s\n"
               "usage: charmaker-pack --key-setting NAME --out FILE [--settings FILE] "
               "[--page-size N] --atlas NAME --images DIR [--atlas NAME --images DIR ...]\n",
               why.c_str());
  return 2;
}

bool isPng(const fs::path& p) {
  std::string ext = p.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".png";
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
  std::sort(files.begin(), files.end());
  engine::AtlasBuilder builder(pageSize);
  for (const fs::path& f : files) {
    fs::path rel = f.lexically_relative(job.images);
    rel.replace_extension();
    const std::string name = rel.generic_string();
    std::string err;
    auto bytes = engine::readFile(f.string(), 256u << 20, &err);
    auto image = bytes ? engine::decodePng(*bytes, &err) : std::nullopt;
    if (!image) {
      engine::logError("charmaker-pack: cannot decode " + f.string() + ": " + err);
      return std::nullopt;
    }
    if (!builder.add(name, std::move(*image))) return std::nullopt;
  }
  if (builder.size() == 0) {
    engine::logError("charmaker-pack: no PNG files in " + job.images.string());
    return std::nullopt;
  }
  return builder.build();
}

}  // namespace

int main(int argc, char** argv) {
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
      jobs.push_back({value, {}});
    } else if (arg == "--images") {
      if (jobs.empty() || !jobs.back().images.empty()) return usage("--images must follow --atlas");
      jobs.back().images = value;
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

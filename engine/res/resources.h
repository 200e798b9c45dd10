#pragma once
// Packaged resources: files under the package's resource folder, loaded by a relative
// path without extension ("Prefabs/UIPanel/UISave", "Sound/BGM", "KypFWSettings").
// The file found is the one in that folder whose name is the last path segment plus
// one extension; with several, the first of the preferred extensions wins (the order
// of kResourceExtensions, or the list the caller gives), then the alphabetically first.
// Paths must stay inside the folder: absolute paths, "." and ".." segments, empty
// segments and backslashes are refused. A failed load logs the path and gives nothing.
// The streaming-assets folder is where the package ships its asset bundles.
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/codec/json.h"

namespace engine {

// The folder of the running executable (the current folder when it cannot be told).
std::filesystem::path executableDir();

inline constexpr std::string_view kResourceExtensions[] = {".json", ".txt", ".png",  ".wav",
                                                           ".ogg",  ".mp3", ".bytes"};

class Resources {
 public:
  // The resource folder; default "package/Resources" beside the executable.
  static void setRoot(std::filesystem::path root);
  static std::filesystem::path root();
  // The streaming-assets folder; default "package/assets" beside the executable.
  static void setStreamingAssetsPath(std::filesystem::path folder);
  static std::filesystem::path streamingAssetsPath();

  // True for a relative path that stays inside the root.
  static bool isSafePath(std::string_view path);

  // The file for `path`; `extensions` (each with its dot), when given, are the only
  // ones accepted, in order of preference. Nothing, not logged, when absent or unsafe.
  static std::optional<std::filesystem::path> find(
      std::string_view path, std::initializer_list<std::string_view> extensions = {});

  // The loads log the path when they fail.
  static std::optional<std::vector<std::uint8_t>> loadBytes(
      std::string_view path, std::initializer_list<std::string_view> extensions = {});
  static std::optional<std::string> loadText(std::string_view path);  // .json, .txt, .bytes
  // A settings asset or other JSON document (.json only); a parse error is logged.
  static std::optional<Json> loadJson(std::string_view path);
};

}  // namespace engine

#pragma once
// Deployment settings: keys, tokens and other values that differ per deployment and
// never live in source. They come from a JSON object file of string members and from
// the environment, under the application's environment prefix P (core/application.h):
//   - P<KEY> (the key upper-cased, other characters than letters and digits as '_';
//     with P = "MYGAME_", "bundleKey" -> MYGAME_BUNDLEKEY) overrides the file's value;
//   - the file is P + "SETTINGS" when set, else the path given to setPath(), else
//     "settings/deployment.json" beside the executable.
// The file is read once, on first use (reload() reads it again). Log lines name keys
// and files, never a value.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Settings {
 public:
  // The value of `key`, or nothing when neither the environment nor the file has it.
  static std::optional<std::string> get(std::string_view key);

  // The file to read when P + "SETTINGS" is not set; forgets what was read.
  static void setPath(std::filesystem::path path);
  // The file that is (or would be) read.
  static std::filesystem::path path();
  // Forgets what was read; the next get() reads the file again.
  static void reload();

  // The environment prefix + the key in the environment's form.
  static std::string environmentName(std::string_view key);
};

}  // namespace engine

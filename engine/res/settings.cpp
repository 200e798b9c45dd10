/*
 * Looks up deployment values by key, asking the environment first and a lazily read JSON file
 * second. One process-wide State holds the chosen path, the loaded flag and the values, and its
 * mutex is taken by each public call that touches it. setPath() and reload() only clear the flag,
 * so the file is opened by the next get() that the environment does not answer.
 */
#include "engine/res/settings.h"

#include <cstdlib>
#include <map>
#include <mutex>

#include "engine/codec/file_io.h"
#include "engine/codec/json.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/res/resources.h"

namespace engine {
namespace {

constexpr std::size_t kMaxSettingsFileSize = 1 << 20;

struct State {
  std::mutex mutex;
  std::optional<std::filesystem::path> explicitPath;
  bool loaded = false;
  std::map<std::string, std::string, std::less<>> values;
};

State& state() {
  static State s;
  return s;
}

std::filesystem::path resolvePath(const State& s) {
  const std::string variable = applicationIdentity().environmentPrefix + "SETTINGS";
  // A variable that is set but empty counts as not set here, unlike in get().
  if (const char* env = std::getenv(variable.c_str()); env && *env) return env;
  if (s.explicitPath) return *s.explicitPath;
  return executableDir() / "settings" / "deployment.json";
}

// Reads the file into s.values; problems are logged without any value.
void loadFile(State& s) {
  s.values.clear();
  // Set before anything can fail, so a missing or malformed file is tried and logged once, not on
  // each get().
  s.loaded = true;
  const std::filesystem::path file = resolvePath(s);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    logWarning("settings: no deployment settings file at " + file.string());
    return;
  }
  auto bytes = readFile(file.string(), kMaxSettingsFileSize);
  if (!bytes) {
    logError("settings: " + file.string() + " is too large or unreadable");
    return;
  }
  // The parser's message may quote the text, so it is not logged.
  auto json =
      parseJson(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  if (!json || !json->is_object()) {
    logError("settings: " + file.string() + " is not a JSON object");
    return;
  }
  for (const auto& [key, value] : json->items()) {
    if (value.is_string()) {
      s.values[key] = value.get<std::string>();
    } else if (value.is_number() || value.is_boolean()) {
      // Numbers and booleans are kept as their JSON text: 8080 becomes "8080" and true becomes
      // "true".
      s.values[key] = dumpJson(value);
    } else {
      logWarning("settings: " + file.string() + ": the value of \"" + key +
                 "\" is not a string; ignored");
    }
  }
}

}  // namespace

std::string Settings::environmentName(std::string_view key) {
  std::string name = applicationIdentity().environmentPrefix;
  // Works byte by byte on ASCII ranges, so a two-byte UTF-8 letter gives two underscores.
  // Different keys can share a name: "a.b" and "a-b" both end in A_B.
  for (char c : key) {
    if (c >= 'a' && c <= 'z') {
      name += static_cast<char>(c - 'a' + 'A');
    } else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      name += c;
    } else {
      name += '_';
    }
  }
  return name;
}

std::optional<std::string> Settings::get(std::string_view key) {
  if (key.empty()) return std::nullopt;
  // An empty variable is still an answer and hides the file's value.
  if (const char* env = std::getenv(environmentName(key).c_str())) return std::string(env);
  State& s = state();
  std::lock_guard lock(s.mutex);
  if (!s.loaded) loadFile(s);
  auto it = s.values.find(key);
  if (it == s.values.end()) return std::nullopt;
  return it->second;
}

void Settings::setPath(std::filesystem::path path) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.explicitPath = std::move(path);
  s.loaded = false;
  s.values.clear();
}

std::filesystem::path Settings::path() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return resolvePath(s);
}

void Settings::reload() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.loaded = false;
  s.values.clear();
}

}  // namespace engine

/*
 * Works out the data and pictures folders from the environment on first use and keeps them until a
 * setter replaces them. One mutex guards both strings, but the getters return references that
 * outlive the lock, so a later set changes what a holder sees.
 */
#include "engine/platform/paths.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "engine/core/application.h"
#include "engine/core/log.h"

namespace engine::platform {
namespace {
std::mutex g_mutex;
std::string g_data, g_pictures;

std::string home() {
  const char* h = std::getenv("HOME");
  // An empty HOME counts as unset.
  return h && *h ? h : "/tmp";
}

void ensure(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) logError("cannot create the folder " + dir + ": " + ec.message());
}
}  // namespace

const std::string& dataFolder() {
  std::lock_guard lock(g_mutex);
  if (g_data.empty()) {
    const char* x = std::getenv("XDG_DATA_HOME");
    g_data =
        (x && *x ? std::string(x) : home() + "/.local/share") + "/" + applicationIdentity().name;
    ensure(g_data);
  }
  return g_data;
}

void setDataFolder(const std::string& path) {
  std::lock_guard lock(g_mutex);
  // Trailing slashes are then removed, but a lone "/" stays: "/saves//" becomes "/saves".
  g_data = path;
  while (g_data.size() > 1 && g_data.back() == '/') g_data.pop_back();
  ensure(g_data);
}

const std::string& picturesFolder() {
  std::lock_guard lock(g_mutex);
  if (g_pictures.empty()) {
    const char* x = std::getenv("XDG_PICTURES_DIR");
    g_pictures = x && *x ? std::string(x) : home() + "/Pictures";
  }
  return g_pictures;
}

void setPicturesFolder(const std::string& path) {
  std::lock_guard lock(g_mutex);
  g_pictures = path;
}

}  // namespace engine::platform

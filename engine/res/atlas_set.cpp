/*
 * Keeps a process-wide list of atlases under one mutex and answers a sprite lookup by asking them
 * front to back, so an earlier atlas hides a same-named sprite in a later one.
 */
#include "engine/res/atlas_set.h"

#include <mutex>
#include <utility>
#include <vector>

namespace engine {
namespace {
std::mutex g_mutex;
std::vector<std::pair<std::string, SpriteAtlasPtr>> g_atlases;
}  // namespace

void registerAtlas(const std::string& key, SpriteAtlasPtr atlas) {
  std::lock_guard lock(g_mutex);
  for (auto& [k, a] : g_atlases)
    if (k == key) {
      // Replacing in place keeps the key's original position in the search order.
      a = std::move(atlas);
      return;
    }
  g_atlases.emplace_back(key, std::move(atlas));
}

void unregisterAtlas(const std::string& key) {
  std::lock_guard lock(g_mutex);
  std::erase_if(g_atlases, [&](auto& p) { return p.first == key; });
}

void clearAtlases() {
  std::lock_guard lock(g_mutex);
  g_atlases.clear();
}

SpritePtr findAtlasSprite(const std::string& spriteName) {
  std::lock_guard lock(g_mutex);
  for (auto& [k, a] : g_atlases)
    if (a)
      if (auto s = a->getSprite(spriteName)) return s;
  return nullptr;
}

}  // namespace engine

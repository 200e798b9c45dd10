/*
 * Finds assets by kind and reference, runs the installed loader on a miss and caches the result,
 * failures included. Loaders and cache share mutex_, which is released while a loader runs.
 * assetRef takes the reference text out of a JSON value for the field readers.
 */
#include "engine/res/assets.h"

#include "engine/core/log.h"
#include "engine/res/asset_fields.h"

namespace engine {

AssetRegistry& AssetRegistry::instance() {
  static AssetRegistry r;
  return r;
}

void AssetRegistry::setLoader(const std::string& kind, Loader loader) {
  std::lock_guard lock(mutex_);
  loaders_[kind] = std::move(loader);
}

bool AssetRegistry::hasLoader(const std::string& kind) const {
  std::lock_guard lock(mutex_);
  return loaders_.count(kind) != 0;
}

std::shared_ptr<void> AssetRegistry::load(const std::string& kind, const std::string& ref,
                                          std::string& err) {
  Loader loader;
  {
    std::lock_guard lock(mutex_);
    auto& byRef = cache_[kind];
    if (auto it = byRef.find(ref); it != byRef.end()) {
      // A cached failure yields this general message; the loader's own reason is reported only by
      // the call that ran it.
      if (!it->second) err = "could not load " + kind + " '" + ref + "'";
      return it->second;
    }
    auto l = loaders_.find(kind);
    if (l == loaders_.end()) {
      err = "no loader for assets of kind '" + kind + "'";
      return nullptr;
    }
    // Copied so it can run unlocked, which lets a loader call load for assets it depends on. Two
    // threads missing together both run it, and the later result stays cached.
    loader = l->second;
  }
  std::shared_ptr<void> asset = loader(ref, err);
  if (!asset) {
    if (err.empty()) err = "could not load " + kind + " '" + ref + "'";
    logError(err);
  }
  std::lock_guard lock(mutex_);
  cache_[kind][ref] = asset;
  return asset;
}

void AssetRegistry::put(const std::string& kind, const std::string& ref,
                        std::shared_ptr<void> asset) {
  std::lock_guard lock(mutex_);
  // Replaces an existing entry, including a cached failure.
  cache_[kind][ref] = std::move(asset);
}

void AssetRegistry::clearCache() {
  std::lock_guard lock(mutex_);
  cache_.clear();
}

void AssetRegistry::clearAll() {
  std::lock_guard lock(mutex_);
  cache_.clear();
  loaders_.clear();
}

std::string assetRef(const Json& j, std::string& err, bool& isNull) {
  isNull = false;
  if (j.is_null()) {
    isNull = true;
    return {};
  }
  if (j.is_object() && j.contains("$asset") && j["$asset"].is_string())
    return j["$asset"].get<std::string>();
  err = "expected an asset reference {\"$asset\": \"...\"}";
  return {};
}

}  // namespace engine

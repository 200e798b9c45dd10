#pragma once
// The asset registry: loaders by kind ("sprite", "material", "audio", "text",
// "template", ...) that modules install, with a cache per kind and reference.
// A failed load is logged once and cached as null, never retried.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace engine {

class AssetRegistry {
 public:
  using Loader = std::function<std::shared_ptr<void>(const std::string& ref, std::string& err)>;

  static AssetRegistry& instance();

  void setLoader(const std::string& kind, Loader loader);
  bool hasLoader(const std::string& kind) const;
  // Loads (or returns the cached) asset; null with `err` set on failure.
  std::shared_ptr<void> load(const std::string& kind, const std::string& ref, std::string& err);
  template <class T>
  std::shared_ptr<T> get(const std::string& kind, const std::string& ref) {
    std::string err;
    return std::static_pointer_cast<T>(load(kind, ref, err));
  }
  // Puts an asset into the cache directly (tests, generated assets).
  void put(const std::string& kind, const std::string& ref, std::shared_ptr<void> asset);
  void clearCache();
  void clearAll();

 private:
  mutable std::mutex mutex_;
  std::map<std::string, Loader> loaders_;
  std::map<std::string, std::map<std::string, std::shared_ptr<void>>> cache_;
};

}  // namespace engine

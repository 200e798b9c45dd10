#pragma once
// The resource factories' shared lookup: a packaged resource by full path through the
// asset registry, cached under the short path; a miss is stored as null and logged at
// each request.
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/ordered_map.h"
#include "engine/res/assets.h"

template <class T>
std::shared_ptr<T> cached(engine::OrderedMap<std::string, std::shared_ptr<T>>& cache,
                          const char* kind, const std::string& loadPath, const std::string& path) {
  const std::string full = loadPath + path;
  std::shared_ptr<T> r;
  if (auto it = cache.find(path); it != cache.end()) {
    r = it->second;
  } else {
    r = engine::AssetRegistry::instance().get<T>(kind, full);
    cache.insert_or_assign(path, r);
  }
  if (!r) engine::logError(path + "的资源获取失败, 失败路径" + full);
  return r;
}

/*
 * Serves materials by short name through cached(), with "Materials/" as the folder.
 */
#include "framework/factories/MaterialFactory.h"

#include "framework/factories/ResourceCache.h"

engine::MaterialPtr MaterialFactory::GetSingleResources(const std::string& resourcePath) {
  return cached(factoryDic, "material", loadPath, resourcePath);
}

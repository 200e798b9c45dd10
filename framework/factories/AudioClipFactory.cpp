/*
 * Serves sound clips by short name through the shared cached() lookup in ResourceCache.h.
 */
#include "framework/factories/AudioClipFactory.h"

#include "framework/factories/ResourceCache.h"

engine::AudioClipPtr AudioClipFactory::GetSingleResources(const std::string& resourcePath) {
  return cached(factoryDic, "audio", loadPath, resourcePath);
}

/*
 * Serves sprites from two sources: single images by path, loaded on demand and cached in
 * factoryDic, and named sprites from the two atlases loaded in the constructor. The atlas lookup
 * neither fills nor reads factoryDic.
 */
#include "framework/factories/SpriteFactory.h"

#include "engine/core/log.h"
#include "framework/factories/ABManager.h"

SpriteFactory::SpriteFactory() {
  modelAtlas = ABManager::LoadResource<engine::SpriteAtlas>(loadAtlasPath + "Model.spriteatlas");
  contentAtlas =
      ABManager::LoadResource<engine::SpriteAtlas>(loadAtlasPath + "Content.spriteatlas");
  engine::logError("加载图集");
}

engine::SpritePtr SpriteFactory::GetSingleResources(const std::string& resourcePath) {
  const std::string assetName = loadPath + resourcePath + ".png";
  engine::SpritePtr r;
  // A stored null counts as a hit, so a failed image is logged at each request but not loaded
  // again.
  if (auto it = factoryDic.find(resourcePath); it != factoryDic.end()) {
    r = it->second;
  } else {
    r = ABManager::LoadResource<engine::Sprite>(assetName);
    factoryDic.insert_or_assign(resourcePath, r);
  }
  if (!r) engine::logError(resourcePath + "的资源获取失败, 失败路径" + assetName);
  return r;
}

engine::SpritePtr SpriteFactory::GetSingleResourcesByAtlas(const std::string& name,
                                                           AtlasType atlasType) const {
  // Stays null for an AtlasType outside the two known values.
  const engine::SpriteAtlas* atlas = nullptr;
  if (atlasType == AtlasType::Content)
    atlas = contentAtlas.get();
  else if (atlasType == AtlasType::MODEL)
    atlas = modelAtlas.get();
  return atlas ? atlas->getSprite(name) : nullptr;
}

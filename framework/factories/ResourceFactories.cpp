/*
 * Implements the lookups of the clip, material and sprite factories and the manager that owns
 * them. Clips and materials go through cached() to the asset registry, while sprites and atlases
 * come from ABManager. The lookups by path fill their factory's factoryDic under the short path,
 * so a path is loaded once per factory even when the load fails. Constructing FactoryManager
 * creates the factories together, which also loads the sprite atlases.
 */
#include "engine/core/log.h"
#include "engine/res/assets.h"
#include "framework/factories/ABManager.h"
#include "framework/factories/AudioClipFactory.h"
#include "framework/factories/FactoryManager.h"
#include "framework/factories/GameFactory.h"
#include "framework/factories/MaterialFactory.h"
#include "framework/factories/SpriteFactory.h"
#include "framework/factories/UIFactory.h"
#include "framework/factories/UIPanleFactory.h"

namespace {

// A packaged resource by full path through the asset registry, cached under the short
// path; a miss is stored as null and logged at each request.
template <class T>
std::shared_ptr<T> cached(engine::OrderedMap<std::string, std::shared_ptr<T>>& cache,
                          const char* kind, const std::string& loadPath, const std::string& path) {
  const std::string full = loadPath + path;
  std::shared_ptr<T> r;
  // Testing for the key and not for a null value makes a failed load final: with loadPath "Sound/"
  // and path "click", a miss on "Sound/click" stores null under "click", and later calls log again
  // without another load.
  if (auto it = cache.find(path); it != cache.end()) {
    r = it->second;
  } else {
    r = engine::AssetRegistry::instance().get<T>(kind, full);
    cache.insert_or_assign(path, r);
  }
  if (!r) engine::logError(path + "的资源获取失败, 失败路径" + full);
  return r;
}

}  // namespace

engine::AudioClipPtr AudioClipFactory::GetSingleResources(const std::string& resourcePath) {
  return cached(factoryDic, "audio", loadPath, resourcePath);
}

engine::MaterialPtr MaterialFactory::GetSingleResources(const std::string& resourcePath) {
  return cached(factoryDic, "material", loadPath, resourcePath);
}

SpriteFactory::SpriteFactory() {
  modelAtlas = ABManager::LoadResource<engine::SpriteAtlas>(loadAtlasPath + "Model.spriteatlas");
  contentAtlas =
      ABManager::LoadResource<engine::SpriteAtlas>(loadAtlasPath + "Content.spriteatlas");
  // Logged on every construction, so this entry does not signal a failed load.
  engine::logError("加载图集");
}

engine::SpritePtr SpriteFactory::GetSingleResources(const std::string& resourcePath) {
  // Callers pass the path without folder or extension: "a/b" is loaded as "Assets/Images/a/b.png"
  // but cached as "a/b".
  const std::string assetName = loadPath + resourcePath + ".png";
  engine::SpritePtr r;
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
  const engine::SpriteAtlas* atlas = nullptr;
  if (atlasType == AtlasType::Content)
    atlas = contentAtlas.get();
  else if (atlasType == AtlasType::MODEL)
    atlas = modelAtlas.get();
  // A missing atlas gives null without a log entry here, unlike the lookup by path.
  return atlas ? atlas->getSprite(name) : nullptr;
}

FactoryManager::FactoryManager() {
  factoryDic.insert_or_assign(FactoryType::UIPanelFactory, std::make_unique<UIPanleFactory>());
  factoryDic.insert_or_assign(FactoryType::UIFactory, std::make_unique<UIFactory>());
  factoryDic.insert_or_assign(FactoryType::GameFactory, std::make_unique<GameFactory>());
  audioClipFactory = std::make_unique<AudioClipFactory>();
  spriteFactory = std::make_unique<SpriteFactory>();
  materialFactory = std::make_unique<MaterialFactory>();
}

IBaseFactory* FactoryManager::GetFactory(FactoryType type) const {
  auto it = factoryDic.find(type);
  if (it == factoryDic.end()) {
    engine::logError("没有这种工厂: " + std::to_string(static_cast<int>(type)));
    return nullptr;
  }
  return it->second.get();
}

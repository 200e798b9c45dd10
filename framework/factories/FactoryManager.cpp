/*
 * Builds the factories up front and finds the pooled ones by FactoryType. The clip, sprite and
 * material caches are reached directly through their members instead.
 */
#include "framework/factories/FactoryManager.h"

#include "engine/core/log.h"
#include "framework/factories/AudioClipFactory.h"
#include "framework/factories/GameFactory.h"
#include "framework/factories/MaterialFactory.h"
#include "framework/factories/SpriteFactory.h"
#include "framework/factories/UIFactory.h"
#include "framework/factories/UIPanleFactory.h"

FactoryManager::FactoryManager() {
  factoryDic.insert_or_assign(FactoryType::UIPanelFactory, std::make_unique<UIPanleFactory>());
  factoryDic.insert_or_assign(FactoryType::UIFactory, std::make_unique<UIFactory>());
  factoryDic.insert_or_assign(FactoryType::GameFactory, std::make_unique<GameFactory>());
  audioClipFactory = std::make_unique<AudioClipFactory>();
  // The SpriteFactory constructor loads its atlases, so the bundles must be open before a
  // FactoryManager is made.
  spriteFactory = std::make_unique<SpriteFactory>();
  materialFactory = std::make_unique<MaterialFactory>();
}

IBaseFactory* FactoryManager::GetFactory(FactoryType type) const {
  auto it = factoryDic.find(type);
  if (it == factoryDic.end()) {
    engine::logError("no such factory: " + std::to_string(static_cast<int>(type)));
    return nullptr;
  }
  // The manager keeps ownership; callers must not delete the pointer.
  return it->second.get();
}

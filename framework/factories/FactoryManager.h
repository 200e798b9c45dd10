#pragma once
// Owns the three template factories and the clip, sprite and material caches.
#include <memory>

#include "engine/core/ordered_map.h"
#include "framework/factories/AudioClipFactory.h"
#include "framework/factories/FactoryType.h"
#include "framework/factories/IBaseFactory.h"
#include "framework/factories/MaterialFactory.h"
#include "framework/factories/SpriteFactory.h"

class FactoryManager {
 public:
  FactoryManager();

  engine::OrderedMap<FactoryType, std::unique_ptr<IBaseFactory>> factoryDic;
  std::unique_ptr<AudioClipFactory> audioClipFactory;
  std::unique_ptr<SpriteFactory> spriteFactory;
  std::unique_ptr<MaterialFactory> materialFactory;

  // The factory of a kind, or null (logged) for a value that names none.
  IBaseFactory* GetFactory(FactoryType type) const;
};

#pragma once
// Sound clips by name: packaged "Sound/" + name, loaded once (a failed load stays null).
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/ordered_map.h"
#include "framework/factories/IBaseResourceFactory.h"

class AudioClipFactory : public IBaseResourceFactory<engine::AudioClip> {
 public:
  engine::OrderedMap<std::string, engine::AudioClipPtr> factoryDic;
  std::string loadPath = "Sound/";

  engine::AudioClipPtr GetSingleResources(const std::string& resourcePath) override;
};

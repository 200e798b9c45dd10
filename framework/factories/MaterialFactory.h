#pragma once
// Materials by name: packaged "Materials/" + name, loaded once (a failed load stays null).
#include <string>

#include "engine/core/ordered_map.h"
#include "engine/render/material.h"

class MaterialFactory {
 public:
  engine::OrderedMap<std::string, engine::MaterialPtr> factoryDic;
  std::string loadPath = "Materials/";

  engine::MaterialPtr GetSingleResources(const std::string& resourcePath);
};

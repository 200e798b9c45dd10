#pragma once
// Sprites by path ("Assets/Images/" + path + ".png", through the bundle loader, cached)
// and by name from the two sprite atlases of the bundles (part pictures and icons).
#include <string>

#include "engine/core/ordered_map.h"
#include "engine/render/sprite.h"
#include "engine/res/atlas.h"

class SpriteFactory {
 public:
  enum class AtlasType : int { MODEL = 0, Content = 1 };

  // Loads the two atlases; the bundles must be open by then.
  SpriteFactory();

  engine::OrderedMap<std::string, engine::SpritePtr> factoryDic;
  std::string loadPath = "Assets/Images/";
  std::string loadAtlasPath = "Assets/Atlas/";
  engine::SpriteAtlasPtr modelAtlas;
  engine::SpriteAtlasPtr contentAtlas;

  engine::SpritePtr GetSingleResources(const std::string& resourcePath);
  // The atlas sprite of that name; null for a missing atlas or name or another type.
  engine::SpritePtr GetSingleResourcesByAtlas(const std::string& name, AtlasType atlasType) const;
};

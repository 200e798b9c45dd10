#pragma once
// The sprite atlases that "atlas:NAME" references look in, in registration order.
#include <string>

#include "engine/res/atlas.h"

namespace engine {

void registerAtlas(const std::string& key, SpriteAtlasPtr atlas);
void unregisterAtlas(const std::string& key);
void clearAtlases();
// The first registered atlas's sprite of that name, or null.
SpritePtr findAtlasSprite(const std::string& spriteName);

}  // namespace engine

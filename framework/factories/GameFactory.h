#pragma once
// Game objects: "Prefabs/Game/" + name.
#include "framework/BaseFactory.h"

class GameFactory : public BaseFactory {
 public:
  GameFactory() { loadPath += "Game/"; }
};

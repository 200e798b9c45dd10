#pragma once
// Game objects: "Prefabs/Game/" + name.
#include "framework/factories/BaseFactory.h"

class GameFactory : public BaseFactory {
 public:
  GameFactory() { loadPath += "Game/"; }
};

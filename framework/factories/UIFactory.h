#pragma once
// List items and other UI pieces: "Prefabs/UI/" + name.
#include "framework/factories/BaseFactory.h"

class UIFactory : public BaseFactory {
 public:
  UIFactory() { loadPath += "UI/"; }
};

/*
 * Pools panel objects through BaseFactory, changing only the template folder.
 */
#pragma once
// Panels: "Prefabs/UIPanel/" + name.
#include "framework/factories/BaseFactory.h"

class UIPanleFactory : public BaseFactory {
 public:
  UIPanleFactory() { loadPath += "UIPanel/"; }
};

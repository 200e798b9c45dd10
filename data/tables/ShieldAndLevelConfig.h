#pragma once
// A level table kept as data only; nothing in the game reads it.
#include "engine/core/ordered_map.h"

struct Class_ShieldAndLevelConfig {};

class ShieldAndLevelConfig {
 public:
  using Dictionary = engine::OrderedMap<double, Class_ShieldAndLevelConfig>;
  static const Dictionary& list();  // always empty
};

#pragma once
// A level table kept as data only; nothing in the game reads it.
#include "engine/core/ordered_map.h"

struct Class_ShieldIosIevelConfig {
  double LevelIDIOS = 0;
};

class ShieldIosIevelConfig {
 public:
  using Dictionary = engine::OrderedMap<double, Class_ShieldIosIevelConfig>;
  static const Dictionary& list();
};

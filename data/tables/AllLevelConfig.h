#pragma once
// A level table kept as data only; nothing in the game reads it.
#include "engine/core/ordered_map.h"

struct Class_AllLevelConfig {
  double level = 0;
  double tipType = 0;
  double TitleId = 0;
  double tipID1 = 0;
  double PassId = 0;
};

class AllLevelConfig {
 public:
  using Dictionary = engine::OrderedMap<double, Class_AllLevelConfig>;
  static const Dictionary& list();
};

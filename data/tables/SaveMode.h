#pragma once
// A level table kept as data only; nothing in the game reads it.
#include "engine/core/ordered_map.h"

struct Class_SaveMode {
  double id = 0;
  double mode = 0;
  double time = 0;
};

class SaveMode {
 public:
  using Dictionary = engine::OrderedMap<double, Class_SaveMode>;
  static const Dictionary& list();
};

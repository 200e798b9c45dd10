#pragma once
// Tab locks: one row per character and slot whose chooser tab may start locked.
#include "engine/core/ordered_map.h"

struct Class_partsunlock {
  double id = 0;
  double character = 0;  // CharcterType value
  double parts = 0;      // PartSpriteType value
  double unlock = 0;     // 1: the tab starts locked
};

class partsunlock {
 public:
  using Dictionary = engine::OrderedMap<double, Class_partsunlock>;
  static const Dictionary& list();
};

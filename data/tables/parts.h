#pragma once
// Part entries: one row per picture that can be put on a model layer.
#include <string>

#include "engine/core/ordered_map.h"

struct Class_parts {
  double id = 0;         // 1 to 2316 in table order
  double character = 0;  // owning character, a CharcterType value (0: shared)
  double parts = 0;      // part slot, a PartSpriteType value
  std::string modelID;   // part entry id of the picture on the model layer
  std::string cotentID;  // part entry id of the chooser icon and key of the lock tables
  double unlock = 0;    // lock value: 0 free, 1 until an ad is watched, 4 the same while ads are on
  double canColor = 0;  // 1: the slot offers the colour page
  double canMove = 0;   // 1: the slot offers the move page
  double canClose = 0;  // 1: the slot may be emptied and starts empty in a new save
};

class parts {
 public:
  using Dictionary = engine::OrderedMap<double, Class_parts>;
  static const Dictionary& list();
};

#pragma once
// Character packs of the store, keyed by the pack's CharcterType value.
#include <string>

#include "engine/core/ordered_map.h"

struct Class_Shop {
  double ID = 0;
  std::string name;
  double points = 0;     // price in points
  double dollar = 0;     // price shown in dollars
  double titleID = 0;    // LanguageTable id of the title
  double explainID = 0;  // LanguageTable id of the description
  double isLock = 0;     // 1: the pack must be bought
};

class Shop {
 public:
  using Dictionary = engine::OrderedMap<double, Class_Shop>;
  static const Dictionary& list();
};

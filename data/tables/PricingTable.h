#pragma once
// In-app products.
#include <string>

#include "engine/core/ordered_map.h"

struct Class_PricingTable {
  double Id = 0;
  std::string Name;
  double Name_EN = 0;
  double Type = 0;
  double Fron = 0;
  double FristDouble = 0;
  double reset = 0;
  double Limit = 0;
  double Rewards = 0;
  double Price = 0;
  double Price_HKD = 0;
  double OriginalPrice = 0;
  double Sale = 0;
  std::string itemIosID;  // product id on the other platform
  std::string itemAndID;  // product id sent to the store on Android
};

class PricingTable {
 public:
  using Dictionary = engine::OrderedMap<double, Class_PricingTable>;
  static const Dictionary& list();
};

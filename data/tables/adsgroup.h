#pragma once
// Ad bundles: part entries opened together after a number of rewarded ads.
#include <string>

#include "engine/core/ordered_map.h"

struct Class_adsgroup {
  double id = 0;
  double advSumTime = 0;  // rewarded ads needed to finish the bundle
  std::string parts;      // member part entry ids joined by "&"
};

class adsgroup {
 public:
  using Dictionary = engine::OrderedMap<double, Class_adsgroup>;
  static const Dictionary& list();
};

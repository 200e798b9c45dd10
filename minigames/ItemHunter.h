#pragma once
// A cell of a lattice game: data only, filled in by the game that uses it.
//
// Template fields ("ItemHunter"): id, pos [x, y, z], OnPointerDownPos [x, y, z].
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

class ItemHunter : public engine::Component {
 public:
  int id = 0;
  engine::Vec3 pos;
  std::vector<int> latticeIds;
  engine::Vec3 OnPointerDownPos;
};

#pragma once
// Tab and content counts with fixed defaults.
#include <cstdint>
#include <vector>

struct Stage {
  std::int32_t tabNum = 28;
  std::vector<std::int32_t> contentNum{30, 100, 1, 10, 25};
};

/*
 * Turns a compile-time array of level rows into a map keyed by level, built on the first call to
 * list() and shared by later callers.
 */
#include "data/tables/AllLevelConfig.h"

#include "data/tables/TableKeys.h"

namespace {

// Integer form of a row, filled by position, so a new column has to be added here, in the rows and
// in the map initializer in the same order.
struct AllLevelConfigRow {
  int level, tipType, TitleId, tipID1, PassId;
};

// Columns: level, tipType, TitleId, tipID1, PassId.
// clang-format off
constexpr AllLevelConfigRow kAllLevelConfig[] = {
    {30, 0, 0, 0, 0}, {27, 0, 0, 0, 0}, {28, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {2, 0, 0, 0, 0}, {3, 0, 0, 0, 0},
    {4, 0, 0, 0, 0}, {5, 0, 0, 0, 0}, {6, 0, 0, 0, 0}, {7, 0, 0, 0, 0}, {8, 0, 0, 0, 0}, {9, 0, 0, 0, 0},
    {10, 0, 0, 0, 0}, {11, 0, 0, 0, 0}, {12, 0, 0, 0, 0}, {13, 0, 0, 0, 0}, {14, 0, 0, 0, 0}, {15, 0, 0, 0, 0},
    {16, 0, 0, 0, 0}, {17, 0, 0, 0, 0}, {18, 0, 0, 0, 0}, {19, 0, 0, 0, 0}, {20, 0, 0, 0, 0}, {21, 0, 0, 0, 0},
    {22, 0, 0, 0, 0}, {23, 0, 0, 0, 0}, {24, 0, 0, 0, 0}, {25, 0, 0, 0, 0}, {26, 0, 0, 0, 0}, {29, 0, 0, 0, 0},
    {31, 0, 0, 0, 0}, {32, 0, 0, 0, 0}, {33, 0, 0, 0, 0}, {34, 0, 0, 0, 0}, {35, 0, 0, 0, 0}, {36, 0, 0, 0, 0},
    {37, 0, 0, 0, 0}, {38, 0, 0, 0, 0}, {39, 0, 0, 0, 0}, {40, 0, 0, 0, 0}, {41, 0, 0, 0, 0}, {42, 0, 0, 0, 0},
    {43, 0, 0, 0, 0}, {44, 0, 0, 0, 0}, {45, 0, 0, 0, 0}, {46, 0, 0, 0, 0}, {47, 0, 0, 0, 0}, {48, 0, 0, 0, 0},
    {49, 0, 0, 0, 0}, {50, 0, 0, 0, 0}, {51, 0, 0, 0, 0}, {52, 0, 0, 0, 0}, {53, 0, 0, 0, 0}, {54, 0, 0, 0, 0},
    {55, 0, 0, 0, 0}, {56, 0, 0, 0, 0},
};
// clang-format on
static_assert(KeysUnique(kAllLevelConfig, [](const AllLevelConfigRow& r) { return r.level; }));

}  // namespace

const AllLevelConfig::Dictionary& AllLevelConfig::list() {
  static const Dictionary table = [] {
    Dictionary d;
    for (const auto& r : kAllLevelConfig) {
      // Each level must appear once, which the assertion above enforces, since the map holds one
      // row per key. The double casts are explicit because braces reject narrowing from a
      // non-constant int.
      d.try_emplace(r.level,
                    Class_AllLevelConfig{double(r.level), double(r.tipType), double(r.TitleId),
                                         double(r.tipID1), double(r.PassId)});
    }
    return d;
  }();
  return table;
}

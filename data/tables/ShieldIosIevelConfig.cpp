/*
 * Turns a constant list of levels 1 to 26 into a dictionary on first use, each level being both
 * key and record.
 */
#include "data/tables/ShieldIosIevelConfig.h"

#include "data/tables/TableKeys.h"

namespace {

constexpr int kShieldIosLevels[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                    14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26};
// Protects the one-record-per-level rule when the list is edited.
static_assert(KeysUnique(kShieldIosLevels, [](int level) { return level; }));

}  // namespace

const ShieldIosIevelConfig::Dictionary& ShieldIosIevelConfig::list() {
  static const Dictionary table = [] {
    Dictionary d;
    for (int level : kShieldIosLevels)
      d.try_emplace(level, Class_ShieldIosIevelConfig{double(level)});
    return d;
  }();
  return table;
}

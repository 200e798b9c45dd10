#include "data/tables/SaveMode.h"

#include "data/tables/TableKeys.h"

namespace {

// Columns: id (1 to 23); mode and time are 0 in every row.
constexpr int kSaveModeIds[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23};
static_assert(KeysUnique(kSaveModeIds, [](int id) { return id; }));

}  // namespace

const SaveMode::Dictionary& SaveMode::list() {
  static const Dictionary table = [] {
    Dictionary d;
    for (int id : kSaveModeIds) d.try_emplace(id, Class_SaveMode{double(id), 0, 0});
    return d;
  }();
  return table;
}

// The part entry table. Its rows are generated content (PartsRows.inc); this file
// turns them into the table's dictionary on first use.
#include "data/tables/parts.h"

#include <cstddef>
#include <iterator>

namespace {

struct PartsRow {
  int id;
  int character;
  int parts;
  const char* modelID;
  const char* cotentID;
  int unlock;
  int canColor;
  int canMove;
  int canClose;
};

constexpr PartsRow kRows[] = {
#include "data/tables/PartsRows.inc"
};

// Ids run 1, 2, 3, ... in table order, so no key appears twice.
constexpr bool IdsCountUpFromOne() {
  for (std::size_t i = 0; i < std::size(kRows); ++i) {
    if (kRows[i].id != static_cast<int>(i) + 1) return false;
  }
  return true;
}
static_assert(std::size(kRows) == 2316, "the part table has 2316 rows");
static_assert(IdsCountUpFromOne(), "part table ids must be 1 to 2316 in table order");

}  // namespace

const parts::Dictionary& parts::list() {
  static const Dictionary table = [] {
    Dictionary d;
    for (const PartsRow& r : kRows) {
      d.try_emplace(r.id, Class_parts{double(r.id), double(r.character), double(r.parts), r.modelID,
                                      r.cotentID, double(r.unlock), double(r.canColor),
                                      double(r.canMove), double(r.canClose)});
    }
    return d;
  }();
  return table;
}

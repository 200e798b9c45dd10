/*
 * Keeps the character packs as constant rows and copies them into a dictionary on first use, in
 * row order and keyed by ID.
 */
#include "data/tables/Shop.h"

#include "data/tables/TableKeys.h"

namespace {

struct ShopRow {
  int ID;
  const char* name;
  // Independent prices: row 4 costs 2401 points or 3.4 dollars, so neither can be computed from
  // the other.
  double points, dollar;
  int titleID, explainID, isLock;
};

constexpr ShopRow kShop[] = {
    {1, "Girl Moxa", 1400, 1.4, 101, 102, 0},  {2, "VoraSeries", 2400, 2.4, 103, 104, 0},
    {3, "character3", 2400, 2.4, 105, 106, 1}, {4, "character4", 2401, 3.4, 106, 107, 0},
    {5, "character5", 2402, 4.4, 108, 108, 0},
};
static_assert(KeysUnique(kShop, [](const ShopRow& r) { return r.ID; }));

}  // namespace

const Shop::Dictionary& Shop::list() {
  static const Dictionary table = [] {
    Dictionary d;
    for (const auto& r : kShop) {
      d.try_emplace(r.ID, Class_Shop{double(r.ID), r.name, r.points, r.dollar, double(r.titleID),
                                     double(r.explainID), double(r.isLock)});
    }
    return d;
  }();
  return table;
}

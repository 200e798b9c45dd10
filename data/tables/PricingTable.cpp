/*
 * Builds the in-app product dictionary from constant rows on the first call to list(), keyed by
 * Id. Columns absent from the rows keep the record's default of 0.
 */
#include "data/tables/PricingTable.h"

#include <utility>

#include "data/tables/TableKeys.h"

namespace {

struct PricingRow {
  int Id;
  const char* Name;
  int Type;
  double Price;
  const char* itemIosID;
  const char* itemAndID;
};

// Columns: Id, Name, Type, Price, itemIosID, itemAndID; the other columns are 0 in every row.
constexpr PricingRow kPricing[] = {
    {51000, "NO ADS", 6, 3.99, "com.ios.rixa.maker1", "com.and.rixa.maker1"},
    {51001, "character3", 5, 4.99, "com.ios.rixa.maker2", "com.and.rixa.maker2"},
};
static_assert(KeysUnique(kPricing, [](const PricingRow& r) { return r.Id; }));

}  // namespace

const PricingTable::Dictionary& PricingTable::list() {
  static const Dictionary table = [] {
    Dictionary d;
    for (const auto& r : kPricing) {
      Class_PricingTable row;
      row.Id = r.Id;
      row.Name = r.Name;
      row.Type = r.Type;
      row.Price = r.Price;
      row.itemIosID = r.itemIosID;
      row.itemAndID = r.itemAndID;
      // The move hands over the strings without copying them; row is a new object in each pass,
      // and its double key is unaffected by moving.
      d.try_emplace(row.Id, std::move(row));
    }
    return d;
  }();
  return table;
}

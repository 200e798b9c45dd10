#include "data/tables/PricingTable.h"

#include "data/tables/TableKeys.h"

namespace {

constexpr int kPricingIds[] = {51000, 51001};
static_assert(KeysUnique(kPricingIds, [](int id) { return id; }));

}  // namespace

const PricingTable::Dictionary& PricingTable::list() {
  static const Dictionary table = [] {
    Dictionary d;
    Class_PricingTable noAds;
    noAds.Id = kPricingIds[0];
    noAds.Name = "NO ADS";
    noAds.Type = 6;
    noAds.Price = 3.99;
    noAds.itemIosID = "com.ios.rixa.maker1";
    noAds.itemAndID = "com.and.rixa.maker1";
    d.try_emplace(noAds.Id, noAds);
    Class_PricingTable pack;
    pack.Id = kPricingIds[1];
    pack.Name = "character3";
    pack.Type = 5;
    pack.Price = 4.99;
    pack.itemIosID = "com.ios.rixa.maker2";
    pack.itemAndID = "com.and.rixa.maker2";
    d.try_emplace(pack.Id, pack);
    return d;
  }();
  return table;
}

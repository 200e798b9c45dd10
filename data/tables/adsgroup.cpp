/*
 * Stores the ad bundles as constant rows and copies them into a dictionary by id on first use. The
 * member list stays one joined text, which readers have to split.
 */
#include "data/tables/adsgroup.h"

#include "data/tables/TableKeys.h"

namespace {

struct AdsGroupRow {
  // Set to 2 in each row, although a bundle lists five entries.
  int id, advSumTime;
  const char* parts;
};

constexpr AdsGroupRow kAdsGroup[] = {
    {1, 2, "1.21.3&1.4.2&1.19.12&1.20.13&1.8.5"}, {2, 2, "1.3.4&1.8.14&1.19.14&1.21.14&1.24.10"},
    {3, 2, "2.3.3&2.4.4&2.8.8&2.21.3&2.24.9"},    {4, 2, "2.24.8&2.21.8&2.20.9&2.2.2&2.1.4"},
    {5, 2, "4.3.3&4.4.8&4.8.8&4.19.7&4.20.3"},    {6, 2, "4.21.6&4.24.7&4.13.3&4.7.8&4.2.2"},
};
static_assert(KeysUnique(kAdsGroup, [](const AdsGroupRow& r) { return r.id; }));

}  // namespace

const adsgroup::Dictionary& adsgroup::list() {
  static const Dictionary table = [] {
    Dictionary d;
    for (const auto& r : kAdsGroup) {
      d.try_emplace(r.id, Class_adsgroup{double(r.id), double(r.advSumTime), r.parts});
    }
    return d;
  }();
  return table;
}

// The small tables: tab locks, character packs, in-app prices, ad bundles, and the
// level tables that are kept as data only.
#include <cstddef>
#include <iterator>

#include "data/tables/Tables.h"

namespace {

// Tests each row's key against the keys of the rows after it, so a pair is compared once and no
// row meets itself: three rows give the pairs 0-1, 0-2 and 1-2. The work grows with the square of
// N but costs only compile time, because the callers sit in static_assert. The key function must
// therefore be usable in a constant expression, as these captureless lambdas are.
template <class Row, std::size_t N, class KeyOf>
constexpr bool KeysUnique(const Row (&rows)[N], KeyOf key) {
  for (std::size_t i = 0; i < N; ++i) {
    for (std::size_t j = i + 1; j < N; ++j) {
      if (key(rows[i]) == key(rows[j])) return false;
    }
  }
  return true;
}

// ---------------------------------------------------------------------------------------
struct PartsUnlockRow {
  // The id cannot be computed from the other columns. Characters 1, 2 and 4 have 33 consecutive
  // rows each, character 3 has none, and character 5 has no row for parts 11 and 22, so id 109 is
  // part 10 and id 110 is part 12. The unlock flag also differs by character: it is 1 at parts 8,
  // 19, 20 and 24 for 1, 2 and 4, but at 8, 17, 20 and 26 for 5.
  int id, character, parts, unlock;
};

// Columns: id, character, parts, unlock.
// clang-format off
constexpr PartsUnlockRow kPartsUnlock[] = {
    {1, 1, 1, 0}, {2, 1, 2, 0}, {3, 1, 3, 0}, {4, 1, 4, 0}, {5, 1, 5, 0}, {6, 1, 6, 0},
    {7, 1, 7, 0}, {8, 1, 8, 1}, {9, 1, 9, 0}, {10, 1, 10, 0}, {11, 1, 11, 0}, {12, 1, 12, 0},
    {13, 1, 13, 0}, {14, 1, 14, 0}, {15, 1, 15, 0}, {16, 1, 16, 0}, {17, 1, 17, 0}, {18, 1, 18, 0},
    {19, 1, 19, 1}, {20, 1, 20, 1}, {21, 1, 21, 0}, {22, 1, 22, 0}, {23, 1, 23, 0}, {24, 1, 24, 1},
    {25, 1, 25, 0}, {26, 1, 26, 0}, {27, 1, 27, 0}, {28, 1, 28, 0}, {29, 1, 29, 0}, {30, 1, 30, 0},
    {31, 1, 31, 0}, {32, 1, 32, 0}, {33, 1, 33, 0}, {34, 2, 1, 0}, {35, 2, 2, 0}, {36, 2, 3, 0},
    {37, 2, 4, 0}, {38, 2, 5, 0}, {39, 2, 6, 0}, {40, 2, 7, 0}, {41, 2, 8, 1}, {42, 2, 9, 0},
    {43, 2, 10, 0}, {44, 2, 11, 0}, {45, 2, 12, 0}, {46, 2, 13, 0}, {47, 2, 14, 0}, {48, 2, 15, 0},
    {49, 2, 16, 0}, {50, 2, 17, 0}, {51, 2, 18, 0}, {52, 2, 19, 1}, {53, 2, 20, 1}, {54, 2, 21, 0},
    {55, 2, 22, 0}, {56, 2, 23, 0}, {57, 2, 24, 1}, {58, 2, 25, 0}, {59, 2, 26, 0}, {60, 2, 27, 0},
    {61, 2, 28, 0}, {62, 2, 29, 0}, {63, 2, 30, 0}, {64, 2, 31, 0}, {65, 2, 32, 0}, {66, 2, 33, 0},
    {67, 4, 1, 0}, {68, 4, 2, 0}, {69, 4, 3, 0}, {70, 4, 4, 0}, {71, 4, 5, 0}, {72, 4, 6, 0},
    {73, 4, 7, 0}, {74, 4, 8, 1}, {75, 4, 9, 0}, {76, 4, 10, 0}, {77, 4, 11, 0}, {78, 4, 12, 0},
    {79, 4, 13, 0}, {80, 4, 14, 0}, {81, 4, 15, 0}, {82, 4, 16, 0}, {83, 4, 17, 0}, {84, 4, 18, 0},
    {85, 4, 19, 1}, {86, 4, 20, 1}, {87, 4, 21, 0}, {88, 4, 22, 0}, {89, 4, 23, 0}, {90, 4, 24, 1},
    {91, 4, 25, 0}, {92, 4, 26, 0}, {93, 4, 27, 0}, {94, 4, 28, 0}, {95, 4, 29, 0}, {96, 4, 30, 0},
    {97, 4, 31, 0}, {98, 4, 32, 0}, {99, 4, 33, 0}, {100, 5, 1, 0}, {101, 5, 2, 0}, {102, 5, 3, 0},
    {103, 5, 4, 0}, {104, 5, 5, 0}, {105, 5, 6, 0}, {106, 5, 7, 0}, {107, 5, 8, 1}, {108, 5, 9, 0},
    {109, 5, 10, 0}, {110, 5, 12, 0}, {111, 5, 13, 0}, {112, 5, 14, 0}, {113, 5, 15, 0}, {114, 5, 16, 0},
    {115, 5, 17, 1}, {116, 5, 18, 0}, {117, 5, 19, 0}, {118, 5, 20, 1}, {119, 5, 21, 0}, {120, 5, 23, 0},
    {121, 5, 24, 0}, {122, 5, 25, 0}, {123, 5, 26, 1}, {124, 5, 27, 0}, {125, 5, 28, 0}, {126, 5, 29, 0},
    {127, 5, 30, 0}, {128, 5, 31, 0}, {129, 5, 32, 0}, {130, 5, 33, 0},
};
// clang-format on
static_assert(KeysUnique(kPartsUnlock, [](const PartsUnlockRow& r) { return r.id; }));

// ---------------------------------------------------------------------------------------
struct ShopRow {
  // The strings are plain pointers to literals so that the rows can be constexpr; the std::string
  // members of Class_Shop are built from them when the dictionary is filled.
  int ID;
  const char* name;
  double points, dollar;
  int titleID, explainID, isLock;
};

// Row order is the order of the fill, so a new pack belongs at the place where it should be
// enumerated.
constexpr ShopRow kShop[] = {
    {1, "Girl Moxa", 1400, 1.4, 101, 102, 0},  {2, "VoraSeries", 2400, 2.4, 103, 104, 0},
    {3, "character3", 2400, 2.4, 105, 106, 1}, {4, "character4", 2401, 3.4, 106, 107, 0},
    {5, "character5", 2402, 4.4, 108, 108, 0},
};
// Only ID is tested. Other columns may repeat, as 2400 points does in rows 2 and 3.
static_assert(KeysUnique(kShop, [](const ShopRow& r) { return r.ID; }));

// ---------------------------------------------------------------------------------------
constexpr int kPricingIds[] = {51000, 51001};
// The two ids serve as dictionary keys in PricingTable::list(), which picks them by position:
// index 0 is the "NO ADS" product and index 1 the pack. Swapping them would exchange the ids of
// the two products.
static_assert(KeysUnique(kPricingIds, [](int id) { return id; }));

// ---------------------------------------------------------------------------------------
struct AdsGroupRow {
  int id, advSumTime;
  // Five part entry ids of one character, joined by "&". The text has to be cut at "&" before
  // SplitPartEntryId can read a piece: "1.21.3" gives character 1, slot 21, item 3, while the
  // joined text has more than two full stops and gives nothing.
  const char* parts;
};

// Bundles 1 and 2 are for character 1, 3 and 4 for character 2, 5 and 6 for character 4.
constexpr AdsGroupRow kAdsGroup[] = {
    {1, 2, "1.21.3&1.4.2&1.19.12&1.20.13&1.8.5"}, {2, 2, "1.3.4&1.8.14&1.19.14&1.21.14&1.24.10"},
    {3, 2, "2.3.3&2.4.4&2.8.8&2.21.3&2.24.9"},    {4, 2, "2.24.8&2.21.8&2.20.9&2.2.2&2.1.4"},
    {5, 2, "4.3.3&4.4.8&4.8.8&4.19.7&4.20.3"},    {6, 2, "4.21.6&4.24.7&4.13.3&4.7.8&4.2.2"},
};
static_assert(KeysUnique(kAdsGroup, [](const AdsGroupRow& r) { return r.id; }));

// ---------------------------------------------------------------------------------------
struct AllLevelConfigRow {
  // The key is level, not the position of the row. The rows start with 30, 27 and 28 before 1 to
  // 26, so level 1 is found in the fourth row, and a reader that enumerates the dictionary meets
  // level 30 first.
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

// Columns: id (1 to 23); mode and time are 0 in every row.
constexpr int kSaveModeIds[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23};
// A repeated id stops the build here, before two rows could compete for one dictionary key.
static_assert(KeysUnique(kSaveModeIds, [](int id) { return id; }));

// These numbers are both the keys and the sole column of the table, so adding a level means adding
// one number here.
constexpr int kShieldIosLevels[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                    14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26};
static_assert(KeysUnique(kShieldIosLevels, [](int level) { return level; }));

}  // namespace

// Looks rows up by id alone. To find the flag of a given character and part, a caller has to go
// through the rows and compare both columns.
const partsunlock::Dictionary& partsunlock::list() {
  // A function-local static is initialized on the first call, and the language makes concurrent
  // first callers wait until the lambda has returned. Later calls only hand out the reference,
  // which stays valid until the program's static objects are destroyed.
  static const Dictionary table = [] {
    Dictionary d;
    for (const auto& r : kPartsUnlock) {
      d.try_emplace(r.id, Class_partsunlock{double(r.id), double(r.character), double(r.parts),
                                            double(r.unlock)});
    }
    return d;
  }();
  return table;
}

const Shop::Dictionary& Shop::list() {
  static const Dictionary table = [] {
    Dictionary d;
    for (const auto& r : kShop) {
      // The int columns need an explicit double() because brace initialization rejects a narrowing
      // conversion of a value that is not a constant; points and dollar are doubles already. The
      // arguments follow the member order of Class_Shop, so reordering that struct would silently
      // mix up the numeric columns.
      d.try_emplace(r.ID, Class_Shop{double(r.ID), r.name, r.points, r.dollar, double(r.titleID),
                                     double(r.explainID), double(r.isLock)});
    }
    return d;
  }();
  return table;
}

// Fills two records by hand instead of looping over rows, since many columns of Class_PricingTable
// are not set here and keep their default of 0.
const PricingTable::Dictionary& PricingTable::list() {
  static const Dictionary table = [] {
    Dictionary d;
    Class_PricingTable noAds;
    // Id has to be assigned before try_emplace, which takes the key from it. With the default 0
    // left in both records, the two products would share one key.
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

const adsgroup::Dictionary& adsgroup::list() {
  static const Dictionary table = [] {
    Dictionary d;
    for (const auto& r : kAdsGroup) {
      // The list keeps its "&" separators; nothing here checks that the ids exist in the part
      // table.
      d.try_emplace(r.id, Class_adsgroup{double(r.id), double(r.advSumTime), r.parts});
    }
    return d;
  }();
  return table;
}

const AllLevelConfig::Dictionary& AllLevelConfig::list() {
  static const Dictionary table = [] {
    Dictionary d;
    for (const auto& r : kAllLevelConfig) {
      // Whole numbers of this size are exact in a double, so a lookup with the same level compares
      // equal without any rounding.
      d.try_emplace(r.level,
                    Class_AllLevelConfig{double(r.level), double(r.tipType), double(r.TitleId),
                                         double(r.tipID1), double(r.PassId)});
    }
    return d;
  }();
  return table;
}

const SaveMode::Dictionary& SaveMode::list() {
  static const Dictionary table = [] {
    Dictionary d;
    // The zeros need no cast because constant ints that fit may be narrowed inside braces; the
    // loop variable is not a constant and does.
    for (int id : kSaveModeIds) d.try_emplace(id, Class_SaveMode{double(id), 0, 0});
    return d;
  }();
  return table;
}

const ShieldIosIevelConfig::Dictionary& ShieldIosIevelConfig::list() {
  static const Dictionary table = [] {
    Dictionary d;
    for (int level : kShieldIosLevels)
      d.try_emplace(level, Class_ShieldIosIevelConfig{double(level)});
    // Returned by value from the lambda into the const static, so the table can be changed only
    // while it is being filled.
    return d;
  }();
  return table;
}

const ShieldAndLevelConfig::Dictionary& ShieldAndLevelConfig::list() {
  // Default construction leaves the dictionary without entries, so a lookup finds nothing and a
  // loop over it runs zero times.
  static const Dictionary table;
  return table;
}

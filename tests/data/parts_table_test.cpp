// Census of the part entry table against the content rules it was authored under.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/tables/PartIndex.h"
#include "data/tables/PartTypes.h"
#include "data/tables/Tables.h"

namespace {

// Marks an owner that has no entries in a slot. Comparisons with PartEntryCount must turn it into
// 0 first.
constexpr int kNone = -1;

// Entries per slot: Ridad, Zodo, Rerer, Zaza, Vevedu, shared.
const std::map<int, std::vector<int>> kCounts = {
    {1, {20, 20, 20, 20, 20, kNone}},
    {2, {20, 20, 20, 20, 20, kNone}},
    {3, {21, 20, 20, 22, 20, kNone}},
    {4, {20, 20, 20, 20, 20, kNone}},
    {5, {21, 20, 20, 20, 20, kNone}},
    {6, {20, 20, 20, 20, 20, kNone}},
    {7, {20, 10, 10, 10, 10, kNone}},
    {8, {25, 20, 20, 20, 20, kNone}},
    {9, {15, 10, 10, 10, 10, kNone}},
    {10, {15, 10, 10, 10, 10, kNone}},
    {11, {20, 10, 10, 10, kNone, kNone}},
    {12, {20, 10, 10, 10, 10, kNone}},
    {13, {31, 30, 30, 30, 30, kNone}},
    {14, {20, 20, 20, 20, 20, kNone}},
    {15, {10, 10, 10, 10, 10, kNone}},
    {16, {10, 10, 10, 10, 10, kNone}},
    {17, {20, 10, 10, 10, 10, kNone}},
    {18, {26, 20, 20, 20, 20, kNone}},
    {19, {15, 10, 10, 10, 10, kNone}},
    {20, {16, 10, 10, 10, 10, kNone}},
    {21, {16, 10, 10, 10, 10, kNone}},
    {22, {20, 9, 10, 10, kNone, kNone}},
    {23, {20, 10, 10, 10, 10, kNone}},
    {24, {10, 10, 10, 10, 10, kNone}},
    {25, {15, 10, 10, 10, 24, kNone}},
    {26, {21, 21, 21, 21, 21, kNone}},
    {27, {22, 22, 22, 22, 22, kNone}},
    {28, {10, 10, 10, 10, 10, kNone}},
    {29, {kNone, 10, 10, kNone, 10, kNone}},
    {30, {kNone, 10, 10, kNone, 10, kNone}},
    {31, {kNone, kNone, kNone, kNone, kNone, 20}},
    {32, {kNone, kNone, kNone, kNone, kNone, 20}},
    {33, {10, 10, 10, 10, 10, kNone}},
};

// Owner 0, the shared one, reads the last column and owners 1 to 5 read columns 0 to 4: owner 4 in
// slot 3 gives 22, owner 0 in slot 31 gives 20. A slot without a row in kCounts makes at() throw.
int ExpectedCount(int owner, int slot) { return kCounts.at(slot)[owner == 0 ? 5 : owner - 1]; }

// Both ends are included, so Range(1, 28) has 28 numbers; a start above the end gives an empty
// list.
std::vector<int> Range(int from, int to) {
  std::vector<int> v;
  for (int i = from; i <= to; ++i) v.push_back(i);
  return v;
}

std::vector<int> Concat(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> v;
  for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
  return v;
}

// Rows per owner with lock value 0, 1 and 4.
struct LockCounts {
  // The three counts of an owner add up to all its rows, for example 337 + 47 + 145 = 529 for
  // owner 1, whose ids end at 529.
  int owner, free, ad, adWhileAdsOn;
};
const LockCounts kLockCounts[] = {
    {1, 337, 47, 145}, {2, 305, 39, 98},  {3, 314, 38, 91},
    {4, 270, 37, 118}, {5, 267, 44, 126}, {0, 29, 4, 7},
};

// An unknown id gives -1, which equals none of the pinned values, so a missing entry fails the
// check instead of passing as free.
int Lock(const std::string& id) {
  const auto loc = LocatePartEntry(id);
  return loc ? static_cast<int>(loc->row->unlock) : -1;
}

TEST(PartsTableTest, RowsAreInIdOrder) {
  const auto& table = parts::list();
  ASSERT_EQ(table.size(), 2316u);
  // Keys must run 1, 2, 3 and so on without a gap. The checks in the loop are ASSERTs because one
  // gap would make every later row fail as well.
  double expected = 1;
  for (const auto& [key, row] : table) {
    ASSERT_EQ(key, expected);
    ASSERT_EQ(row.id, key);
    expected += 1;
  }
  const Class_parts& first = table.begin()->second;
  EXPECT_EQ(first.modelID, "1.1.1");
  EXPECT_EQ(first.unlock, 0);
  EXPECT_EQ(first.canColor, 1);
  EXPECT_EQ(first.canMove, 1);
  EXPECT_EQ(first.canClose, 1);
  const Class_parts& last = table.rbegin()->second;
  EXPECT_EQ(last.id, 2316);
  EXPECT_EQ(last.modelID, "5.33.10");
  EXPECT_EQ(last.unlock, 0);
  EXPECT_EQ(last.canMove, 1);
  EXPECT_EQ(last.canClose, 1);
}

// A block is a run of neighbouring rows with the same owner and slot. The expected list spells out
// the order of the runs, and the loop then checks that the blocks cover the ids from 1 to 2316
// without gap or overlap.
TEST(PartsTableTest, BlocksFollowTheLayout) {
  // (owner, slot) runs in table order.
  std::vector<std::pair<int, int>> expected;
  auto add = [&](int owner, const std::vector<int>& slots) {
    for (int s : slots) expected.push_back({owner, s});
  };
  add(1, Concat({Range(1, 28), {33}}));
  add(2, Concat({Range(1, 28), {33, 29}}));
  // Slots 29 and 30 alternate between owners 2 and 3 ahead of the shared bubbles, so the blocks of
  // these two owners are not contiguous. Code that takes an owner's rows as a single id range
  // would go wrong here.
  add(3, {29});
  add(2, {30});
  add(3, {30});
  add(0, {31, 32});
  add(3, Concat({Range(1, 28), {33}}));
  add(4, Concat({Range(1, 28), {33}}));
  // Owner 5 has no slots 11 and 22, so these ranges leave them out, matching the kNone cells in
  // kCounts.
  add(5, Concat({Range(1, 10), Range(12, 21), Range(23, 30), {33}}));

  const auto& blocks = PartBlocks();
  ASSERT_EQ(blocks.size(), expected.size());
  int nextId = 1;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const auto& b = blocks[i];
    const int owner = static_cast<int>(b.character);
    const int slot = static_cast<int>(b.slot);
    EXPECT_EQ(std::make_pair(owner, slot), expected[i]) << "block " << i;
    // Each block must start where the one before it ended: the first has 20 entries from id 1, so
    // the second starts at 21.
    EXPECT_EQ(b.firstId, nextId) << "block " << i;
    EXPECT_EQ(b.count, ExpectedCount(owner, slot)) << owner << "." << slot;
    nextId += b.count;
  }
  // One past the last id, 2316, after the counts of all blocks have been added up.
  EXPECT_EQ(nextId, 2317);
  // Id ranges of the owners' runs.
  EXPECT_EQ(blocks[29].firstId, 530);    // Zodo
  EXPECT_EQ(blocks[59].firstId, 962);    // Rerer 29
  EXPECT_EQ(blocks[62].firstId, 992);    // shared
  EXPECT_EQ(blocks[64].firstId, 1032);   // Rerer 1
  EXPECT_EQ(blocks[93].firstId, 1455);   // Zaza
  EXPECT_EQ(blocks[122].firstId, 1880);  // Vevedu
  // Every owner and slot with entries has exactly one block.
  for (const auto& [slot, counts] : kCounts) {
    for (int owner = 0; owner <= kCharacterCount; ++owner) {
      // Pairs without entries are checked as well: owner 5 in slot 11 has kNone here and must
      // report 0.
      const int n = ExpectedCount(owner, slot);
      EXPECT_EQ(PartEntryCount(static_cast<CharcterType>(owner), static_cast<PartSpriteType>(slot)),
                n == kNone ? 0 : n)
          << owner << "." << slot;
    }
  }
}

// PartSlotsOf follows the table order of an owner's blocks, not the slot numbers. Zodo therefore
// ends with 33, 29, 30 and Rerer begins with 29, 30.
TEST(PartsTableTest, SlotOrderOfEachOwner) {
  auto slots = [](CharcterType c) {
    std::vector<int> v;
    for (PartSpriteType s : PartSlotsOf(c)) v.push_back(static_cast<int>(s));
    return v;
  };
  EXPECT_EQ(slots(CharcterType::Ridad), Concat({Range(1, 28), {33}}));
  EXPECT_EQ(slots(CharcterType::Zodo), Concat({Range(1, 28), {33, 29, 30}}));
  EXPECT_EQ(slots(CharcterType::Rerer), Concat({{29, 30}, Range(1, 28), {33}}));
  EXPECT_EQ(slots(CharcterType::Zaza), Concat({Range(1, 28), {33}}));
  EXPECT_EQ(slots(CharcterType::Vevedu),
            Concat({Range(1, 10), Range(12, 21), Range(23, 30), {33}}));
  EXPECT_EQ(slots(CharcterType::公共), (std::vector<int>{31, 32}));
}

TEST(PartsTableTest, IdsAndPicturesFollowTheIdRule) {
  std::set<std::string> seen;
  for (const auto& [key, row] : parts::list()) {
    EXPECT_EQ(row.cotentID, row.modelID) << key;
    // Ids must be unique, since an entry is looked up by its id alone.
    ASSERT_TRUE(seen.insert(row.modelID).second) << row.modelID;
    const auto n = SplitPartEntryId(row.modelID);
    ASSERT_TRUE(n.has_value()) << row.modelID;
    EXPECT_EQ(n->slot, row.parts) << row.modelID;
    const auto loc = LocatePartEntry(row.modelID);
    ASSERT_TRUE(loc.has_value());
    if (row.character == 0) {
      // Shared bubbles: items 1 to 10 of Zodo's artwork, then of Rerer's.
      EXPECT_EQ(n->character, loc->position < 10 ? 2 : 3) << row.modelID;
      // Position 13 gives 13 % 10 + 1 = 4, which together with character 3 makes "3.31.4" in slot
      // 31.
      EXPECT_EQ(n->item, loc->position % 10 + 1) << row.modelID;
    } else {
      EXPECT_EQ(n->character, row.character) << row.modelID;
      EXPECT_EQ(n->item, loc->position + 1) << row.modelID;
    }
  }
}

TEST(PartsTableTest, FlagsAreUniformPerSlot) {
  const std::set<int> noMove = {21, 25, 26, 27, 28, 33};
  const std::set<int> noClose = {6, 7, 13, 14, 15, 16, 21, 23, 28};
  int cannotMove = 0;
  int cannotClose = 0;
  for (const auto& [key, row] : parts::list()) {
    const int c = static_cast<int>(row.character);
    const int s = static_cast<int>(row.parts);
    EXPECT_EQ(row.canColor, 1) << row.modelID;
    // The fixed slots apply to characters 1 to 4 only: in slot 25, for example, rows of character
    // 5 can still be moved.
    EXPECT_EQ(row.canMove, (c >= 1 && c <= 4 && noMove.count(s)) ? 0 : 1) << row.modelID;
    EXPECT_EQ(row.canClose, noClose.count(s) ? 0 : 1) << row.modelID;
    cannotMove += row.canMove == 0;
    cannotClose += row.canClose == 0;
  }
  // Sum of the entries of characters 1 to 4 in the six noMove slots: 46 + 45 + 84 + 88 + 40 + 40.
  EXPECT_EQ(cannotMove, 343);
  // Sum over the nine noClose slots for all five characters: 100 + 60 + 151 + 100 + 50 + 50 + 56 +
  // 60 + 50.
  EXPECT_EQ(cannotClose, 677);
}

TEST(PartsTableTest, LockCountsPerOwnerAndInTotal) {
  std::map<int, std::map<int, int>> byOwner;  // owner -> lock value -> rows
  for (const auto& [key, row] : parts::list()) {
    ++byOwner[static_cast<int>(row.character)][static_cast<int>(row.unlock)];
  }
  int free = 0, ad = 0, adWhileOn = 0;
  for (const auto& e : kLockCounts) {
    auto& counts = byOwner[e.owner];
    EXPECT_EQ(counts[0], e.free) << "owner " << e.owner;
    EXPECT_EQ(counts[1], e.ad) << "owner " << e.owner;
    EXPECT_EQ(counts[4], e.adWhileAdsOn) << "owner " << e.owner;
    // The three reads above create any of the keys 0, 1 and 4 that were missing, so the size is at
    // least 3 here, and a larger one means that some row has another lock value.
    EXPECT_EQ(counts.size(), 3u) << "owner " << e.owner << " has other lock values";
    free += e.free;
    ad += e.ad;
    adWhileOn += e.adWhileAdsOn;
  }
  // The three totals, 1522 + 209 + 585, make up the whole table of 2316 rows.
  EXPECT_EQ(free, 1522);
  EXPECT_EQ(ad, 209);
  EXPECT_EQ(adWhileOn, 585);
  // The lockable entries are the rows with 1 or 4: the per-owner counts add up to 794.
  int locked = 0;
  for (const auto& [key, row] : parts::list()) locked += row.unlock != 0;
  EXPECT_EQ(locked, ad + adWhileOn);
  EXPECT_EQ(locked, 794);
}

// Per-owner totals cannot tell when two rows of one owner swap lock values, so single entries are
// pinned as well: "1.1.3" must have 4 and "1.1.9" must have 1.
TEST(PartsTableTest, PinnedLockValues) {
  struct Case {
    const char* id;
    int lock;
  };
  const Case cases[] = {
      {"1.1.1", 0},  {"1.1.3", 4}, {"1.1.9", 1},   {"5.33.10", 0}, {"1.19.14", 1}, {"2.3.3", 4},
      {"1.8.14", 4}, {"1.3.4", 0}, {"1.21.14", 0}, {"1.24.10", 0}, {"1.6.1", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Lock(c.id), c.lock) << c.id;
}

TEST(PartsTableTest, BlockLimitsAndFreeEntriesForTheRandomOutfit) {
  for (const auto& b : PartBlocks()) {
    int free = 0, ones = 0, fours = 0;
    for (int i = 0; i < b.count; ++i) {
      const auto* row = PartEntryAt(b.character, b.slot, i);
      // Has to be an ASSERT, because the row is dereferenced right below.
      ASSERT_NE(row, nullptr);
      free += row->unlock == 0;
      ones += row->unlock == 1;
      fours += row->unlock == 4;
    }
    const auto label = std::to_string(static_cast<int>(b.character)) + "." +
                       std::to_string(static_cast<int>(b.slot));
    EXPECT_EQ(PartEntryAt(b.character, b.slot, 0)->unlock, 0) << label << ": first entry free";
    EXPECT_LE(ones, 3) << label;
    EXPECT_LE(fours, 11) << label;
    // Together with the first entry being free, this leaves a choice of at least five free entries
    // in each block; a block of ten can have at most five locked ones.
    EXPECT_GE(free, 5) << label;
  }
}

TEST(PartsTableTest, EyesHaveFourPositionsFreeOnBothSides) {
  for (int v = 1; v <= kCharacterCount; ++v) {
    const auto c = static_cast<CharcterType>(v);
    const int n = PartEntryCount(c, PartSpriteType::左眼睛);
    int bothFree = 0;
    for (int i = 0; i < n; ++i) {
      const auto* left = PartEntryAt(c, PartSpriteType::左眼睛, i);
      const auto* right = PartEntryAt(c, PartSpriteType::右眼睛, i);
      // Where the right eye has no entry at this position, its first entry stands in, so a longer
      // left list can still be paired.
      if (!right) right = PartEntryAt(c, PartSpriteType::右眼睛, 0);
      bothFree += left->unlock == 0 && right->unlock == 0;
    }
    EXPECT_GE(bothFree, 4) << "character " << v;
  }
}

TEST(PartsTableTest, LockedRowsListOwnersInLockMapOrder) {
  // Owners in the order of their first locked row: the order in which the player
  // state's per-owner lock map, and the flat lock map built from it, list them.
  std::vector<int> order;
  std::map<int, std::vector<int>> slotOrder;
  for (const auto& [key, row] : parts::list()) {
    if (row.unlock == 0) continue;
    const int c = static_cast<int>(row.character);
    // A linear search into a vector keeps the order of first appearance, which a std::set would
    // lose by sorting.
    if (std::find(order.begin(), order.end(), c) == order.end()) order.push_back(c);
    auto& slots = slotOrder[c];
    if (std::find(slots.begin(), slots.end(), static_cast<int>(row.parts)) == slots.end())
      slots.push_back(static_cast<int>(row.parts));
  }
  // Owner 3 comes before the shared owner 0 because its rows for slots 29 and 30 stand ahead of
  // the bubbles in the table.
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 0, 4, 5}));
  ASSERT_FALSE(slotOrder[3].empty());
  EXPECT_EQ(slotOrder[3].front(), 29);
  EXPECT_EQ(slotOrder[0], (std::vector<int>{31, 32}));
}

TEST(PartsTableTest, AdBundleMembersExistOnceEach) {
  // Declared outside the loop over the bundles, so a repeat is caught within one bundle and across
  // different ones.
  std::set<std::string> members;
  for (const auto& [key, row] : adsgroup::list()) {
    std::string rest = row.parts;
    int count = 0;
    while (!rest.empty()) {
      const auto amp = rest.find('&');
      // Takes the text up to the next '&'. Without one, amp is npos, substr returns the whole
      // remainder and the loop ends: "1.1.3&1.1.9" gives "1.1.3", then "1.1.9". An empty piece
      // between two separators fails the lookup below.
      const std::string id = rest.substr(0, amp);
      rest = amp == std::string::npos ? "" : rest.substr(amp + 1);
      EXPECT_TRUE(LocatePartEntry(id).has_value()) << id;
      EXPECT_TRUE(members.insert(id).second) << id << " is in two bundles";
      ++count;
    }
    EXPECT_EQ(count, 5) << "bundle " << key;
  }
}

}  // namespace

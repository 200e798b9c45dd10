/*
 * Checks that the map lists its entries in the order their keys were first inserted, and that
 * lookups, erasures, copies and moves keep agreeing with that order. Keys() reduces a map to its
 * key sequence, so a test can compare the order with a plain vector. The tests share no state;
 * each builds the maps it needs.
 */
#include "engine/core/ordered_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Map = engine::OrderedMap<std::string, int>;

std::vector<std::string> Keys(const Map& m) {
  std::vector<std::string> keys;
  for (const auto& [k, v] : m) keys.push_back(k);
  return keys;
}

TEST(OrderedMapTest, EnumeratesInInsertionOrderNotKeyOrder) {
  Map m;
  // Sorted as text these keys would start "0", "1.1.1", "10", so a map ordered by key fails the
  // comparison below.
  for (const char* k : {"3.31.1", "1.1.1", "2.1.1", "10", "0"}) m.insert({k, 1});
  EXPECT_EQ(Keys(m), (std::vector<std::string>{"3.31.1", "1.1.1", "2.1.1", "10", "0"}));
  EXPECT_EQ(m.size(), 5u);
}

TEST(OrderedMapTest, InsertKeepsFirstValueAndPlace) {
  Map m{{"a", 1}, {"b", 2}};
  auto [it, inserted] = m.insert({"a", 9});
  EXPECT_FALSE(inserted);
  EXPECT_EQ(it->second, 1);
  auto [it2, inserted2] = m.try_emplace("b", 7);
  EXPECT_FALSE(inserted2);
  EXPECT_EQ(it2->second, 2);
  EXPECT_EQ(Keys(m), (std::vector<std::string>{"a", "b"}));
}

TEST(OrderedMapTest, AssignKeepsPlaceAndReinsertMovesToEnd) {
  Map m{{"a", 1}, {"b", 2}, {"c", 3}};
  m.insert_or_assign("a", 10);
  m["b"] = 20;
  EXPECT_EQ(Keys(m), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(m.at("a"), 10);
  EXPECT_EQ(m.at("b"), 20);
  m.erase("a");
  // The erase gave up the first place, so this assignment counts as a new insertion and "a" lands
  // behind "c".
  m["a"] = 5;
  EXPECT_EQ(Keys(m), (std::vector<std::string>{"b", "c", "a"}));
  m["d"];  // operator[] appends a default value
  EXPECT_EQ(m.at("d"), 0);
  EXPECT_EQ(Keys(m), (std::vector<std::string>{"b", "c", "a", "d"}));
}

TEST(OrderedMapTest, EraseKeepsOrderOfTheRestAndLookupStaysRight) {
  Map m;
  for (int i = 0; i < 100; ++i) m.insert({std::to_string(i), i});
  // Removes 0, 3, ... 99, which is 34 of the 100 entries, with gaps all through the sequence.
  for (int i = 0; i < 100; i += 3) EXPECT_EQ(m.erase(std::to_string(i)), 1u);
  EXPECT_EQ(m.erase("0"), 0u);  // already gone
  // Each value equals its insertion index, so strictly rising values show that the order survived;
  // -1 lies below the lowest of them.
  int last = -1;
  for (const auto& [k, v] : m) {
    EXPECT_NE(v % 3, 0);
    EXPECT_GT(v, last);
    last = v;
  }
  // Looks up kept and erased keys alike: an index left stale by the erasures would find a wrong
  // value or a removed entry.
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(m.contains(std::to_string(i)), i % 3 != 0) << i;
    auto it = m.find(std::to_string(i));
    if (i % 3 != 0) {
      ASSERT_NE(it, m.end());
      EXPECT_EQ(it->second, i);
    } else {
      EXPECT_EQ(it, m.end());
    }
  }
  // Erase through an iterator while walking.
  for (auto it = m.begin(); it != m.end();)
    it = (it->second % 2 == 0) ? m.erase(it) : std::next(it);
  for (const auto& [k, v] : m) EXPECT_EQ(v % 2, 1);
}

TEST(OrderedMapTest, AtOfMissingKeyThrowsAndFindGivesEnd) {
  // The map is const, so at, find, end and count are checked in their const forms.
  const Map m{{"a", 1}};
  EXPECT_THROW(m.at("x"), std::out_of_range);
  EXPECT_EQ(m.find("x"), m.end());
  EXPECT_EQ(m.count("x"), 0u);
}

TEST(OrderedMapTest, CopyIsIndependentAndMoveKeepsEntries) {
  Map a{{"x", 1}, {"y", 2}};
  Map b = a;
  b.erase("x");
  b["z"] = 3;
  EXPECT_EQ(Keys(a), (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(Keys(b), (std::vector<std::string>{"y", "z"}));
  EXPECT_EQ(a.at("x"), 1);  // the copy's index points into its own entries
  a = b;
  EXPECT_EQ(a, b);
  Map c = std::move(a);
  EXPECT_EQ(Keys(c), (std::vector<std::string>{"y", "z"}));
  EXPECT_EQ(c.at("z"), 3);
  // Erasing by key after the move shows that the lookup works in the new owner, not just the
  // enumeration.
  c.erase("y");
  EXPECT_EQ(Keys(c), (std::vector<std::string>{"z"}));
  c.clear();
  EXPECT_TRUE(c.empty());
  EXPECT_FALSE(c.contains("z"));
}

TEST(OrderedMapTest, NestedMapsAndEnumKeys) {
  // The enumerator values run against the insertion order: sorting by them would put "2b" before
  // "2a".
  enum class Slot { A = 3, B = 1 };
  engine::OrderedMap<int, engine::OrderedMap<Slot, std::string>> outer;
  outer[2][Slot::A] = "2a";
  outer[1][Slot::B] = "1b";
  // Key 2 already exists in the outer map, so this extends its inner map and "2b" is seen before
  // "1b".
  outer[2][Slot::B] = "2b";
  std::vector<std::string> seen;
  for (const auto& [c, inner] : outer)
    for (const auto& [s, v] : inner) seen.push_back(v);
  EXPECT_EQ(seen, (std::vector<std::string>{"2a", "2b", "1b"}));
}

TEST(OrderedMapTest, EqualityDependsOnOrder) {
  Map a{{"a", 1}, {"b", 2}};
  Map b{{"b", 2}, {"a", 1}};
  EXPECT_FALSE(a == b);
}

}  // namespace

/*
 * Checks how the part-slot and character enums turn into text and back, how three-number entry ids
 * are built and split, and how an id leads to its table row. The later tests build on the earlier
 * conversions: an id is located, and the location is followed back to the same row. Input that
 * matches nothing is expected to give nullopt, a null pointer, a zero count or an empty result,
 * not an exception.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/tables/PartIndex.h"
#include "data/tables/PartTypes.h"

namespace {

TEST(PartSpriteTypeTest, EveryValueRoundTripsThroughItsName) {
  // Walks the values from 0 upwards, so a gap in the numbering shows up as an empty name.
  for (int v = 0; v < kPartSpriteTypeCount; ++v) {
    const auto type = static_cast<PartSpriteType>(v);
    const auto name = PartSpriteTypeName(type);
    ASSERT_FALSE(name.empty()) << v;
    EXPECT_EQ(ParsePartSpriteType(name), type) << name;
  }
}

// Parsing takes the exact name only. Another letter case, a trailing space or an unlisted suffix
// gives nullopt, and so does "33", although 33 is the numeric value of 光影效果.
TEST(PartSpriteTypeTest, NamesParseExactly) {
  struct Case {
    const char* name;
    std::optional<PartSpriteType> expected;
  };
  const Case cases[] = {
      {"光影效果", PartSpriteType::光影效果},
      {"Null", PartSpriteType::Null},
      {"左手势", PartSpriteType::左手势},
      {"装饰图1", PartSpriteType::装饰图1},
      {"对话框小", PartSpriteType::对话框小},
      {"null", std::nullopt},
      {"", std::nullopt},
      {"光影效果 ", std::nullopt},
      {"33", std::nullopt},
      {"装饰图3", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParsePartSpriteType(c.name), c.expected) << c.name;
  EXPECT_EQ(static_cast<int>(*ParsePartSpriteType("光影效果")), 33);
  // 34 is one past 光影效果 and -1 lies below the first value. For both, the name is empty while the
  // text form falls back to the decimal number.
  EXPECT_TRUE(PartSpriteTypeName(static_cast<PartSpriteType>(34)).empty());
  EXPECT_TRUE(PartSpriteTypeName(static_cast<PartSpriteType>(-1)).empty());
  EXPECT_EQ(PartSpriteTypeText(PartSpriteType::光影效果), "光影效果");
  EXPECT_EQ(PartSpriteTypeText(static_cast<PartSpriteType>(34)), "34");
  EXPECT_EQ(PartSpriteTypeText(static_cast<PartSpriteType>(-1)), "-1");
}

TEST(CharcterTypeTest, NamesAndValues) {
  EXPECT_EQ(CharcterTypeName(CharcterType::Rerer), "Rerer");
  EXPECT_EQ(CharcterTypeName(CharcterType::Vevedu), "Vevedu");
  EXPECT_EQ(ParseCharcterType("Rerer"), CharcterType::Rerer);
  // These two texts parse crosswise: "公共" gives Null and "Null" gives 公共. The round trip below
  // starts at 1 and so leaves 公共 out.
  EXPECT_EQ(ParseCharcterType("公共"), CharcterType::Null);
  EXPECT_EQ(ParseCharcterType("Null"), CharcterType::公共);
  EXPECT_EQ(ParseCharcterType("rerer"), std::nullopt);  // case-sensitive
  EXPECT_EQ(ParseCharcterType("6"), std::nullopt);
  for (int v = 1; v <= kCharacterCount; ++v) {
    const auto c = static_cast<CharcterType>(v);
    EXPECT_EQ(ParseCharcterType(CharcterTypeName(c)), c) << v;
  }
  EXPECT_TRUE(CharcterTypeName(static_cast<CharcterType>(6)).empty());
}

TEST(PartEntryIdTest, BuildAndSplit) {
  EXPECT_EQ(MakePartEntryId(2, 13, 5), "2.13.5");
  EXPECT_EQ(SplitPartEntryId("2.13.5"), (PartEntryIdNumbers{2, 13, 5}));
  EXPECT_EQ(SplitPartEntryId("5.33.10"), (PartEntryIdNumbers{5, 33, 10}));
  // Covers too few and too many numbers, empty fields, leading zeros, letters, signs, a space, and
  // an item number beyond the 32-bit range.
  for (const char* bad : {"", "2.13", "2.13.5.1", "2..5", ".1.1", "1.1.", "02.1.1", "1.01.1",
                          "a.b.c", "1.1.1-1", "-1.1.1", "1. 1.1", "1.1.99999999999"}) {
    EXPECT_EQ(SplitPartEntryId(bad), std::nullopt) << bad;
  }
}

// Whichever character asks, a bubble slot belongs to 公共; another slot stays with the character
// itself.
TEST(PartEntryIdTest, SpeechBubbleSlotsBelongToTheSharedOwner) {
  EXPECT_EQ(PartSlotOwner(CharcterType::Ridad, PartSpriteType::对话框大), CharcterType::公共);
  EXPECT_EQ(PartSlotOwner(CharcterType::Zaza, PartSpriteType::对话框小), CharcterType::公共);
  EXPECT_EQ(PartSlotOwner(CharcterType::Zaza, PartSpriteType::光影效果), CharcterType::Zaza);
}

// Positions count from 0 within the owner's slot. In the shared slots, items with character number
// 3 follow the ten with number 2, so "3.31.4" sits at 10 + 4 - 1 = 13 and "2.31.1" at 0.
TEST(PartEntryIdTest, LocationsOfEntries) {
  struct Case {
    const char* id;
    CharcterType owner;
    int slot;
    int position;
  };
  const Case cases[] = {
      {"3.31.4", CharcterType::公共, 31, 13}, {"3.31.3", CharcterType::公共, 31, 12},
      {"2.31.1", CharcterType::公共, 31, 0},  {"3.32.10", CharcterType::公共, 32, 19},
      {"1.6.1", CharcterType::Ridad, 6, 0},   {"2.13.5", CharcterType::Zodo, 13, 4},
      {"3.29.1", CharcterType::Rerer, 29, 0}, {"5.33.10", CharcterType::Vevedu, 33, 9},
  };
  for (const auto& c : cases) {
    const auto loc = LocatePartEntry(c.id);
    ASSERT_TRUE(loc.has_value()) << c.id;
    EXPECT_EQ(loc->character, c.owner) << c.id;
    EXPECT_EQ(static_cast<int>(loc->slot), c.slot) << c.id;
    EXPECT_EQ(loc->position, c.position) << c.id;
    const auto slot = static_cast<PartSpriteType>(c.slot);
    // Goes back from owner, slot and position to the row. The pointers are compared too, so both
    // lookups must reach the same object and not just equal ids.
    const Class_parts* row = PartEntryAt(c.owner, slot, c.position);
    ASSERT_NE(row, nullptr) << c.id;
    EXPECT_EQ(row->modelID, c.id);
    EXPECT_EQ(row, loc->row);
  }
  // Positions in a character's own slots are the item numbers minus one.
  for (int v = 1; v <= kCharacterCount; ++v) {
    const auto c = static_cast<CharcterType>(v);
    for (PartSpriteType s : PartSlotsOf(c)) {
      const int n = PartEntryCount(c, s);
      for (int i = 0; i < n; ++i) {
        EXPECT_EQ(PartEntryAt(c, s, i)->modelID, MakePartEntryId(v, static_cast<int>(s), i + 1));
      }
    }
  }
}

TEST(PartEntryIdTest, MissingEntriesGiveNothing) {
  EXPECT_EQ(LocatePartEntry("1.31.1"), std::nullopt);  // bubbles are shared
  EXPECT_EQ(LocatePartEntry("5.11.1"), std::nullopt);  // Vevedu has no right hair
  EXPECT_EQ(LocatePartEntry("1.1.21"), std::nullopt);
  EXPECT_EQ(LocatePartEntry(""), std::nullopt);
  // PartEntryAt does not redirect to the shared owner: asking for a bubble under Ridad gives null,
  // even though PartSlotOwner names 公共 for that slot.
  EXPECT_EQ(PartEntryAt(CharcterType::Ridad, PartSpriteType::对话框大, 0), nullptr);
  EXPECT_EQ(PartEntryAt(CharcterType::Ridad, PartSpriteType::鼻子, 20), nullptr);
  EXPECT_EQ(PartEntryAt(CharcterType::Ridad, PartSpriteType::鼻子, -1), nullptr);
  EXPECT_EQ(PartEntryAt(static_cast<CharcterType>(9), PartSpriteType::鼻子, 0), nullptr);
  EXPECT_EQ(PartEntryCount(CharcterType::Vevedu, PartSpriteType::右发), 0);
  EXPECT_TRUE(PartSlotsOf(static_cast<CharcterType>(-1)).empty());
}

}  // namespace

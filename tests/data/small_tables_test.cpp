/*
 * Pins the contents and order of the small built-in tables: tab locks, shop packs, prices, ad
 * bundles, texts and levels. Each table is reached through its list() function, which returns the
 * same shared object on every call, and is walked in its own row order. Many checks compare keys
 * as a sequence, so moving a row fails a test just as changing a value does.
 */
#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

#include "data/tables/Tables.h"

namespace {

// Collects the keys in iteration order without sorting them, so comparing the result checks the
// order of rows as well as their presence. Keys are doubles, as in the tables.
template <class Dictionary>
std::vector<double> KeysOf(const Dictionary& d) {
  std::vector<double> keys;
  for (const auto& [k, v] : d) keys.push_back(k);
  return keys;
}

TEST(PartsUnlockTest, RowsCoverTheTabsOfFourCharacters) {
  const auto& table = partsunlock::list();
  ASSERT_EQ(table.size(), 130u);
  // Three characters with 33 tabs each and one with 31 make 3 x 33 + 31 = 130 rows. Ids simply
  // count up, so character 5 starts at id 100, and its skipped tabs shift the later ones: tab 10
  // is id 109 and tab 12 is id 110.
  std::vector<std::pair<int, int>> expected;
  for (int c : {1, 2, 4})
    for (int s = 1; s <= 33; ++s) expected.push_back({c, s});
  for (int s = 1; s <= 33; ++s)
    if (s != 11 && s != 22) expected.push_back({5, s});
  int i = 0;
  for (const auto& [key, row] : table) {
    EXPECT_EQ(key, i + 1);
    EXPECT_EQ(row.id, key);
    EXPECT_EQ(std::make_pair(int(row.character), int(row.parts)), expected[i]) << "id " << key;
    ++i;
  }
}

TEST(PartsUnlockTest, SixteenLockedTabs) {
  // Each triple is id, character, tab. The id follows from the row order: character 2, tab 8 is 33
  // + 8 = 41. For character 5, tab 26 is 99 + 26 - 2 = 123, because tabs 11 and 22 have no row.
  const std::set<std::tuple<int, int, int>> expected = {
      {8, 1, 8},   {19, 1, 19},  {20, 1, 20},  {24, 1, 24},  {41, 2, 8},  {52, 2, 19},
      {53, 2, 20}, {57, 2, 24},  {74, 4, 8},   {85, 4, 19},  {86, 4, 20}, {90, 4, 24},
      {107, 5, 8}, {115, 5, 17}, {118, 5, 20}, {123, 5, 26},
  };
  std::set<std::tuple<int, int, int>> locked;
  for (const auto& [key, row] : partsunlock::list()) {
    // Any value other than 0 counts as locked, and the check inside then requires it to be 1.
    if (row.unlock != 0) {
      EXPECT_EQ(row.unlock, 1);
      locked.insert({int(row.id), int(row.character), int(row.parts)});
    }
  }
  EXPECT_EQ(locked, expected);
}

TEST(ShopTableTest, PacksInTableOrder) {
  const auto& table = Shop::list();
  EXPECT_EQ(KeysOf(table), (std::vector<double>{1, 2, 3, 4, 5}));
  const auto& moxa = table.at(1);
  EXPECT_EQ(moxa.name, "Girl Moxa");
  EXPECT_EQ(moxa.points, 1400);
  EXPECT_DOUBLE_EQ(moxa.dollar, 1.4);
  EXPECT_EQ(moxa.titleID, 101);
  EXPECT_EQ(moxa.explainID, 102);
  EXPECT_EQ(moxa.isLock, 0);
  const auto& third = table.at(3);
  EXPECT_EQ(third.name, "character3");
  EXPECT_EQ(third.isLock, 1);
  EXPECT_EQ(third.titleID, 105);
  const auto& fifth = table.at(5);
  EXPECT_EQ(fifth.points, 2402);
  EXPECT_DOUBLE_EQ(fifth.dollar, 4.4);
  EXPECT_EQ(fifth.titleID, 108);
  EXPECT_EQ(fifth.explainID, 108);
  int locked = 0;
  // The comparison adds 1 for a locked pack and 0 otherwise. With row 3 checked above, a total of
  // 1 means that no other pack is locked.
  for (const auto& [k, row] : table) locked += row.isLock != 0;
  EXPECT_EQ(locked, 1);
}

TEST(PricingTableTest, TwoProductsInOrder) {
  const auto& table = PricingTable::list();
  EXPECT_EQ(KeysOf(table), (std::vector<double>{51000, 51001}));
  const auto& noAds = table.at(51000);
  EXPECT_EQ(noAds.Name, "NO ADS");
  EXPECT_EQ(noAds.Type, 6);
  EXPECT_DOUBLE_EQ(noAds.Price, 3.99);
  EXPECT_EQ(noAds.itemIosID, "com.ios.rixa.maker1");
  EXPECT_EQ(noAds.itemAndID, "com.and.rixa.maker1");
  const auto& pack = table.at(51001);
  EXPECT_EQ(pack.Name, "character3");
  EXPECT_EQ(pack.Type, 5);
  EXPECT_DOUBLE_EQ(pack.Price, 4.99);
  EXPECT_EQ(pack.itemIosID, "com.ios.rixa.maker2");
  EXPECT_EQ(pack.itemAndID, "com.and.rixa.maker2");
  for (const auto* row : {&noAds, &pack}) {
    EXPECT_EQ(row->Name_EN + row->Fron + row->FristDouble + row->reset + row->Limit + row->Rewards +
                  row->Price_HKD + row->OriginalPrice + row->Sale,
              0);
  }
}

TEST(AdsGroupTableTest, SixBundlesOfTwoAds) {
  const auto& table = adsgroup::list();
  EXPECT_EQ(KeysOf(table), (std::vector<double>{1, 2, 3, 4, 5, 6}));
  for (const auto& [k, row] : table) EXPECT_EQ(row.advSumTime, 2) << k;
  // The member ids are joined by an ampersand in a single string, which has to be split before the
  // parts can be looked up.
  EXPECT_EQ(table.at(2).parts, "1.3.4&1.8.14&1.19.14&1.21.14&1.24.10");
  EXPECT_EQ(table.at(6).parts, "4.21.6&4.24.7&4.13.3&4.7.8&4.2.2");
}

TEST(LanguageTableTest, RowsInTableOrder) {
  // The order isn't numeric: 54 stands after 75, and 101 to 104 come last, after 10196. Sorting
  // the rows or the container would break this.
  const std::vector<double> expected = {
      1,   3,     4,     5,     6,     7,     8,     9,     10,  14,  18,  20,  26,
      27,  29,    33,    41,    42,    43,    44,    45,    46,  47,  48,  49,  50,
      51,  52,    53,    73,    74,    75,    54,    537,   538, 539, 604, 605, 607,
      609, 10190, 10191, 10192, 10193, 10194, 10195, 10196, 101, 102, 103, 104};
  const auto& table = LanguageTable::list();
  EXPECT_EQ(KeysOf(table), expected);
  // The ids have gaps, so code must be ready for a missing row; 606, for instance, lies between
  // two existing ids.
  for (double missing : {2.0, 105.0, 606.0}) EXPECT_FALSE(table.contains(missing)) << missing;
}

TEST(LanguageTableTest, ColumnsOfTheLanguageNamesAndPackTexts) {
  const auto& t = LanguageTable::list();
  EXPECT_EQ(t.at(43).CN, "简体中文");
  EXPECT_EQ(t.at(43).TW, "簡體中文");
  EXPECT_EQ(t.at(43).JP, "中国語");
  EXPECT_EQ(t.at(45).EN, "English");
  EXPECT_EQ(t.at(45).KR, "English");
  EXPECT_EQ(t.at(45).JP, "英語");
  EXPECT_EQ(t.at(48).RU, "Русский");
  // The two columns differ in the capital letter, so the texts must be kept exactly as they are.
  EXPECT_EQ(t.at(48).EN, "русский");
  EXPECT_EQ(t.at(51).DE, "Deutsch");
  EXPECT_EQ(t.at(54).JP, "フランス語");
  EXPECT_EQ(t.at(8).CN, "糟糕，网络走丢了！！！");
  EXPECT_EQ(t.at(8).EN, "opss, lost the network!!!");
  EXPECT_EQ(t.at(102).EN,
            "Purchase Girl Moxa to use freely for\nOC,community,SNS header,etc.\n(Considered "
            "Commission / Unlimited\nUse)");
  // The pack texts are filled in for CN, TW and EN only, and TW repeats the CN text.
  for (double id : {101.0, 102.0, 103.0, 104.0}) {
    const auto& row = t.at(id);
    EXPECT_EQ(row.TW, row.CN) << id;
    for (const std::string* col : {&row.VN, &row.RU, &row.KR, &row.DE, &row.TH, &row.JP, &row.ID})
      EXPECT_TRUE(col->empty()) << id;
  }
}

TEST(LanguageTableTest, TextInLanguageReadsTheLanguagesColumn) {
  const auto& row = LanguageTable::list().at(43);
  struct Case {
    int language;
    const std::string* column;
  };
  // Languages 1 to 10 have a column each, with 7 reading ID and 8 reading DE. Numbers outside that
  // range, here 0, -3 and 11 to 13, read EN.
  const Case cases[] = {{1, &row.CN},  {2, &row.EN},  {3, &row.TW},  {4, &row.VN}, {5, &row.RU},
                        {6, &row.KR},  {7, &row.ID},  {8, &row.DE},  {9, &row.TH}, {10, &row.JP},
                        {11, &row.EN}, {12, &row.EN}, {13, &row.EN}, {0, &row.EN}, {-3, &row.EN}};
  // Addresses are compared rather than texts, so two columns holding the same words can't hide a
  // wrong choice.
  for (const auto& c : cases) EXPECT_EQ(&row.TextInLanguage(c.language), c.column) << c.language;
}

TEST(LevelTablesTest, UnreadTablesHoldTheirRows) {
  const auto& levels = AllLevelConfig::list();
  EXPECT_EQ(levels.size(), 56u);
  std::vector<double> head;
  for (const auto& [k, row] : levels) {
    EXPECT_EQ(row.level, k);
    if (head.size() < 4) head.push_back(k);
  }
  // The first rows are levels 30, 27, 28 and 1, so the first entry isn't the lowest level.
  EXPECT_EQ(head, (std::vector<double>{30, 27, 28, 1}));
  const auto& modes = SaveMode::list();
  EXPECT_EQ(modes.size(), 23u);
  double id = 1;
  for (const auto& [k, row] : modes) {
    // The counter moves on with each row, which requires the keys to be 1 to 23 in order without a
    // gap.
    EXPECT_EQ(k, id++);
    EXPECT_EQ(row.mode, 0);
  }
  const auto& shield = ShieldIosIevelConfig::list();
  EXPECT_EQ(shield.size(), 26u);
  for (const auto& [k, row] : shield) EXPECT_EQ(row.LevelIDIOS, k);
  EXPECT_TRUE(ShieldAndLevelConfig::list().empty());
}

TEST(TablesTest, ListIsFilledOnceAndShared) {
  EXPECT_EQ(&parts::list(), &parts::list());
  // Lookup by key and iteration must reach the same object, not equal copies. Row 1 also has to be
  // the first in the table.
  EXPECT_EQ(&parts::list().at(1), &parts::list().begin()->second);
  EXPECT_EQ(&LanguageTable::list(), &LanguageTable::list());
}

}  // namespace

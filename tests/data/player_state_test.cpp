// The player-state store in memory: what it builds from the tables, the current save's
// edit records and the four lock systems.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/player/PlayerManager.h"
#include "player_fixture.h"

namespace {

using Slot = PartSpriteType;

// Turns slots into their numbers, so the expected orders below can be written as plain integers.
std::vector<int> SlotValues(const std::vector<PartSpriteType>& slots) {
  std::vector<int> out;
  for (auto s : slots) out.push_back(static_cast<int>(s));
  return out;
}

// Both ends are included: Range(1, 28) gives 28 values, and a start above the end gives an empty
// list.
std::vector<int> Range(int from, int to) {
  std::vector<int> v;
  for (int i = from; i <= to; ++i) v.push_back(i);
  return v;
}

// GoogleTest makes a new fixture object for every test, so each test starts with its own manager
// and may change its dictionaries freely. The base SetUp has to run before Start().
class PlayerStateTest : public PlayerFolderTest {
 protected:
  void SetUp() override {
    PlayerFolderTest::SetUp();
    pm = Start();
  }
  // Makes a new save of the character current, as the facade's create does.
  void MakeCurrent(CharcterType character) {
    // CreateSave leaves curSave alone, so it is assigned here. InitSaveValue then rebuilds
    // modelDataDic from that save's two lists, and it has to come second because it reads the
    // current save.
    pm->curSave = pm->CreateSave(character);
    pm->InitSaveValue();
  }
  std::unique_ptr<PlayerManager> pm;
};

TEST_F(PlayerStateTest, DefaultSaveHasOneRecordPerSlotInSlotOrder) {
  auto save = pm->CreateSave(CharcterType::Ridad);
  // Ridad's slots run 1 to 28 without a gap, then 33, 31, 32. Record i therefore belongs to slot i
  // + 1 for i below 28, while indices 28, 29 and 30 hold slots 33, 31 and 32.
  std::vector<int> expected = Range(1, 28);
  expected.insert(expected.end(), {33, 31, 32});
  ASSERT_EQ(save->modelDataList.size(), 31u);
  ASSERT_EQ(save->modelDataTypeList.size(), 31u);
  std::vector<int> got;
  for (const auto& name : save->modelDataTypeList) {
    auto slot = ParsePartSpriteType(name);
    ASSERT_TRUE(slot) << name;
    got.push_back(static_cast<int>(*slot));
  }
  EXPECT_EQ(got, expected);
  EXPECT_EQ(save->charcter, 1);
  EXPECT_EQ(save->name, "");
  EXPECT_EQ(save->charcterSpriteStr, "");

  // Slot 1 may be emptied and starts empty; slot 6 (nose) starts with its first entry.
  EXPECT_EQ(save->modelDataList[0]->spriteName, "");
  // An empty slot is marked three ways that go together: no name, index -1 and isClose 1. A filled
  // slot has its entry's id, an index counted from 0 and isClose 0.
  EXPECT_EQ(save->modelDataList[0]->spriteIndex, -1);
  EXPECT_EQ(save->modelDataList[0]->isClose, 1);
  EXPECT_EQ(save->modelDataList[5]->spriteName, "1.6.1");
  EXPECT_EQ(save->modelDataList[5]->spriteIndex, 0);
  EXPECT_EQ(save->modelDataList[5]->isClose, 0);
  EXPECT_EQ(save->modelDataList[29]->spriteName, "");  // slot 31
  EXPECT_EQ(save->modelDataList[5]->colorV, 1.0f);

  // The new save feeds modelDataDic with the same objects, but is neither current nor listed.
  EXPECT_EQ(pm->modelDataDic.size(), 31u);
  // The pointers are compared, not the contents: an edit made through the dictionary must reach
  // the record that the save holds.
  EXPECT_EQ(pm->modelDataDic.at(Slot::鼻子).get(), save->modelDataList[5].get());
  EXPECT_EQ(pm->curSave, nullptr);
  EXPECT_TRUE(pm->saveList.empty());
  EXPECT_TRUE(engine::readFile(Path("Name1.txt")) == std::nullopt);
}

TEST_F(PlayerStateTest, CharacterSlotOrderFollowsTheTable) {
  const std::vector<int> rerer = SlotValues(pm->GetCharcterAllPartType(CharcterType::Rerer));
  ASSERT_GE(rerer.size(), 3u);
  // Rerer's list begins with 29 and 30, ahead of slot 1, so a position in the list can't be turned
  // into a slot number by adding one.
  EXPECT_EQ(std::vector<int>(rerer.begin(), rerer.begin() + 3), (std::vector<int>{29, 30, 1}));
  EXPECT_EQ(std::vector<int>(rerer.end() - 2, rerer.end()), (std::vector<int>{31, 32}));

  // Characters enumerate in the order of their first row.
  std::vector<int> characters;
  for (const auto& [c, slots] : pm->GetCharacterDic()) characters.push_back(static_cast<int>(c));
  // Character 0 comes fourth, so the dictionary keeps insertion order. A container sorted by key
  // would put 0 first and fail here.
  EXPECT_EQ(characters, (std::vector<int>{1, 2, 3, 0, 4, 5}));
}

TEST_F(PlayerStateTest, EntryByIndexUsesSharedOwnerAndFallsBackToFirst) {
  struct Case {
    CharcterType character;
    Slot slot;
    int index;
    const char* id;
  };
  // Slot 31 has entries under other owners' ids even when Ridad asks: index 0 gives 2.31.1 and
  // index 12 is already among the ids starting with 3. For the noses the last part of the id is
  // the index plus one, so Zodo's index 19 is 2.6.20. Index 20 is past the end and returns to
  // 2.6.1.
  const Case cases[] = {
      {CharcterType::Ridad, Slot::对话框大, 12, "3.31.3"},
      {CharcterType::Ridad, Slot::对话框大, 0, "2.31.1"},
      {CharcterType::Ridad, Slot::鼻子, 99, "1.6.1"},
      {CharcterType::Ridad, Slot::鼻子, -1, "1.6.1"},
      {CharcterType::Ridad, Slot::鼻子, 5, "1.6.6"},
      {CharcterType::Zodo, Slot::鼻子, 19, "2.6.20"},
      {CharcterType::Zodo, Slot::鼻子, 20, "2.6.1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const auto entry = pm->GetResourceIDStructByIndex(c.character, c.slot, c.index);
    EXPECT_EQ(entry.modelID, c.id);
    EXPECT_EQ(entry.contentID, c.id);
  }
  // A slot that neither the character nor the shared owner has: the empty value.
  EXPECT_TRUE(pm->GetResourceIDStructByIndex(CharcterType::Ridad, Slot::装饰图1, 0).IsEmpty());
  // The whole-dictionary lookup answers null for a missing slot, where the lookup by index answers
  // an empty value. Callers must test the pointer before using it.
  EXPECT_EQ(pm->GetResourceIDStructDic(CharcterType::Ridad, Slot::装饰图1), nullptr);
  EXPECT_EQ(pm->GetResourceIDStructByName(CharcterType::Ridad, Slot::鼻子, "1.6.3").modelID,
            "1.6.3");
  // Lookup by name has no fallback: another character's nose id gives the empty value, not Ridad's
  // first entry.
  EXPECT_TRUE(pm->GetResourceIDStructByName(CharcterType::Ridad, Slot::鼻子, "2.6.3").IsEmpty());
}

TEST_F(PlayerStateTest, PositionalLookupsTakeTheFirstEntryOutsideTheRange) {
  const auto& entries = *pm->GetResourceIDStructDic(CharcterType::Ridad, Slot::鼻子);
  const int n = static_cast<int>(entries.size());
  // The three positions are just before the range, just after it and well beyond it.
  for (int index : {-1, n, n + 5}) {
    // Despite its name, GetDicValueByKey takes a position and returns the key found there;
    // GetDicValueByIndex takes the same position and returns the entry.
    EXPECT_EQ(PlayerManager::GetDicValueByKey(entries, index), "1.6.1") << index;
    EXPECT_EQ(PlayerManager::GetDicValueByIndex(entries, index).modelID, "1.6.1") << index;
  }
  EXPECT_EQ(PlayerManager::GetDicValueByKey(entries, n - 1), "1.6." + std::to_string(n));
  // An empty map has no first entry: logged, default value, no crash.
  PlayerManager::LockValueDic empty;
  EXPECT_EQ(PlayerManager::GetDicValueByKey(empty, 0), "");
  EXPECT_TRUE(engine::recentLogContains("the map is empty"));
}

TEST_F(PlayerStateTest, TablesBuildPacksTabsBundlesAndLocks) {
  ASSERT_EQ(pm->shopDataDic.size(), 5u);
  std::vector<int> order;
  for (auto c : pm->GetShopName()) order.push_back(static_cast<int>(c));
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5}));
  const ShopData& rerer = pm->shopDataDic.at(CharcterType::Rerer);
  EXPECT_EQ(rerer.dollar, 4.99);
  // The price and both store ids are those of pricing row 51001. A pack without a product, such as
  // Ridad's below, has shopID -1 and no store id at all.
  EXPECT_EQ(rerer.shopID, 51001);
  EXPECT_EQ(rerer.isLock, 1);
  EXPECT_EQ(rerer.itemAndID, "com.and.rixa.maker2");
  EXPECT_EQ(rerer.itemIosID, "com.ios.rixa.maker2");
  const ShopData& ridad = pm->shopDataDic.at(CharcterType::Ridad);
  EXPECT_EQ(ridad.shopID, -1);
  EXPECT_EQ(ridad.itemAndID, std::nullopt);

  std::size_t tabs = 0;
  // Tabs are stored per character, so the inner maps are summed. A character with no locked tab
  // has no key, which is why Rerer must be absent rather than mapped to an empty dictionary.
  for (const auto& [c, slots] : pm->tabLockDic) tabs += slots.size();
  EXPECT_EQ(tabs, 16u);
  EXPECT_FALSE(pm->tabLockDic.contains(CharcterType::Rerer));
  EXPECT_EQ(SlotValues({pm->tabLockDic.at(CharcterType::Vevedu).begin()->first}),
            std::vector<int>{8});

  EXPECT_EQ(pm->shopPartLockDataDic.size(), 6u);
  // Both dictionaries start with the same 794 locks. Opening a part removes it from
  // curPartAllLockDic only, and staticPartAllLockDic keeps its full size.
  EXPECT_EQ(pm->staticPartAllLockDic.size(), 794u);
  EXPECT_EQ(pm->curPartAllLockDic.size(), 794u);
  EXPECT_TRUE(pm->showADS);
}

TEST_F(PlayerStateTest, PartLocksReportTheValueInForceAndOnlyEverOpen) {
  // Find one entry of each lock value.
  std::string four, one;
  // The ids are picked by lock value instead of being written out, so the test needs only one part
  // of each kind in the table.
  for (const auto& [id, value] : pm->staticPartAllLockDic) {
    if (value == 4 && four.empty()) four = id;
    if (value == 1 && one.empty()) one = id;
  }
  ASSERT_FALSE(four.empty());
  ASSERT_FALSE(one.empty());
  for (bool ads : {true, false}) {
    // A part with lock value 4 reports 4 whichever way showADS is set.
    pm->showADS = ads;
    EXPECT_EQ(pm->GetPartIsLock(four), 4);
  }
  EXPECT_EQ(pm->GetPartIsLock("1.6.1"), 0);
  // An unknown id reads as 0, just like a part without a lock, so the result can't tell whether an
  // id exists.
  EXPECT_EQ(pm->GetPartIsLock("no such id"), 0);

  pm->ChangePartLockData(one);
  // This is a copy, not a reference. It can therefore reveal whether opening the same part again,
  // or a part that had no lock, changes the dictionary.
  const auto after = pm->curPartAllLockDic;
  pm->ChangePartLockData(one);
  pm->ChangePartLockData("1.6.1");
  EXPECT_EQ(pm->curPartAllLockDic, after);
  EXPECT_EQ(pm->GetPartIsLock(one), 0);
  EXPECT_EQ(pm->curPartAllLockDic.size(), 793u);
  EXPECT_EQ(pm->staticPartAllLockDic.size(), 794u);

  // A lock of 4 refuses the new value and stays 4. The part opened above accepts 1 and is locked
  // again, although its entry had been removed.
  EXPECT_FALSE(pm->SetPartLockData(four, 1));
  EXPECT_EQ(pm->GetPartIsLock(four), 4);
  EXPECT_TRUE(pm->SetPartLockData(one, 1));
  EXPECT_EQ(pm->GetPartIsLock(one), 1);
}

TEST_F(PlayerStateTest, BundleViewLeavesOutPartLockedMembersAndFollowsProgress) {
  // Bundle 2: "1.3.4&1.8.14&1.19.14&1.21.14&1.24.10"; 1.8.14 and 1.19.14 are part-locked.
  const char* listed[] = {"1.3.4", "1.21.14", "1.24.10"};
  for (const char* id : listed) EXPECT_EQ(pm->GetShopPartIsLock(id), 1) << id;
  EXPECT_EQ(pm->GetPartIsLock("1.8.14"), 4);
  EXPECT_EQ(pm->GetPartIsLock("1.19.14"), 1);
  EXPECT_FALSE(pm->shopPartLockDic.contains("1.8.14"));
  EXPECT_FALSE(pm->shopPartLockDic.contains("1.19.14"));

  // The bundle needs two steps. After the first its members still read 1, even with the view
  // rebuilt.
  pm->ChangePartsLockData(2);
  pm->PartsLockDataToDic();
  for (const char* id : listed) EXPECT_EQ(pm->GetShopPartIsLock(id), 1) << id;
  pm->ChangePartsLockData(2);
  // ChangePartsLockData moves only the bundle's progress. The view keeps its old values until
  // PartsLockDataToDic runs, so callers need both calls, in that order.
  for (const char* id : listed) EXPECT_EQ(pm->GetShopPartIsLock(id), 1) << "before rebuild";
  pm->PartsLockDataToDic();
  for (const char* id : listed) EXPECT_EQ(pm->GetShopPartIsLock(id), 0) << id;
  EXPECT_EQ(pm->shopPartLockDataDic.at(2).advTime, 2);

  // A part lock removed shows up in the view at the next rebuild.
  pm->ChangePartLockData("1.19.14");
  pm->PartsLockDataToDic();
  EXPECT_TRUE(pm->shopPartLockDic.contains("1.19.14"));
  pm->ChangePartsLockData(99);  // no such bundle: nothing
  EXPECT_FALSE(pm->shopPartLockDataDic.contains(99));
}

TEST_F(PlayerStateTest, TabLocksArePerCharacter) {
  MakeCurrent(CharcterType::Rerer);
  // The result depends on the current save's character, and it is null when that character has no
  // locked tabs.
  EXPECT_EQ(pm->GetTabLockDataDic(), nullptr);
  pm->ChangeTabLockData(Slot::眼罩);  // nothing to open

  MakeCurrent(CharcterType::Ridad);
  // The pointer leads to the live dictionary, not a copy: the change made below is read back
  // through it without fetching it again.
  const auto* tabs = pm->GetTabLockDataDic();
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(SlotValues({tabs->begin()->first}), std::vector<int>{8});
  EXPECT_EQ(tabs->at(Slot::眼罩).lockType, 1);
  pm->ChangeTabLockData(Slot::眼罩);
  EXPECT_EQ(tabs->at(Slot::眼罩).lockType, 0);
  // The same tab of another character keeps its lock, since ChangeTabLockData works on the current
  // character alone. SetTabLockData names its character, so it can reach Zodo while Ridad is
  // current.
  EXPECT_EQ(pm->tabLockDic.at(CharcterType::Zodo).at(Slot::眼罩).lockType, 1);

  pm->SetTabLockData(CharcterType::Zodo, TabLockData{Slot::项链, 0});
  EXPECT_EQ(pm->tabLockDic.at(CharcterType::Zodo).at(Slot::项链).lockType, 0);
  pm->SetTabLockData(CharcterType::Rerer, TabLockData{Slot::项链, 0});  // no such tab
  EXPECT_FALSE(pm->tabLockDic.contains(CharcterType::Rerer));
}

TEST_F(PlayerStateTest, BubbleTextsGoToTheirOwnField) {
  MakeCurrent(CharcterType::Zodo);
  pm->SetText(Slot::对话框小, "小气泡");
  // The nose isn't a bubble slot, yet its text lands in smallStr and replaces the one set before;
  // bigStr stays empty.
  pm->SetText(Slot::鼻子, "also small");
  EXPECT_EQ(pm->curSave->smallStr, "also small");
  EXPECT_EQ(pm->curSave->bigStr, "");
  pm->SetText(Slot::对话框大, "大气泡");
  EXPECT_EQ(pm->curSave->bigStr, "大气泡");
  EXPECT_EQ(pm->GetText(Slot::对话框大), "大气泡");
  EXPECT_EQ(pm->GetText(Slot::对话框小), "also small");
}

TEST_F(PlayerStateTest, EditsChangeTheSharedRecordsOfTheCurrentSave) {
  MakeCurrent(CharcterType::Ridad);
  pm->SetModelDataV3(Slot::鼻子, 1.5f, -2.5f, 30);
  pm->SetModelDataColor(Slot::鼻子, 0.1f, 0.2f, 0.3f);
  ASSERT_TRUE(pm->SetModelDataSpriteName(Slot::鼻子, 3));
  // Index 5 is slot 6, the nose. The edits went through the manager and are read from the save's
  // own list, which works only because both share one record.
  const ModelData& nose = *pm->curSave->modelDataList[5];
  EXPECT_EQ(nose.v3X, 1.5f);
  EXPECT_EQ(nose.rotationZ, 30.0f);
  EXPECT_EQ(nose.colorS, 0.2f);
  EXPECT_EQ(nose.spriteName, "1.6.4");
  EXPECT_EQ(nose.spriteIndex, 3);
  // Here -1 clears the slot, unlike GetResourceIDStructByIndex, where -1 falls back to the first
  // entry.
  ASSERT_TRUE(pm->SetModelDataSpriteName(Slot::鼻子, -1));
  EXPECT_EQ(nose.spriteName, "");
  EXPECT_EQ(nose.spriteIndex, -1);

  ModelData record;
  // The record is a local one that belongs to no save. It receives the id found at index 11 of the
  // shared list and keeps that index as given.
  pm->SetSingleModel(record, Slot::对话框小, 11, CharcterType::Ridad);
  EXPECT_EQ(record.spriteName, "3.32.2");
  EXPECT_EQ(record.spriteIndex, 11);
}

TEST_F(PlayerStateTest, MissingRecordIsMadeButNotStoredWithTheSave) {
  MakeCurrent(CharcterType::Ridad);
  // Names and records are parallel lists, so both must lose their last item to stay paired.
  pm->curSave->modelDataList.pop_back();  // drop slot 32
  pm->curSave->modelDataTypeList.pop_back();
  ASSERT_TRUE(pm->InitSaveValue());
  auto record = pm->GetModelData(Slot::对话框小);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->spriteIndex, -1);
  EXPECT_EQ(pm->GetModelData(Slot::对话框小), record);  // kept in the dictionary
  // The record made on demand lives in modelDataDic only; the save's list stays at 30, so the
  // record isn't part of the save.
  EXPECT_EQ(pm->curSave->modelDataList.size(), 30u);

  // A slot without entries for the character nor the shared owner: refused, unchanged.
  auto deco = pm->GetModelData(Slot::装饰图1);
  // The marker shows that a refused change leaves the name alone. It also appears in the log
  // message, which quotes the record's present name rather than the requested index.
  deco->spriteName = "keep";
  EXPECT_FALSE(pm->SetModelDataSpriteName(Slot::装饰图1, 2));
  EXPECT_EQ(deco->spriteName, "keep");
  EXPECT_TRUE(engine::recentLogContains("SetModelDataSpriteName修改部件 装饰图1 的图片为keep失败"));
}

TEST_F(PlayerStateTest, InitSaveValueStopsAtABadSlotName) {
  MakeCurrent(CharcterType::Ridad);
  pm->curSave->modelDataTypeList[3] = "NotASlot";
  EXPECT_FALSE(pm->InitSaveValue());
  // Names 0, 1 and 2 are taken in and the bad one at index 3 ends the loop, so three records
  // remain. A repeated slot stops it at the same place, and the count is again 3 because the
  // dictionary is rebuilt rather than added to.
  EXPECT_EQ(pm->modelDataDic.size(), 3u);
  pm->curSave->modelDataTypeList[3] = pm->curSave->modelDataTypeList[0];  // named twice
  EXPECT_FALSE(pm->InitSaveValue());
  EXPECT_EQ(pm->modelDataDic.size(), 3u);
}

}  // namespace

// The player state's files: the progress record "data.txt", the slot files and the
// save thumbnails.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/player/PlayerManager.h"
#include "engine/codec/base64.h"
#include "engine/codec/png.h"
#include "engine/codec/record.h"
#include "player_fixture.h"

namespace {

using Slot = PartSpriteType;
using Save = PlayerManager::Save;
using PlayerData = PlayerManager::PlayerData;

// Comparing bit patterns is stricter than comparing values: -0.0f == 0.0f holds, yet their bits
// are 0x80000000 and 0, so a lost sign shows up. A NaN also matches itself this way.
std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }
std::uint64_t Bits(double d) { return std::bit_cast<std::uint64_t>(d); }

// The float fields go through Bits and the rest through ==. The EXPECT checks do not stop at the
// first difference, so one run reports all the fields that differ.
void ExpectSameRecord(const ModelData& a, const ModelData& b) {
  for (auto [x, y] : {std::pair{a.v3X, b.v3X},
                      {a.v3Y, b.v3Y},
                      {a.rotationZ, b.rotationZ},
                      {a.colorH, b.colorH},
                      {a.colorS, b.colorS},
                      {a.colorV, b.colorV},
                      {a.normalV3X, b.normalV3X},
                      {a.normalV3Y, b.normalV3Y}})
    EXPECT_EQ(Bits(x), Bits(y));
  EXPECT_EQ(a.spriteName, b.spriteName);
  EXPECT_EQ(a.spriteIndex, b.spriteIndex);
  EXPECT_EQ(a.isClose, b.isClose);
  EXPECT_EQ(a.rotationY, b.rotationY);
}

void ExpectSameSave(const Save& a, const Save& b) {
  EXPECT_EQ(a.name, b.name);
  EXPECT_EQ(a.charcter, b.charcter);
  EXPECT_EQ(a.charcterSpriteStr, b.charcterSpriteStr);
  EXPECT_EQ(a.modelDataTypeList, b.modelDataTypeList);
  EXPECT_EQ(a.smallStr, b.smallStr);
  EXPECT_EQ(a.bigStr, b.bigStr);
  EXPECT_EQ(a.pathName, b.pathName);
  // The loop below indexes both lists by the same i, so unequal lengths must end the comparison
  // here. ASSERT returns from this helper only; the calling test goes on.
  ASSERT_EQ(a.modelDataList.size(), b.modelDataList.size());
  for (std::size_t i = 0; i < a.modelDataList.size(); ++i)
    ExpectSameRecord(*a.modelDataList[i], *b.modelDataList[i]);
}

// A thumbnail-sized PNG with a pattern, as Base64.
std::string Thumbnail(int w = PlayerManager::kThumbnailWidth,
                      int h = PlayerManager::kThumbnailHeight) {
  engine::Image image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = image.pixel(x, y);
      // The colour is derived from the position and cut to eight bits, so a shifted or swapped
      // picture is noticed. At x = 300 the first channel is 300 - 256 = 44.
      p[0] = static_cast<std::uint8_t>(x);
      p[1] = static_cast<std::uint8_t>(y);
      p[2] = static_cast<std::uint8_t>(x ^ y);
      p[3] = 255;
    }
  return engine::base64Encode(*engine::encodePng(image, 1));
}

// Encodes a record without going through PlayerManager, which lets a test put contents on disk
// that the manager itself would refuse to write, such as a foreign pathName. The result is
// dereferenced unchecked, so the record must be encodable.
std::vector<std::uint8_t> Encode(const auto& record) { return *engine::encodeRecordFile(record); }

// ASSERT cannot be used in a function that returns a value, so a failed decode is reported by
// EXPECT and the caller goes on with a default PlayerData.
PlayerData ReadRecord(const std::vector<std::uint8_t>& bytes) {
  std::string err;
  auto data = engine::decodeRecordFile<PlayerData>(bytes, &err);
  EXPECT_TRUE(data) << err;
  return data ? std::move(*data) : PlayerData{};
}

using PlayerSavesTest = PlayerFolderTest;

// The record of a first start is written before the part locks are put into it: its list is empty
// while 794 locks are in force in memory. The partLockListFilled flag tells such a list from one
// that was really stored.
TEST_F(PlayerSavesTest, FirstStartWritesTheRecordAndLeavesNoTemporaryFile) {
  auto pm = Start();
  EXPECT_EQ(Files(), std::vector<std::string>{"data.txt"});
  const PlayerData first = ReadRecord(ReadBytes("data.txt"));
  EXPECT_EQ(first.shopDataList.size(), 5u);
  EXPECT_EQ(first.shopDataTypeList.front(), "Ridad");
  EXPECT_EQ(first.tabLockDataList.size(), 16u);
  EXPECT_EQ(first.tabLockDataKeyList.size(), 16u);
  EXPECT_EQ(first.shopPartsDataList.size(), 6u);
  EXPECT_TRUE(first.partLockNameList.empty());
  EXPECT_FALSE(first.partLockListFilled);
  EXPECT_EQ(first.curSave, nullptr);
  // The optional fields come back as nullopt, not as empty lists, so "absent" survives the round
  // trip as a state of its own.
  EXPECT_EQ(first.saveList, std::nullopt);
  EXPECT_EQ(first.saveBarDataKeyList, std::nullopt);
  EXPECT_EQ(pm->curPartAllLockDic.size(), 794u);
  EXPECT_EQ(pm->curSave, nullptr);

  // The next write carries the locks in force, in the table's order.
  ASSERT_TRUE(pm->SavePlayerByBin());
  const PlayerData second = ReadRecord(ReadBytes("data.txt"));
  EXPECT_TRUE(second.partLockListFilled);
  ASSERT_EQ(second.partLockNameList.size(), 794u);
  EXPECT_EQ(second.partLockNameList.front(), pm->staticPartAllLockDic.begin()->first);
  // The first record is now the previous generation.
  EXPECT_EQ(Files(), (std::vector<std::string>{"data.txt", "data.txt.prev"}));
  EXPECT_FALSE(ReadRecord(ReadBytes("data.txt.prev")).partLockListFilled);
}

// State is changed in one manager, written with SavePlayerByBin and read by a second manager
// started on the same folder. Whatever the second one shows must therefore have come from the
// files.
TEST_F(PlayerSavesTest, RestartRestoresEveryPersistedFieldExactly) {
  auto pm = Start();
  auto save = pm->CreateSave(CharcterType::Zodo);
  pm->curSave = save;
  // The slot file is written before the edits below, and SavePlayerByBin later writes the progress
  // record only. The two copies of the save differ on purpose, which the saveList checks at the
  // end rely on.
  ASSERT_TRUE(pm->CreateSaveFile(save));
  save->name = "我的角色 ✨";
  save->charcterSpriteStr = Thumbnail(8, 8);
  save->smallStr = "你好";
  save->bigStr = "";
  // This is a reference into the current save's own record, the one at index 5 of modelDataList,
  // so the edits below change save as well.
  ModelData& nose = *pm->GetModelData(Slot::鼻子);
  nose.v3X = 0.1f;
  // Negative zero equals 0.0f by value, so the loss of its sign is visible only in the comparison
  // by Bits.
  nose.v3Y = -0.0f;
  nose.rotationZ = -123.456f;
  nose.colorH = 1e-30f;
  nose.normalV3X = 3.5f;
  nose.rotationY = 180;
  pm->gameTime = 0.1f;
  pm->isVip = 1;
  // 0.1 as a double and 0.1f as a float are different numbers. Storing either field in the other's
  // width would change the bits compared after the restart.
  pm->saveNum = 0.1;
  pm->adid = "ad-实验";
  pm->isOrganic = false;
  pm->chanel = "渠道";
  pm->playEffectMusic = false;
  pm->playBGMusic = false;
  pm->isAppReviewed = true;
  pm->rangeTime = 7;
  pm->changePart = -3;
  pm->shopDataDic.at(CharcterType::Rerer).isLock = 0;
  pm->shopDataDic.at(CharcterType::Rerer).dollar = 1;  // not restored: tables win
  pm->tabLockDic.at(CharcterType::Zaza).at(Slot::背饰).lockType = 0;
  pm->ChangePartsLockData(3);
  // The name is copied because the next call removes its entry from the map, and a reference to
  // the key would then dangle.
  const std::string opened = pm->curPartAllLockDic.begin()->first;
  pm->ChangePartLockData(opened);
  ASSERT_TRUE(pm->SavePlayerByBin());

  auto back = Start();
  ASSERT_NE(back->curSave, nullptr);
  ExpectSameSave(*back->curSave, *save);
  EXPECT_EQ(Bits(back->curSave->modelDataList[5]->v3Y), Bits(-0.0f));
  EXPECT_EQ(Bits(back->gameTime), Bits(0.1f));
  EXPECT_EQ(Bits(back->saveNum), Bits(0.1));
  EXPECT_EQ(back->isVip, 1);
  EXPECT_EQ(back->adid, "ad-实验");
  EXPECT_FALSE(back->isOrganic);
  EXPECT_EQ(back->chanel, "渠道");
  EXPECT_FALSE(back->playEffectMusic);
  EXPECT_FALSE(back->playBGMusic);
  EXPECT_TRUE(back->isAppReviewed);
  EXPECT_EQ(back->rangeTime, 7);
  EXPECT_EQ(back->changePart, -3);
  EXPECT_EQ(back->shopDataDic.at(CharcterType::Rerer).isLock, 0);
  EXPECT_EQ(back->shopDataDic.at(CharcterType::Rerer).dollar, 4.99);
  // One tab was opened and its neighbour of the same character was not. Checking both shows that
  // the lock is restored per slot and not for the whole character.
  EXPECT_EQ(back->tabLockDic.at(CharcterType::Zaza).at(Slot::背饰).lockType, 0);
  EXPECT_EQ(back->tabLockDic.at(CharcterType::Zaza).at(Slot::眼罩).lockType, 1);
  EXPECT_EQ(back->shopPartLockDataDic.at(3).advTime, 1);
  EXPECT_EQ(back->curPartAllLockDic, pm->curPartAllLockDic);
  EXPECT_EQ(back->GetPartIsLock(opened), 0);
  EXPECT_TRUE(back->showADS);

  // modelDataDic is rebuilt from the restored save; saveList holds the slot file's copy.
  EXPECT_EQ(back->GetModelData(Slot::鼻子).get(), back->curSave->modelDataList[5].get());
  ASSERT_EQ(back->saveList.size(), 1u);
  EXPECT_EQ(back->saveList[0]->pathName, "Name1");
  EXPECT_EQ(back->saveList[0]->name, "Name1");  // the rename was not saved to the slot file
}

// An empty lock list has two possible meanings: nothing stored yet, or everything unlocked. After
// a restart it must be read as the second here, or all 794 locks would come back.
TEST_F(PlayerSavesTest, RemovingEveryPartLockSurvivesARestart) {
  auto pm = Start();
  // Each call removes the entry it is given, so begin() is fetched anew on every pass. The loop
  // ends only because the map shrinks by each call.
  while (!pm->curPartAllLockDic.empty())
    pm->ChangePartLockData(pm->curPartAllLockDic.begin()->first);
  ASSERT_TRUE(pm->SavePlayerByBin());

  auto back = Start();
  EXPECT_TRUE(back->curPartAllLockDic.empty());
  EXPECT_EQ(back->staticPartAllLockDic.size(), 794u);
  // With the part locks gone, every bundle member is in the bundle view.
  EXPECT_EQ(back->GetShopPartIsLock("1.19.14"), 1);
  // A second write and restart start from a manager that loaded the empty list itself, so the
  // unlocked state must also survive being read and stored again.
  ASSERT_TRUE(back->SavePlayerByBin());
  EXPECT_TRUE(Start()->curPartAllLockDic.empty());
}

TEST_F(PlayerSavesTest, StoredBundleRecordReplacesTheTablesRecord) {
  // The manager is discarded at once; the call serves only to create a valid data.txt to edit.
  Start();
  PlayerData data = ReadRecord(ReadBytes("data.txt"));
  // shopPartsLockIDList and shopPartsDataList run in parallel: the ID at index i belongs to the
  // data at index i. This makes sure that index 1 really is bundle 2 before its data is replaced.
  ASSERT_EQ(data.shopPartsLockIDList[1], 2);
  data.shopPartsDataList[1] = PartsData{2, 1, 1, "1.3.4"};
  // Both lists grow by one entry, so their lengths still agree. With only one of them extended,
  // the record would be inconsistent instead of just naming an unknown bundle.
  data.shopPartsLockIDList.push_back(42);  // a bundle the tables no longer have: dropped
  data.shopPartsDataList.push_back(PartsData{42, 1, 0, "9.9.9"});
  WriteBytes("data.txt", Encode(data));

  auto pm = Start();
  EXPECT_EQ(pm->shopPartLockDataDic.at(2), (PartsData{2, 1, 1, "1.3.4"}));
  EXPECT_FALSE(pm->shopPartLockDataDic.contains(42));
  EXPECT_EQ(pm->GetShopPartIsLock("1.3.4"), 0);
  EXPECT_FALSE(pm->shopPartLockDic.contains("1.21.14"));
  EXPECT_FALSE(pm->shopPartLockDic.contains("9.9.9"));
}

// A damaged progress record is logged, kept aside and replaced by the table state.
TEST_F(PlayerSavesTest, DamagedProgressRecordIsKeptAsideAndTheTablesRule) {
  using Bytes = std::vector<std::uint8_t>;
  // A case spoils the record in one of two places. edit changes the decoded data before it is
  // encoded again, so the file is well formed and the content checks must object; corrupt changes
  // the finished bytes, so decoding itself fails. message is a piece of the log text expected for
  // that case.
  struct Case {
    const char* name;
    std::function<void(PlayerData&)> edit;
    std::function<void(Bytes&)> corrupt;
    const char* message;
  };
  const auto noCorruption = [](Bytes&) {};
  const auto noEdit = [](PlayerData&) {};
  // The element numbers in the messages count from zero. Five packs with the last one removed
  // leave indices 0 to 3, so element 4 is the first missing one; six bundles likewise fail at
  // element 5.
  const Case cases[] = {
      {"pack name not a character", [](PlayerData& d) { d.shopDataTypeList[2] = "Nobody"; },
       noCorruption, "尝试访问shopDataTypeList的第 2 个元素"},
      {"pack list short", [](PlayerData& d) { d.shopDataList.pop_back(); }, noCorruption,
       "尝试访问shopDataTypeList的第 4 个元素"},
      {"tab list short", [](PlayerData& d) { d.tabLockDataList.pop_back(); }, noCorruption,
       "尝试访问tabLockDataList的角色5"},
      {"bundle list short", [](PlayerData& d) { d.shopPartsDataList.pop_back(); }, noCorruption,
       "tried to access element 5 of shopPartsDataList"},
      {"part lock twice",
       [](PlayerData& d) {
         // Both lists get two entries, so their lengths agree and the repeated name is the only
         // fault. It is noticed at the second occurrence, index 1.
         d.partLockNameList = {"1.8.14", "1.8.14"};
         d.partLockTypeList = {4, 4};
       },
       noCorruption, "tried to access element 1 of partLockNameList"},
      {"current save inconsistent", [](PlayerData& d) { d.curSave->modelDataTypeList.pop_back(); },
       noCorruption, "the current save in the progress record is damaged"},
      {"truncated", noEdit, [](Bytes& b) { b.resize(b.size() / 2); },
       "could not read the progress record"},
      {"text file", noEdit,
       [](Bytes& b) {
         const std::string text = "just some notes\n";
         b.assign(text.begin(), text.end());
       },
       "could not read the progress record"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs an empty folder. A file left by the case before would turn the expected
    // "damaged-1" into a higher number and upset the exact file list at the end.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    {
      auto pm = Start();
      // These three changes differ from the table state, so the checks after the restart can tell
      // whether anything of the rejected record was taken over.
      pm->isVip = 1;
      pm->ChangePartLockData("1.8.14");
      // The "current save inconsistent" case dereferences d.curSave, so the stored record must
      // contain one.
      pm->curSave = pm->CreateSave(CharcterType::Ridad);
      ASSERT_TRUE(pm->SavePlayerByBin());
    }
    PlayerData data = ReadRecord(ReadBytes("data.txt"));
    c.edit(data);
    Bytes bytes = Encode(data);
    c.corrupt(bytes);
    WriteBytes("data.txt", bytes);
    // Clearing the log here means that the message looked for below can only come from the start
    // that follows.
    engine::clearRecentLog();

    auto pm = Start();
    EXPECT_TRUE(engine::recentLogContains(c.message));
    EXPECT_EQ(ReadBytes("data.txt.damaged-1"), bytes);  // kept byte for byte
    // The record is rejected as a whole. Although a case may spoil a single list, the intact isVip
    // value is not kept either.
    EXPECT_EQ(pm->isVip, 0);
    EXPECT_EQ(pm->curSave, nullptr);
    EXPECT_EQ(pm->curPartAllLockDic.size(), 794u);
    // A fresh record is in place and reads back without complaint.
    EXPECT_TRUE(ReadRecord(ReadBytes("data.txt")).partLockListFilled);
    // The next start must be silent: it reads the replacement record, and the damaged copy beside
    // it must not be reported again.
    engine::clearRecentLog();
    EXPECT_EQ(Start()->curPartAllLockDic.size(), 794u);
    EXPECT_FALSE(engine::recentLogContains("progress record"));
    EXPECT_EQ(Files(),
              (std::vector<std::string>{"data.txt", "data.txt.damaged-1", "data.txt.prev"}));
  }
}

// Slots are numbered by the lowest gap. With Name1 and Name3 taken the next save gets Name2, the
// one after it Name4, and once Name2 is deleted that number is given out again.
TEST_F(PlayerSavesTest, NewSaveTakesTheFirstFreeSlotNumber) {
  auto pm = Start();
  for (const char* n : {"Name1", "Name3"}) {
    auto s = pm->CreateSave(CharcterType::Ridad);
    // SaveFile writes under the pathName it finds, whereas CreateSaveFile chooses one. Setting the
    // names by hand is what leaves the gap at 2.
    s->pathName = n;
    ASSERT_TRUE(pm->SaveFile(s));
  }
  auto save = pm->CreateSave(CharcterType::Zaza);
  ASSERT_TRUE(pm->CreateSaveFile(save));
  EXPECT_EQ(save->pathName, "Name2");
  EXPECT_EQ(save->name, "Name2");

  // A new name keeps the file.
  save->name = "新名字";
  ASSERT_TRUE(pm->SaveFile(save));
  auto copy = pm->LoadSaveFile(save);
  // LoadSaveFile gives a new object decoded from the file. Getting the same pointer back would
  // mean that it fell back to the save in memory.
  EXPECT_NE(copy, save);
  ExpectSameSave(*copy, *save);
  EXPECT_EQ(Files(), (std::vector<std::string>{"Name1.txt", "Name2.txt", "Name3.txt", "data.txt"}));

  auto next = pm->CreateSave(CharcterType::Zaza);
  ASSERT_TRUE(pm->CreateSaveFile(next));
  EXPECT_EQ(next->pathName, "Name4");
  ASSERT_TRUE(pm->DeledeSave(save));
  auto reuse = pm->CreateSave(CharcterType::Zaza);
  ASSERT_TRUE(pm->CreateSaveFile(reuse));
  EXPECT_EQ(reuse->pathName, "Name2");
}

// The folder is filled with two real saves and a number of files that must be left out for
// different reasons. The scan has to go on past each of them and still list the two.
TEST_F(PlayerSavesTest, SlotScanKeepsOnlySaves) {
  auto pm = Start();
  std::vector<std::string> names;
  for (auto character : {CharcterType::Ridad, CharcterType::Vevedu}) {
    auto save = pm->CreateSave(character);
    save->charcterSpriteStr = Thumbnail(4, 4);
    ASSERT_TRUE(pm->CreateSaveFile(save));
    names.push_back(save->pathName);
  }
  // The bytes of a real save serve as raw material for the broken files below.
  const std::vector<std::uint8_t> good = ReadBytes("Name1.txt");
  WriteBytes("notes.txt", std::vector<std::uint8_t>{'h', 'e', 'l', 'l', 'o', '\n'});
  WriteBytes("Name7.txt", std::vector<std::uint8_t>(good.begin(), good.end() - 9));
  // A save whose thumbnail claims 4 GiB.
  std::vector<std::uint8_t> huge(good.begin(), good.begin() + engine::kRecordHeaderSize);
  const std::string type(Save::kRecordType);
  // Appends the number with its lowest byte first, so 8 becomes 08 00 00 00, the order VersionOf
  // also reads.
  const auto putU32 = [&huge](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) huge.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  huge.push_back(0x0A);  // record
  putU32(static_cast<std::uint32_t>(type.size()));
  huge.insert(huge.end(), type.begin(), type.end());
  putU32(8);             // fields
  huge.push_back(0x06);  // the name: a string of 4 GiB - 16
  putU32(0xFFFFFFF0u);
  // Only two bytes follow the declared length, so the string would run far past the end of the
  // file.
  huge.insert(huge.end(), {'a', 'b'});
  WriteBytes("Name8.txt", huge);
  // A save of another folder's file name is refused.
  auto evil = pm->CreateSave(CharcterType::Ridad);
  // The file on disk has a proper slot name; the foreign name is inside the record. The scan
  // therefore has to check the stored pathName as well as the name of the file.
  evil->pathName = "../evil";
  WriteBytes("Name9.txt", Encode(*evil));
  // A save that is not consistent (lists of different lengths).
  auto odd = pm->CreateSave(CharcterType::Ridad);
  odd->pathName = "Name10";
  odd->modelDataTypeList.pop_back();
  WriteBytes("Name10.txt", Encode(*odd));
  // Not "*.txt": never tried.
  WriteBytes("Name11.txt.tmp-1-1", good);

  engine::clearRecentLog();
  pm->LoadAllSave();
  std::vector<std::string> got;
  for (const auto& s : pm->saveList) got.push_back(s->pathName);
  // Sorting keeps the test independent of the order in which the folder is listed. names was
  // filled in rising order already.
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, names);
  EXPECT_TRUE(engine::recentLogContains("../evil"));

  auto restarted = Start();
  EXPECT_EQ(restarted->saveList.size(), 2u);
}

// Reads the version straight from the bytes after the magic, lowest byte first, without using the
// decoder under test. A file shorter than the header gives 0, which matches neither of the
// versions expected in these tests.
std::uint32_t VersionOf(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() < engine::kRecordHeaderSize) return 0;
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i)
    v |= static_cast<std::uint32_t>(bytes[engine::kRecordMagic.size() + i]) << (8 * i);
  return v;
}

TEST_F(PlayerSavesTest, EverySingleBitFlipOfASlotFileIsFound) {
  auto pm = Start();
  auto save = pm->CreateSave(CharcterType::Zaza);
  save->bigStr = "a few words";
  ASSERT_TRUE(pm->CreateSaveFile(save));
  const std::vector<std::uint8_t> good = ReadBytes("Name1.txt");
  ASSERT_EQ(VersionOf(good), engine::kRecordVersion);
  // The untouched file must decode, otherwise a decoder that refuses everything would pass the
  // loop below.
  ASSERT_TRUE(engine::decodeRecordFile<Save>(good));
  // missed counts altered files that still decoded. notDamage counts those altered after the
  // header that recordFileDamaged did not report. Counting, instead of an EXPECT per flip, gives
  // one number where a failure could otherwise print thousands of lines.
  int missed = 0, notDamage = 0;
  for (std::size_t at = 0; at < good.size(); ++at) {
    for (int bit = 0; bit < 8; ++bit) {
      // A fresh copy for each flip keeps the difference from the good file at exactly one bit.
      std::vector<std::uint8_t> bad = good;
      bad[at] ^= static_cast<std::uint8_t>(1u << bit);
      if (engine::decodeRecordFile<Save>(bad)) ++missed;
      // The magic and the version are the header's own checks; every other flip is
      // found by the digest.
      if (at >= engine::kRecordHeaderSize && !engine::recordFileDamaged(bad)) ++notDamage;
    }
  }
  EXPECT_EQ(missed, 0) << "of " << good.size() * 8 << " flips";
  EXPECT_EQ(notDamage, 0);
}

// The first manager writes three slots and is gone before one of them is altered on disk. The
// starts and scans that follow must move only the damaged slot file and leave the bytes of its
// neighbours as they were.
TEST_F(PlayerSavesTest, DamagedSlotFileIsSetAsideAndTheOtherSavesStayListed) {
  {
    auto pm = Start();
    for (auto character : {CharcterType::Ridad, CharcterType::Zodo, CharcterType::Zaza}) {
      auto save = pm->CreateSave(character);
      save->charcterSpriteStr = Thumbnail(16, 16);
      ASSERT_TRUE(pm->CreateSaveFile(save));
    }
  }
  const auto one = ReadBytes("Name1.txt"), three = ReadBytes("Name3.txt");
  std::vector<std::uint8_t> damaged = ReadBytes("Name2.txt");
  // A single flipped bit in the middle of the file leaves its length and header as they were.
  damaged[damaged.size() / 2] ^= 0x10;
  WriteBytes("Name2.txt", damaged);
  WriteBytes("copy.txt", damaged);  // damaged, but not a slot file: skipped, left alone
  engine::clearRecentLog();

  auto pm = Start();
  std::vector<std::string> listed;
  for (const auto& s : pm->saveList) listed.push_back(s->pathName);
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (std::vector<std::string>{"Name1", "Name3"}));
  EXPECT_TRUE(engine::recentLogContains("Name2.txt is damaged"));
  EXPECT_TRUE(engine::recentLogContains("kept as " + Path("Name2.txt.damaged-1")));
  EXPECT_EQ(Files(), (std::vector<std::string>{"Name1.txt", "Name2.txt.damaged-1", "Name3.txt",
                                               "copy.txt", "data.txt"}));
  EXPECT_EQ(ReadBytes("Name2.txt.damaged-1"), damaged);
  EXPECT_EQ(ReadBytes("Name1.txt"), one);
  EXPECT_EQ(ReadBytes("Name3.txt"), three);

  // The number is free again; a second damaged file of that number is kept beside the first.
  auto fresh = pm->CreateSave(CharcterType::Vevedu);
  ASSERT_TRUE(pm->CreateSaveFile(fresh));
  EXPECT_EQ(fresh->pathName, "Name2");
  WriteBytes("Name2.txt", damaged);
  // When it cannot be set aside it stays where it is, unlisted.
  engine::setFileFaultForTest(engine::FileFault::Rename, EROFS);
  engine::clearRecentLog();
  pm->LoadAllSave();
  // The fault has to be lifted before the next scan, which is expected to succeed where this one
  // failed.
  engine::clearFileFaultsForTest();
  EXPECT_EQ(pm->saveList.size(), 2u);
  EXPECT_TRUE(engine::recentLogContains("could not be set aside"));
  EXPECT_EQ(ReadBytes("Name2.txt"), damaged);
  // The failed attempt was not final: this scan finds Name2.txt again and moves it. As "damaged-1"
  // is taken, it becomes "damaged-2" and the older copy is not overwritten.
  pm->LoadAllSave();
  EXPECT_EQ(pm->saveList.size(), 2u);
  EXPECT_EQ(ReadBytes("Name2.txt.damaged-2"), damaged);
  EXPECT_EQ(ReadBytes("Name2.txt.damaged-1"), damaged);
}

// The fixture was written by the writer of record format version 1, before files carried
// a digest: a start after a purchase of no-ads and of the Rerer pack, parts 1.8.14 and
// 1.19.14 and Ridad's tab 19 unlocked, one advertisement for bundle 2, three random
// outfits, the current save "Name1" (edited nose, an 8 x 8 thumbnail, bubble texts) and a
// second save "Name2".
TEST_F(PlayerSavesTest, VersionOneFilesLoadEveryFieldAndAreRewrittenAsVersionTwo) {
  const std::filesystem::path fixture =
      std::filesystem::path(CHARMAKER_SOURCE_DIR) / "tests/data/fixtures/record-v1";
  for (const char* name : {"data.txt", "Name1.txt", "Name2.txt"}) {
    // The fixture is copied into the test's folder because the test later rewrites and removes
    // these files.
    std::filesystem::copy_file(fixture / name, dir_ / name);
    ASSERT_EQ(VersionOf(ReadBytes(name)), 1u) << name;
  }
  const auto v1Record = ReadBytes("data.txt");
  // These checks run three times: on the version 1 files, after everything was rewritten, and on
  // the previous generation alone. They may therefore only name state that is the same in all
  // three. An ASSERT in here leaves the lambda, not the test.
  const auto check = [](const PlayerManager& pm) {
    EXPECT_EQ(pm.isVip, 1);
    EXPECT_EQ(pm.shopDataDic.at(CharcterType::Rerer).isLock, 0);
    EXPECT_EQ(pm.GetPartIsLock("1.8.14"), 0);
    EXPECT_EQ(pm.GetPartIsLock("1.19.14"), 0);
    // The two parts checked above are the only ones opened, hence the full table less 2.
    EXPECT_EQ(pm.curPartAllLockDic.size(), pm.staticPartAllLockDic.size() - 2);
    const auto& ridad = pm.tabLockDic.at(CharcterType::Ridad);
    EXPECT_EQ(ridad.at(static_cast<Slot>(19)).lockType, 0);
    EXPECT_EQ(ridad.at(static_cast<Slot>(8)).lockType, 1);
    EXPECT_EQ(pm.shopPartLockDataDic.at(2).advTime, 1);
    EXPECT_EQ(pm.rangeTime, 3);
    EXPECT_EQ(Bits(pm.gameTime), Bits(123.25f));
    EXPECT_EQ(pm.saveNum, 2.0);
    EXPECT_EQ(pm.adid, "ad-实验");
    EXPECT_FALSE(pm.isOrganic);
    EXPECT_EQ(pm.chanel, "渠道");
    EXPECT_FALSE(pm.playEffectMusic);
    EXPECT_TRUE(pm.playBGMusic);
    EXPECT_TRUE(pm.isAppReviewed);
    EXPECT_EQ(pm.changePart, -3);

    ASSERT_NE(pm.curSave, nullptr);
    const Save& cur = *pm.curSave;
    EXPECT_EQ(cur.name, "我的角色");
    EXPECT_EQ(cur.pathName, "Name1");
    EXPECT_EQ(cur.charcter, 1);
    EXPECT_EQ(cur.smallStr, "你好");
    EXPECT_EQ(cur.bigStr, "Big words");
    const auto png = engine::decodePng(*engine::base64Decode(cur.charcterSpriteStr));
    ASSERT_TRUE(png);
    ASSERT_EQ(png->width, 8);
    const std::uint8_t* p = png->pixel(3, 5);
    EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), (std::vector<int>{96, 160, 96, 255}));
    // Every record is the default one of its slot but the edited nose.
    const auto defaults = pm.NormalToNewCharcter(CharcterType::Ridad);
    EXPECT_EQ(cur.modelDataTypeList, defaults->modelDataTypeList);
    ASSERT_EQ(cur.modelDataList.size(), defaults->modelDataList.size());
    for (std::size_t i = 0; i < cur.modelDataList.size(); ++i) {
      if (cur.modelDataTypeList[i] == PartSpriteTypeName(Slot::鼻子)) continue;
      ExpectSameRecord(*cur.modelDataList[i], *defaults->modelDataList[i]);
    }
    ModelData nose;
    nose.v3X = 0.5f;
    nose.v3Y = -0.0f;
    nose.rotationZ = -12.5f;
    nose.colorH = 0.25f;
    nose.colorS = 0.5f;
    nose.colorV = 0.75f;
    nose.spriteName = pm.GetResourceIDStructByIndex(CharcterType::Ridad, Slot::鼻子, 2).modelID;
    nose.spriteIndex = 2;
    nose.isClose = 0;
    nose.normalV3X = 3.5f;
    nose.normalV3Y = -2.0f;
    nose.rotationY = 180;
    // An empty name from the lookup could match an equally empty name in the save, and the
    // comparison would prove nothing.
    ASSERT_FALSE(nose.spriteName.empty());
    ExpectSameRecord(*pm.modelDataDic.at(Slot::鼻子), nose);

    // The slot files: the current save as it was saved, and a second default one.
    ASSERT_EQ(pm.saveList.size(), 2u);
    // pm is const here, so a copy of the list is sorted. The fixed order lets the checks address
    // Name1 as index 0 and Name2 as index 1.
    std::vector<PlayerManager::SavePtr> saves = pm.saveList;
    std::sort(saves.begin(), saves.end(),
              [](const auto& a, const auto& b) { return a->pathName < b->pathName; });
    ExpectSameSave(*saves[0], cur);
    EXPECT_EQ(saves[1]->pathName, "Name2");
    EXPECT_EQ(saves[1]->name, "Name2");
    EXPECT_EQ(saves[1]->charcter, 2);
  };
  engine::clearRecentLog();
  auto pm = Start();
  check(*pm);
  // Reading an old version is an ordinary event: no warning or error may be logged for it.
  for (const auto& m : engine::recentLog()) EXPECT_EQ(m.type, engine::LogType::Log) << m.text;
  // Loading alone rewrites nothing, as the missing data.txt.prev shows.
  EXPECT_EQ(Files(), (std::vector<std::string>{"Name1.txt", "Name2.txt", "data.txt"}));

  // The next writes are of the newest version; the good version-1 record becomes the
  // previous generation as it was.
  ASSERT_TRUE(pm->SavePlayerByBin());
  for (const auto& save : pm->saveList) ASSERT_TRUE(pm->SaveFile(save));
  EXPECT_EQ(ReadBytes("data.txt.prev"), v1Record);
  for (const char* name : {"data.txt", "Name1.txt", "Name2.txt"})
    EXPECT_EQ(VersionOf(ReadBytes(name)), 2u) << name;
  check(*Start());
  // With data.txt gone, the start has to fall back to data.txt.prev, which still holds the version
  // 1 bytes.
  std::filesystem::remove(Path("data.txt"));
  check(*Start());  // from the version-1 previous generation

  // A build that reads version 1 only cannot read them, and says so: not damage.
  for (const char* name : {"data.txt", "Name1.txt"}) {
    SCOPED_TRACE(name);
    std::string err;
    // The last argument is the newest version the decoder accepts. With 1 it behaves like a build
    // that knows nothing of version 2.
    EXPECT_FALSE(engine::decodeRecordFile<PlayerData>(ReadBytes(name), &err, 1));
    EXPECT_NE(err.find("newer version"), std::string::npos) << err;
    EXPECT_EQ(err.find("damaged"), std::string::npos) << err;
    // Damaged files get moved aside, so a file that is merely too new must not count as damaged,
    // or an older build would put good saves out of reach.
    EXPECT_FALSE(engine::recordFileDamaged(ReadBytes(name), 1));
  }
}

// The pointer tells where the result came from: LoadSaveFile returns its own argument when there
// is no file and also when the file cannot be read, the second time with a log entry.
TEST_F(PlayerSavesTest, LoadSaveFileFallsBackToTheSaveInMemory) {
  auto pm = Start();
  auto save = pm->CreateSave(CharcterType::Ridad);
  save->pathName = "Name5";
  EXPECT_EQ(pm->LoadSaveFile(save), save);  // no file yet

  ASSERT_TRUE(pm->SaveFile(save));
  // Three bytes are too few even for the version field of the header.
  WriteBytes("Name5.txt", std::vector<std::uint8_t>{1, 2, 3});
  engine::clearRecentLog();
  EXPECT_EQ(pm->LoadSaveFile(save), save);
  EXPECT_TRUE(engine::recentLogContains("Name5"));
}

// Each write is made to fail at two points, with the memory state changed beforehand so that new
// contents reaching the disk would show. The old bytes must remain and the caller must get false.
TEST_F(PlayerSavesTest, FailedWritesLeaveTheOldFileAndReportFailure) {
  auto pm = Start();
  auto save = pm->CreateSave(CharcterType::Ridad);
  ASSERT_TRUE(pm->CreateSaveFile(save));
  const auto oldSlot = ReadBytes("Name1.txt");
  const auto oldRecord = ReadBytes("data.txt");

  for (auto point : {engine::AtomicWriteFailPoint::AfterPartialWrite,
                     engine::AtomicWriteFailPoint::BeforeRename}) {
    engine::setAtomicWriteFailPointForTest(point);
    save->bigStr = "changed";
    pm->isVip = 1;
    engine::clearRecentLog();
    EXPECT_FALSE(pm->SaveFile(save));
    EXPECT_TRUE(engine::recentLogContains("could not write save Name1"));
    EXPECT_FALSE(pm->SavePlayerByBin());
    EXPECT_TRUE(engine::recentLogContains("could not write the progress record"));
    auto next = pm->CreateSave(CharcterType::Ridad);
    EXPECT_FALSE(pm->CreateSaveFile(next));
    // The fail point stays set until it is cleared, so it is reset before the results are examined
    // and the next round sets its own.
    engine::setAtomicWriteFailPointForTest(engine::AtomicWriteFailPoint::None);
    EXPECT_EQ(ReadBytes("Name1.txt"), oldSlot);
    EXPECT_EQ(ReadBytes("data.txt"), oldRecord);
    // data.txt.prev exists although no record was written successfully, and data.txt is still
    // there too: the previous generation is kept without taking the current file away. The list
    // also shows that no temporary file and no Name2.txt were left behind.
    EXPECT_EQ(Files(), (std::vector<std::string>{"Name1.txt", "data.txt", "data.txt.prev"}));
  }
  // A name that is not valid UTF-8 cannot be stored: refused, nothing written.
  save->name = std::string("\xff\xfe");
  EXPECT_FALSE(pm->SaveFile(save));
  EXPECT_EQ(ReadBytes("Name1.txt"), oldSlot);
}

TEST_F(PlayerSavesTest, OnlySlotNamesBecomeFileNames) {
  struct Case {
    const char* pathName;
    bool valid;
  };
  // A valid name is "Name" followed by a number from 1 up without leading zeros. It is case
  // sensitive and takes no suffix, sign, space or path. 99999999999 is refused although it is all
  // digits; it exceeds the 32-bit int limit of 2147483647. "data" matters because with ".txt"
  // added it would be the progress record.
  const Case cases[] = {{"Name1", true},    {"Name42", true},     {"Name0", false},
                        {"Name01", false},  {"Name", false},      {"", false},
                        {"name1", false},   {"Name1.txt", false}, {"../Name1", false},
                        {"Name1/x", false}, {"Name-1", false},    {"Name99999999999", false},
                        {"Name 1", false},  {"data", false}};
  auto pm = Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pathName);
    EXPECT_EQ(PlayerManager::IsValidPathName(c.pathName), c.valid);
    auto save = pm->CreateSave(CharcterType::Ridad);
    save->pathName = c.pathName;
    // SaveFile and DeledeSave must agree with IsValidPathName. For a valid name the file is
    // written and deleted again, which is why only data.txt is left after the loop.
    EXPECT_EQ(pm->SaveFile(save), c.valid);
    EXPECT_EQ(pm->DeledeSave(save), c.valid);
  }
  EXPECT_EQ(Files(), std::vector<std::string>{"data.txt"});

  // A current save with a foreign file name in the progress record is kept without it.
  auto save = pm->CreateSave(CharcterType::Ridad);
  save->pathName = "../../etc/x";
  pm->curSave = save;
  ASSERT_TRUE(pm->SavePlayerByBin());
  auto back = Start();
  ASSERT_NE(back->curSave, nullptr);
  // Only the name is dropped; the save itself stays current. An empty pathName is not a slot name,
  // so SaveFile refuses it until the save is given a slot.
  EXPECT_EQ(back->curSave->pathName, "");
  EXPECT_FALSE(back->SaveFile(back->curSave));
}

TEST_F(PlayerSavesTest, ThumbnailDecodesOrGivesABlankPicture) {
  auto pm = Start();
  auto save = pm->CreateSave(CharcterType::Ridad);
  save->charcterSpriteStr = Thumbnail();
  auto sprite = pm->GetSaveSprite(save);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->rect, (engine::RectI{0, 0, 870, 811}));
  EXPECT_EQ(sprite->pivotX, 0.0f);
  EXPECT_EQ(sprite->pivotY, 0.0f);
  // PNG is lossless, so the pixel must come back exactly. Column 300 lies beyond 255 and checks
  // the wrapped value 44.
  const std::uint8_t* p = sprite->texture->image().pixel(300, 7);
  EXPECT_EQ(p[0], 300 & 0xFF);
  EXPECT_EQ(p[1], 7);
  EXPECT_EQ(p[3], 255);

  const std::string good = Thumbnail();
  const std::string notPng = engine::base64Encode(std::string_view("not a picture at all"));
  // In order: no text, text that is not Base64, a picture cut in half, Base64 of something else, a
  // PNG one pixel too wide, one far too small, and a good one with a line break added. The size
  // must match exactly, and a trailing line break is enough to be refused.
  const std::string cases[] = {"",
                               "@@@@",
                               good.substr(0, good.size() / 2),
                               notPng,
                               Thumbnail(871, 811),
                               Thumbnail(100, 100),
                               good + "\n"};
  for (const std::string& text : cases) {
    // The trace shows the first 16 characters only, as a whole thumbnail would flood the output.
    SCOPED_TRACE(text.substr(0, 16));
    save->charcterSpriteStr = text;
    auto blank = pm->GetSaveSprite(save);
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->rect, (engine::RectI{0, 0, 870, 811}));
    const auto& image = blank->texture->image();
    ASSERT_EQ(image.width, 870);
    ASSERT_EQ(image.height, 811);
    // All bytes zero means transparent black, so nothing of a partly decoded picture may remain.
    EXPECT_TRUE(std::all_of(image.rgba.begin(), image.rgba.end(), [](auto b) { return b == 0; }));
  }
  EXPECT_NE(pm->GetSaveSprite(nullptr), nullptr);
}

TEST_F(PlayerSavesTest, MissingTemplateGivesTheDefaultSave) {
  auto pm = Start();
  // A null result means there is no template for this character. CreateSave then has to build the
  // save from the character's slots, in the order GetCharcterAllPartType gives them.
  EXPECT_EQ(pm->JsonToNewCharcter(CharcterType::Vevedu), nullptr);
  auto save = pm->CreateSave(CharcterType::Vevedu);
  const auto slots = pm->GetCharcterAllPartType(CharcterType::Vevedu);
  ASSERT_EQ(save->modelDataTypeList.size(), slots.size());
  for (std::size_t i = 0; i < slots.size(); ++i)
    EXPECT_EQ(save->modelDataTypeList[i], PartSpriteTypeName(slots[i]));
  EXPECT_EQ(save->charcter, 5);
}

TEST_F(PlayerSavesTest, TemplateShapeIsChecked) {
  struct Case {
    const char* json;
    bool ok;
  };
  // Absent fields are accepted, even all of them, but a field that is present must have the right
  // type: a string is no number, 1.5 is no index and 3 is no slot name. The two lists must also be
  // equally long, so one record with no slot name fails.
  const Case cases[] = {
      {R"({"jsonmodelDataList":[{"v3X":1.5,"spriteName":"1.6.2","spriteIndex":1,"colorV":1}],
          "modelDataTypeList":["鼻子"],"smallStr":"s","bigStr":"b"})",
       true},
      {R"({})", true},
      {R"([])", false},
      {R"({"jsonmodelDataList":[{"v3X":"1"}],"modelDataTypeList":["鼻子"]})", false},
      {R"({"jsonmodelDataList":[{}],"modelDataTypeList":[]})", false},
      {R"({"jsonmodelDataList":[{"spriteIndex":1.5}],"modelDataTypeList":["鼻子"]})", false},
      {R"({"modelDataTypeList":[3]})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    auto json = engine::parseJson(c.json);
    // The text itself must parse, so that a refusal below is due to the shape of the data and not
    // to its syntax.
    ASSERT_TRUE(json);
    auto tpl = JsonSave::FromJson(*json);
    EXPECT_EQ(tpl.has_value(), c.ok);
  }
  auto tpl = JsonSave::FromJson(*engine::parseJson(cases[0].json));
  ASSERT_TRUE(tpl);
  // 1.5 has an exact binary form, so comparing with == is sound here.
  EXPECT_EQ(tpl->jsonmodelDataList[0].v3X, 1.5);
  EXPECT_EQ(tpl->jsonmodelDataList[0].spriteName, "1.6.2");
  EXPECT_EQ(tpl->bigStr, "b");
}

}  // namespace

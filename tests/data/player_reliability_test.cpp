// The player state's files under damage and faults: generations of the progress record,
// damaged and non-finite records, a full disk or a read-only folder, FIFOs and the
// temporary files of interrupted writes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "data/player/PlayerManager.h"
#include "engine/codec/base64.h"
#include "engine/codec/png.h"
#include "engine/codec/record.h"
#include "player_fixture.h"

namespace {

using PlayerData = PlayerManager::PlayerData;
using Bytes = std::vector<std::uint8_t>;

// Injected file faults outlive the test body, so they are cleared here, which also covers a test
// that an ASSERT ends early.
class PlayerReliabilityTest : public PlayerFolderTest {
 protected:
  void TearDown() override {
    engine::clearFileFaultsForTest();
    PlayerFolderTest::TearDown();
  }
  bool NoTemporaries() const {
    for (const std::string& name : Files())
      if (name.find(".tmp-") != std::string::npos) return false;
    return true;
  }
  // Tests that loop over cases run SetUp only once, so each case empties the folder itself.
  void Reset() const {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
};

// What a start restored, to compare generations by: the purchases, the unlocks, the
// counters and the current save with its thumbnail.
struct Restored {
  int isVip;
  int rererPackLock;
  std::size_t locks;
  int tabLock;
  int bundleAdverts;
  int randomOutfits;
  double saveNum;
  std::string thumbnail;
  bool operator==(const Restored&) const = default;
};
// The at() calls throw if one of these entries is missing, so a start that lost a table entry
// fails loudly. Without a current save the thumbnail is simply empty.
Restored Of(const PlayerManager& pm) {
  return {pm.isVip,
          pm.shopDataDic.at(CharcterType::Rerer).isLock,
          pm.curPartAllLockDic.size(),
          pm.tabLockDic.at(CharcterType::Ridad).at(PartSpriteType::眼罩).lockType,
          pm.shopPartLockDataDic.at(2).advTime,
          pm.rangeTime,
          pm.saveNum,
          pm.curSave ? pm.curSave->charcterSpriteStr : std::string()};
}

// A thumbnail-sized picture with detail (it does not compress away), as Base64 PNG.
std::string Thumbnail() {
  engine::Image image(PlayerManager::kThumbnailWidth, PlayerManager::kThumbnailHeight);
  // A fixed seed gives the same picture in each run. The multiplication wraps at 32 bits, and the
  // top byte is used because the low bits of such a generator repeat after short periods.
  std::uint32_t noise = 12345;
  for (std::uint8_t& b : image.rgba) {
    noise = noise * 1664525u + 1013904223u;
    b = static_cast<std::uint8_t>(noise >> 24);
  }
  return engine::base64Encode(*engine::encodePng(image, 1));
}

// Writes two generations with different contents, then flips one bit at 50 places in the newer
// record. Each time the start must notice the damage, keep the damaged bytes aside and restore the
// older generation in full.
TEST_F(PlayerReliabilityTest, OneDamagedByteAnywhereIsFoundAndTheLastGoodGenerationLoads) {
  Restored good{};
  Bytes current, previous;
  {
    auto pm = Start();
    pm->isVip = 1;                                       // the no-ads purchase
    pm->shopDataDic.at(CharcterType::Rerer).isLock = 0;  // a bought pack
    pm->ChangePartLockData("1.8.14");                    // unlocked by an advertisement
    pm->ChangePartsLockData(2);
    pm->curSave = pm->CreateSave(CharcterType::Ridad);
    pm->ChangeTabLockData(PartSpriteType::眼罩);
    pm->curSave->charcterSpriteStr = Thumbnail();
    ASSERT_TRUE(pm->CreateSaveFile(pm->curSave));
    pm->rangeTime = 1;  // a random outfit drawn
    pm->saveNum = 1;
    ASSERT_TRUE(pm->SavePlayerByBin());
    // Taken between the two saves: the next SavePlayerByBin turns this state into data.txt.prev,
    // and that is what each damaged start must bring back.
    good = Of(*pm);
    pm->saveNum = 2;
    pm->rangeTime = 2;
    pm->ChangePartLockData("1.19.14");
    ASSERT_TRUE(pm->SavePlayerByBin());
    current = ReadBytes("data.txt");
    previous = ReadBytes("data.txt.prev");
  }
  const Bytes slot = ReadBytes("Name1.txt");
  ASSERT_GT(current.size(), 500'000u);  // the thumbnail is most of it
  // If both generations compared equal, the loop could not tell which one had been loaded.
  ASSERT_NE(Of(*Start()), good);        // the generations differ
  for (int k = 0; k < 50; ++k) {
    // Spreads the 50 places evenly from the first byte (k = 0) to the last (k = 49).
    const std::size_t at = k * (current.size() - 1) / 49;
    SCOPED_TRACE("byte " + std::to_string(at));
    Reset();
    Bytes damaged = current;
    // Flips a single bit, moving through all eight bit positions as k grows.
    damaged[at] ^= static_cast<std::uint8_t>(1u << (k % 8));
    WriteBytes("data.txt", damaged);
    WriteBytes("data.txt.prev", previous);
    WriteBytes("Name1.txt", slot);
    // Drops the messages of earlier starts, so the checks below see only what this one logged.
    engine::clearRecentLog();
    auto pm = Start();
    EXPECT_TRUE(engine::recentLogContains("could not read the progress record"));
    EXPECT_TRUE(engine::recentLogContains("progress record restored from the previous generation"));
    EXPECT_EQ(ReadBytes("data.txt.damaged-1"), damaged);  // kept as it was
    EXPECT_EQ(Of(*pm), good);
    // The older generation already held this unlock. The table locks the entry with 4, so 0 can
    // only come from the restored record.
    EXPECT_EQ(pm->GetPartIsLock("1.8.14"), 0);
    EXPECT_EQ(pm->saveList.size(), 1u);
    EXPECT_TRUE(NoTemporaries());
  }
}

TEST_F(PlayerReliabilityTest, TablesRuleOnlyWhenBothGenerationsAreDamaged) {
  {
    auto pm = Start();
    pm->isVip = 1;
    ASSERT_TRUE(pm->SavePlayerByBin());
    // The first save ends up as data.txt.prev only when a second one follows.
    ASSERT_TRUE(pm->SavePlayerByBin());  // both generations hold the purchase
  }
  const Bytes text = {'n', 'o', 't', 'e', 's'};
  WriteBytes("data.txt", text);
  {
    auto pm = Start();
    EXPECT_EQ(pm->isVip, 1);
    EXPECT_TRUE(engine::recentLogContains("progress record restored from the previous generation"));
  }
  // The record written after the recovery is good again; damage both now.
  WriteBytes("data.txt", text);
  WriteBytes("data.txt.prev", text);
  engine::clearRecentLog();
  auto pm = Start();
  EXPECT_TRUE(engine::recentLogContains("the previous generation cannot be used either"));
  // With no usable generation the state starts from the tables again: the purchase is gone and the
  // number of locks equals that of the static list.
  EXPECT_EQ(pm->isVip, 0);
  EXPECT_EQ(pm->curPartAllLockDic.size(), pm->staticPartAllLockDic.size());
  // A missing current record with a previous one is recovered the same way.
  pm->isVip = 1;
  ASSERT_TRUE(pm->SavePlayerByBin());
  ASSERT_TRUE(pm->SavePlayerByBin());
  std::filesystem::remove(Path("data.txt"));
  EXPECT_EQ(Start()->isVip, 1);
}

TEST_F(PlayerReliabilityTest, DamagedCurrentRecordIsNeverMadeThePreviousOne) {
  {
    auto pm = Start();
    pm->isVip = 1;
    ASSERT_TRUE(pm->SavePlayerByBin());
    ASSERT_TRUE(pm->SavePlayerByBin());
    // The content that must survive the next save. Rotating the damaged current file into its
    // place would destroy the last good copy.
    const Bytes good = ReadBytes("data.txt.prev");
    WriteBytes("data.txt", {'x'});  // damaged under the running game
    ASSERT_TRUE(pm->SavePlayerByBin());
    EXPECT_EQ(ReadBytes("data.txt.prev"), good);
  }
  // The save above also wrote a good current record, so a new start still finds the purchase.
  EXPECT_EQ(Start()->isVip, 1);
}

// Each case puts one NaN or infinity into an otherwise valid record and expects the start to treat
// the whole record as damaged and to use the previous generation.
TEST_F(PlayerReliabilityTest, NonFiniteNumbersAreDamage) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    std::function<void(PlayerData&)> edit;
  };
  const Case cases[] = {
      {"colour NaN", [](PlayerData& d) { d.curSave->modelDataList[0]->colorH = kNaN; }},
      {"offset infinite", [](PlayerData& d) { d.curSave->modelDataList[3]->v3X = -INFINITY; }},
      {"play time NaN", [](PlayerData& d) { d.gameTime = kNaN; }},
      {"save count infinite", [](PlayerData& d) { d.saveNum = kInf; }},
      {"price NaN", [](PlayerData& d) { d.shopDataList[0].dollar = std::nan(""); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    Bytes good;
    {
      auto pm = Start();
      pm->curSave = pm->CreateSave(CharcterType::Ridad);
      pm->isVip = 1;
      ASSERT_TRUE(pm->SavePlayerByBin());
      // The second save puts the finite state into data.txt.prey, leaving data.txt free to be
      // overwritten with the edited record.
      ASSERT_TRUE(pm->SavePlayerByBin());
      good = ReadBytes("data.txt");
    }
    auto data = engine::decodeRecordFile<PlayerData>(good);
    ASSERT_TRUE(data);
    c.edit(*data);
    // The real encoder writes the edited data, so the file is well formed and only the value of
    // the number can give it away.
    WriteBytes("data.txt", *engine::encodeRecordFile(*data));
    // A slot file with the same damage.
    if (data->curSave) {
      data->curSave->pathName = "Name1";
      WriteBytes("Name1.txt", *engine::encodeRecordFile(*data->curSave));
    }
    engine::clearRecentLog();
    auto pm = Start();
    EXPECT_TRUE(engine::recentLogContains("progress record restored from the previous generation"));
    ASSERT_TRUE(pm->curSave);
    for (const auto& m : pm->curSave->modelDataList)
      EXPECT_TRUE(std::isfinite(m->colorH) && std::isfinite(m->v3X));
    EXPECT_TRUE(std::isfinite(pm->gameTime) && std::isfinite(pm->saveNum));
    // A slot file holds just the save, so only the colour and offset cases reach it; play time,
    // save count and price belong to the progress record. The test goes by the start of the case
    // name, so renaming a case can change what is expected.
    const bool slotDamaged =
        std::string(c.name).starts_with("colour") || std::string(c.name).starts_with("offset");
    EXPECT_EQ(pm->saveList.size(), slotDamaged ? 0u : 1u);
  }
}

TEST_F(PlayerReliabilityTest, FullDiskAndReadOnlyFolderFailEveryWriteAndKeepTheOldFiles) {
  using engine::FileFault;
  struct Case {
    FileFault kind;
    int error;
  };
  const Case cases[] = {{FileFault::Write, ENOSPC}, {FileFault::Write, EROFS},
                        {FileFault::Write, EACCES}, {FileFault::Rename, ENOSPC},
                        {FileFault::Rename, EROFS}, {FileFault::Remove, EROFS},
                        {FileFault::Remove, EACCES}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(std::strerror(c.error)) + " on kind " +
                 std::to_string(static_cast<int>(c.kind)));
    Reset();
    auto pm = Start();
    auto save = pm->CreateSave(CharcterType::Zodo);
    ASSERT_TRUE(pm->CreateSaveFile(save));
    pm->isVip = 1;
    ASSERT_TRUE(pm->SavePlayerByBin());
    const Bytes slot = ReadBytes("Name1.txt"), record = ReadBytes("data.txt");
    const std::vector<std::string> files = Files();

    // Set only after the good files exist, so the comparisons below have an old state to hold on
    // to.
    engine::setFileFaultForTest(c.kind, c.error);
    save->bigStr = "changed";
    pm->isVip = 0;
    // A failing removal does not stop writing, so saves are expected to succeed under Remove and
    // to fail under Write and Rename.
    const bool writes = c.kind == FileFault::Remove;
    EXPECT_EQ(pm->SaveFile(save), writes);
    EXPECT_EQ(pm->SavePlayerByBin(), writes);
    auto other = pm->CreateSave(CharcterType::Ridad);
    EXPECT_EQ(pm->CreateSaveFile(other), writes);
    EXPECT_TRUE(NoTemporaries());
    if (!writes) {
      // The same listing as before also means that the failed CreateSaveFile left no new slot file
      // behind.
      EXPECT_EQ(Files(), files);
      EXPECT_EQ(ReadBytes("data.txt"), record);
      EXPECT_EQ(ReadBytes("Name1.txt"), slot);
      EXPECT_TRUE(engine::recentLogContains(std::strerror(c.error)));
    }
    // The reverse of the writes: deleting works under Write and Rename faults and fails only when
    // removal itself does.
    EXPECT_EQ(pm->DeledeSave(save), !writes);
    engine::clearFileFaultsForTest();
    EXPECT_EQ(std::filesystem::exists(Path("Name1.txt")), writes);  // a failed delete keeps it
    if (writes) {
      EXPECT_TRUE(engine::recentLogContains("could not delete save Name1"));
    }
  }
}

TEST_F(PlayerReliabilityTest, FifosNamedLikeTheRecordOrASaveDoNotHoldUpAStart) {
  {
    auto pm = Start();
    pm->isVip = 1;
    ASSERT_TRUE(pm->SavePlayerByBin());
    ASSERT_TRUE(pm->SavePlayerByBin());
  }
  // mkfifo fails if the path already exists, so the real record has to go first.
  std::filesystem::remove(Path("data.txt"));
  ASSERT_EQ(::mkfifo(Path("data.txt").c_str(), 0644), 0);
  ASSERT_EQ(::mkfifo(Path("Name1.txt").c_str(), 0644), 0);
  auto pm = Start();  // would wait for a writer forever
  // The FIFO in place of data.txt counts as an unusable record, and the purchase comes from the
  // previous generation.
  EXPECT_EQ(pm->isVip, 1);
  EXPECT_TRUE(pm->saveList.empty());
  auto save = pm->CreateSave(CharcterType::Ridad);
  ASSERT_TRUE(pm->CreateSaveFile(save));
  // The FIFO occupies Name1 although it is not listed as a save, so the new save takes the next
  // number.
  EXPECT_EQ(save->pathName, "Name2");
  EXPECT_EQ(pm->LoadSaveFile(save)->pathName, "Name2");
}

TEST_F(PlayerReliabilityTest, BundleCountersStopAtTheirMaximum) {
  auto pm = Start();
  ASSERT_TRUE(pm->shopPartLockDataDic.contains(2));
  // One below the maximum: the first call reaches it and the second must leave it there, since
  // adding one more would overflow a signed 32-bit integer.
  pm->shopPartLockDataDic.at(2).advTime = std::numeric_limits<std::int32_t>::max() - 1;
  pm->ChangePartsLockData(2);
  pm->ChangePartsLockData(2);
  EXPECT_EQ(pm->shopPartLockDataDic.at(2).advTime, std::numeric_limits<std::int32_t>::max());
}

}  // namespace

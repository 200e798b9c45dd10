/*
 * Checks the profile defaults, the text lookup by language, the MD5 helpers, the list wrapper and
 * the self-copying file stream. The first groups call shared or static functions directly, while
 * the stream tests work on a real file in a temporary folder. Failures are observed through the
 * engine's recent log, which is cleared just before the call so that an older message can't
 * satisfy the check.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/player/DataManager.h"
#include "data/player/EncryptStream.h"
#include "data/player/GetLanguageByEnum.h"
#include "data/player/MD5Utils.h"
#include "data/player/ProfileUtils.h"
#include "engine/core/log.h"

namespace {

// Instance() hands out one shared object, so these defaults hold only while no earlier test in the
// same process has changed it. The spans are in seconds: a week is 7 x 86400 = 604800 and the
// monthly card 30 x 86400 = 2592000.
TEST(DataManagerTest, StartsWithTheDefaultProfile) {
  DataManager& dm = DataManager::Instance();
  EXPECT_EQ(&dm, &DataManager::Instance());
  EXPECT_EQ(dm.GetVer(), "F-0");
  EXPECT_EQ(dm.DaysTotalSecond, 86400);
  EXPECT_EQ(dm.WeeksTotalSecond, 604800);
  EXPECT_EQ(dm.MonthlyCardTotalSecond, 2592000);
  EXPECT_TRUE(dm.isOrganic);
  EXPECT_FALSE(dm.isFinshCallBack);
  EXPECT_TRUE(dm.useTipLevel.empty());
  const PlayerData& p = dm.playerData;
  EXPECT_EQ(p.curLanguage, 1);
  EXPECT_EQ(p.brainPower, 0);
  EXPECT_TRUE(p.UserName.empty());
  EXPECT_TRUE(p.isOrganic);
  EXPECT_TRUE(p.isFirstLogin);
  EXPECT_EQ(p.UnlockHightestLevel, 1);
  EXPECT_EQ(p.musicVolum, 1.0f);
  EXPECT_EQ(p.version, "1.0.1");
  EXPECT_EQ(p.ver, "0");
  EXPECT_TRUE(p.isVibrate);
  EXPECT_FALSE(p.isVip);
}

TEST(GetLanguageByEnumTest, ReadsTheLanguagesColumnAndEnglishForTheRest) {
  EXPECT_EQ(GetLanguageByEnum::GetLanguageStr(45, 11), "English");  // ES has no column
  EXPECT_EQ(GetLanguageByEnum::GetLanguageStr(45, 10), "英語");
  EXPECT_EQ(GetLanguageByEnum::GetLanguageStr(43, 3), "簡體中文");
  EXPECT_EQ(GetLanguageByEnum::GetLanguageStr(101, 1), "标题");
  EXPECT_EQ(GetLanguageByEnum::GetLanguageStr(101, 2), "Add 450 Tolbe Series Outfits!!");
  engine::clearRecentLog();
  // An id without a row gives an empty text and a log entry naming the id, not an exception.
  EXPECT_EQ(GetLanguageByEnum::GetLanguageStr(606, 1), "");
  EXPECT_TRUE(engine::recentLogContains("606"));
}

TEST(MD5UtilsTest, DigestsOfTextBytesAndStreams) {
  EXPECT_EQ(MD5Utils::GetMD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(MD5Utils::GetMD5(std::string("中文")), "a7bac2239fcdcb3a067903d8077c4a07");
  const std::vector<std::uint8_t> bytes = {'a', 'b', 'c'};
  EXPECT_EQ(MD5Utils::GetMD5(std::span<const std::uint8_t>(bytes)),
            "900150983cd24fb0d6963f7d28e17f72");
  // An empty byte span is digested normally and gives the MD5 of no data. Empty text is treated
  // differently: it is logged and gives an empty string.
  EXPECT_EQ(MD5Utils::GetMD5(std::span<const std::uint8_t>()), "d41d8cd98f00b204e9800998ecf8427e");
  std::istringstream stream("xxabc");
  stream.ignore(2);  // only what is left is digested
  EXPECT_EQ(MD5Utils::GetMD5(stream), "900150983cd24fb0d6963f7d28e17f72");
  std::string big(10000, 'q');
  std::istringstream bigStream(big);
  // The stream result must equal the one-piece digest for input of 10000 bytes, so nothing may be
  // lost or repeated between reads.
  EXPECT_EQ(MD5Utils::GetMD5(bigStream), MD5Utils::GetMD5(big));
}

TEST(MD5UtilsTest, EmptyOrNullTextLogsAndGivesEmpty) {
  engine::clearRecentLog();
  EXPECT_EQ(MD5Utils::GetMD5(""), "");
  EXPECT_TRUE(engine::recentLogContains("文件内容为空"));
  engine::clearRecentLog();
  // The cast gives the null pointer a type, which selects the text overload.
  EXPECT_EQ(MD5Utils::GetMD5(static_cast<const char*>(nullptr)), "");
  EXPECT_TRUE(engine::recentLogContains("文件内容为空"));
}

TEST(MD5UtilsTest, HaveModifyIgnoresCase) {
  EXPECT_FALSE(MD5Utils::HaveModify("ABC", "abc"));
  EXPECT_FALSE(MD5Utils::HaveModify("", ""));
  EXPECT_TRUE(MD5Utils::HaveModify("abc", "abd"));
  EXPECT_TRUE(MD5Utils::HaveModify("abc", "abcd"));
}

TEST(SerializableListTest, KeepsTheList) {
  SerializableList<int> list({1, 2, 3});
  EXPECT_EQ(list.target, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(list.ToList(), (std::vector<int>{1, 2, 3}));
}

// The folder name includes the test's name, so the tests don't share a file. TearDown removes the
// folder with everything in it.
class EncryptStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("encrypt_stream_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    path_ = (dir_ / "file.bin").string();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  void Write(const std::string& content) { std::ofstream(path_, std::ios::binary) << content; }
  std::string Read() {
    std::ifstream in(path_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::filesystem::path dir_;
  std::string path_;
};

TEST_F(EncryptStreamTest, CopiesTheFileIntoItselfOnce) {
  const std::string content(9000, 'k');  // more than two blocks
  Write(content);
  {
    // In append mode each write lands at the end of the file being read. The copy must stop at the
    // original 9000 bytes, giving 18000, or it would go on reading its own output. The inner scope
    // closes the stream before Read() looks at the file.
    EncryptStream s(path_, std::ios::out | std::ios::app);
    ASSERT_TRUE(s.is_open());
    EXPECT_TRUE(s.EncryptFile());
  }
  EXPECT_EQ(Read(), content + content);  // appended once, no run-on
}

TEST_F(EncryptStreamTest, SixArgumentFormOpensLikeAPlainStream) {
  Write("hello");
  {
    // The two open modes are passed separately. The existing content survives the opening, and
    // writing the same five bytes from the start leaves the length at 5.
    EncryptStream s(path_, std::ios::in, std::ios::out, 0, 4096, false);
    ASSERT_TRUE(s.is_open());
    EXPECT_EQ(s.key, 0);
    EXPECT_TRUE(s.EncryptFile());  // overwrites from the start with the same bytes
  }
  EXPECT_EQ(Read(), "hello");
}

TEST_F(EncryptStreamTest, MissingFileFailsCleanly) {
  // Opening for input doesn't create a missing file, so the stream stays closed and EncryptFile
  // has to report failure itself.
  EncryptStream s((dir_ / "absent.bin").string(), std::ios::in);
  EXPECT_FALSE(s.is_open());
  engine::clearRecentLog();
  EXPECT_FALSE(s.EncryptFile());
  EXPECT_TRUE(engine::recentLogContains("EncryptFile"));
}

}  // namespace

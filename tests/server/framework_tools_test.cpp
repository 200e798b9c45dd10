// The framework's tools: the shared stopwatch, cloning by field name, lists as JSON and
// encrypted object files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/codec/file_io.h"
#include "engine/core/log.h"
#include "engine/res/resources.h"
#include "engine/res/settings.h"
#include "framework/ActionLog.h"
#include "server/Config.h"
#include "server/Network.h"
#include "server/Tool.h"
#include "server/ToolCipher.h"

namespace {

using TorvanFW::Tool;

TEST(ToolWatch, MeasuresBetweenMarksAndLogsOnlyOverTheCost) {
  // The clock given to the stopwatch reads this local by reference, so time moves only when the
  // test moves it.
  std::int64_t now = 1000;
  // The stopwatch is shared, and a mark left by earlier code would spoil the first reading.
  Tool::ResetWatchForTest();
  Tool::SetWatchClockForTest([&] { return now; });
  engine::clearRecentLog();
  EXPECT_EQ(Tool::Watch("first", 0), 0);  // the stopwatch has not run before
  // One call of the stopwatch: how far time advances before it, its two arguments, the value
  // returned and the line expected in the log.
  struct Step {
    std::int64_t after;
    std::optional<std::string> msg;
    std::int64_t cost;
    std::int64_t result;
    const char* logged;  // null: nothing
  };
  // The limit itself does not log: 150 is over 100 and gives a line, exactly 100 gives none,
  // though the time is returned either way. The call without a message returns 0 but moves the
  // mark, so the step after it measures 100 and not 170. The percent sign and the braces are
  // logged as they stand, not treated as a format.
  const std::vector<Step> steps = {
      {150, std::string("load %s {0}"), 100, 150, "load %s {0} total: 150 ms"},
      {50, std::string("quick"), 100, 50, nullptr},
      {70, std::nullopt, 0, 0, nullptr},  // no message: only a new mark
      {100, std::string("exact"), 100, 100, nullptr},
  };
  for (const Step& s : steps) {
    now += s.after;
    // Cleared in each round so that the line count below covers this one call.
    engine::clearRecentLog();
    EXPECT_EQ(Tool::Watch(s.msg, s.cost), s.result);
    const auto lines = engine::recentLog();
    if (s.logged) {
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_EQ(lines[0].text, s.logged);
      EXPECT_EQ(lines[0].type, engine::LogType::Log);
    } else {
      EXPECT_TRUE(lines.empty());
    }
  }
  // Takes the clock away before now goes out of scope; left in place, it would refer to a dead
  // variable.
  Tool::SetWatchClockForTest({});
}

struct Inner {
  static constexpr std::string_view kRecordType = "Inner";
  // The names here and the members passed to io in fields() must be in the same order, as that
  // pairing is what ties a name to a member.
  static constexpr std::string_view kFieldNames = "label, weight";
  std::string label;
  double weight = 0;
  template <class IO>
  void fields(IO& io) {
    io(label, weight);
  }
};

struct Source {
  static constexpr std::string_view kRecordType = "Source";
  static constexpr std::string_view kFieldNames = "id, name, inner, extra, tags, count";
  std::int32_t id = 0;
  std::string name;
  std::optional<Inner> inner;
  std::int64_t extra = 0;
  std::vector<std::string> tags;
  // A number here and text in Target, to try a name that matches while the type does not.
  std::int64_t count = 0;
  template <class IO>
  void fields(IO& io) {
    io(id, name, inner, extra, tags, count);
  }
};

// The same names in another order, one the source lacks, one of another type.
struct Target {
  static constexpr std::string_view kRecordType = "Target";
  // Separated by spaces alone, where the other records use commas; both forms have to work.
  static constexpr std::string_view kFieldNames = "tags name inner id other count";
  std::vector<std::string> tags;
  std::string name = "old";
  std::optional<Inner> inner;
  // This and the other starting values differ from those of the source, so a field that was not
  // copied can be told from one that was.
  std::int32_t id = -1;
  std::string other = "kept";
  std::string count = "not a number";
  template <class IO>
  void fields(IO& io) {
    io(tags, name, inner, id, other, count);
  }
};

TEST(ToolClone, CopiesFieldsByNameIntoTheTargetsOwnObjects) {
  Source s{7, "Ridad", Inner{"hat", 1.5}, 99, {"a", "b"}, 3};
  Target t;
  // The target begins with an object of its own, so the first Clone has to replace its contents.
  t.inner = Inner{"old", 0};
  Tool::Clone(s, t);
  EXPECT_EQ(t.id, 7);
  EXPECT_EQ(t.name, "Ridad");
  EXPECT_EQ(t.tags, (std::vector<std::string>{"a", "b"}));
  ASSERT_TRUE(t.inner);
  EXPECT_EQ(t.inner->label, "hat");
  EXPECT_EQ(t.inner->weight, 1.5);
  EXPECT_EQ(t.other, "kept");          // the source has no such field
  EXPECT_EQ(t.count, "not a number");  // a number does not fit a text field

  // An empty class field in the source leaves the target's empty.
  s.inner.reset();
  Tool::Clone(s, t);
  // An empty source field is copied as such; it does not count as a missing one, which would have
  // kept the old object.
  EXPECT_FALSE(t.inner);
  // A field whose target is empty gets an object of its own.
  s.inner = Inner{"new", 2};
  Tool::Clone(s, t);
  ASSERT_TRUE(t.inner);
  s.inner->label = "changed";
  // The copy is deep: a later change to the source does not reach the target.
  EXPECT_EQ(t.inner->label, "new");
}

TEST(ToolListJson, RoundTripsThroughTheWrapperRecord) {
  const std::vector<ActionLog> list = {{"tap", 1, "save", "x"}, {"ad", 2, "watch", ""}};
  const std::string text = Tool::ListToJson(list);
  // rfind with position 0 matches at the start of the text only.
  EXPECT_EQ(text.rfind(R"({"target":[{"actionType":"tap","time":1,)", 0), 0u) << text;
  const std::vector<ActionLog> back = Tool::ListFromJson<ActionLog>(text);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].action, "watch");
  // An empty list keeps its wrapper, so the text can be read back.
  EXPECT_EQ(Tool::ListToJson(std::vector<int>{}), R"({"target":[]})");
  engine::clearRecentLog();
  // A bare array lacks the target member and is refused. The result is an empty list, the same as
  // for a list that is truly empty, so only the log line tells the two apart.
  EXPECT_TRUE(Tool::ListFromJson<int>("[1,2]").empty());
  EXPECT_TRUE(engine::recentLogContains("ListFromJson"));
}

// Gives each test a folder of its own, removed again with all its files. DeploymentValues below
// builds on it too.
class ToolFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/server_tool_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string dir_;
};

TEST_F(ToolFiles, EncryptedObjectsAreAuthenticated) {
  const std::string file = dir_ + "/obj.bin";
  const std::string key = "0123456789abcdef";
  const Inner obj{"secret hat", 4.25};
  std::string err;
  ASSERT_TRUE(Tool::SerializeObjectToFile(file, obj, key, &err)) << err;
  // Kept in memory, because the file is written again below and these bytes serve as the base of
  // the damaged copy.
  auto first = engine::readFile(file);
  ASSERT_TRUE(first);
  // The label must not be readable in the stored bytes.
  EXPECT_EQ(std::string(first->begin(), first->end()).find("secret hat"), std::string::npos);

  std::optional<Inner> back = Tool::DeserializeObjectFromFile<Inner>(file, key, &err);
  ASSERT_TRUE(back) << err;
  EXPECT_EQ(back->label, "secret hat");
  EXPECT_EQ(back->weight, 4.25);
  // Inside is a record file of version 1: the tag, not a digest, finds a changed byte.
  const auto inner = ToolCipher::Open(*first, key, &err);
  ASSERT_TRUE(inner) << err;
  // Must hold before the index below, which would otherwise read past the end of a short buffer.
  ASSERT_GE(inner->size(), engine::kRecordHeaderSize);
  // The version byte comes straight after the magic.
  EXPECT_EQ((*inner)[engine::kRecordMagic.size()], 1);
  // An equal size shows that the inner record carries nothing beyond a version 1 encoding.
  EXPECT_EQ(inner->size(), engine::encodeRecordFile(obj, 1)->size());

  // The IV is random: the same object written again gives other bytes.
  ASSERT_TRUE(Tool::SerializeObjectToFile(file, obj, key, &err));
  EXPECT_NE(*engine::readFile(file), *first);

  struct Case {
    const char* name;
    std::string file, key;
  };
  // Made from a file that opened correctly with this key, so the single changed bit is the only
  // reason left for a refusal.
  std::vector<std::uint8_t> flipped = *first;
  flipped[flipped.size() / 2] ^= 0x01;
  ASSERT_TRUE(engine::writeFileAtomic(dir_ + "/flipped.bin", flipped));
  // The first key differs in its last character alone. The file named here is the second, intact
  // writing of the object, so the first two cases fail because of the key.
  const std::vector<Case> cases = {
      {"another key", file, "0123456789abcdeg"},
      {"a key of another length", file, "short"},
      {"a changed byte", dir_ + "/flipped.bin", key},
      {"no file", dir_ + "/missing.bin", key},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared first, so that the message found below comes from this call and not from an earlier
    // one.
    err.clear();
    EXPECT_FALSE(Tool::DeserializeObjectFromFile<Inner>(c.file, c.key, &err));
    EXPECT_FALSE(err.empty());
  }
  // An object of another type is refused too.
  EXPECT_FALSE(Tool::DeserializeObjectFromFile<Source>(file, key, &err));
  EXPECT_FALSE(Tool::SerializeObjectToFile(dir_ + "/x.bin", obj, "short", &err));
  // The key is refused before anything is created, so no empty or partial file is left behind.
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/x.bin"));
}

}  // namespace

namespace {

// The packaged deployment settings, and a file without the two values, as the settings
// file of one test.
class DeploymentValues : public ToolFiles {
 protected:
  void SetUp() override {
    ToolFiles::SetUp();
    engine::setLogEcho(false);
    // With these variables gone, the settings file chosen by the test is what supplies the values,
    // whatever the environment of the test run holds.
    for (const char* v : {"CHARMAKER_SETTINGS", "CHARMAKER_LVERTOKEN", "CHARMAKER_TOOLSKEY"})
      unsetenv(v);
    // A warning is given once and then remembered, so without this a test could miss its warning
    // because an earlier one had already caused it.
    Config::ResetSettingWarnings();
    engine::clearRecentLog();
  }
  void TearDown() override {
    // Points back to the settings beside the executable before the folder with the test's own file
    // is removed.
    engine::Settings::setPath(engine::executableDir() / "settings" / "deployment.json");
    Config::ResetSettingWarnings();
    engine::setLogEcho(true);
    ToolFiles::TearDown();
  }
  // Counts warnings that contain the given text, in the log since SetUp cleared it. Any part of
  // the message will do as the key.
  static int Warnings(const std::string& key) {
    int n = 0;
    for (const auto& m : engine::recentLog())
      n += m.type == engine::LogType::Warning && m.text.find(key) != std::string::npos;
    return n;
  }
};

TEST_F(DeploymentValues, ThePackagedSettingsGiveTheLverTokenAndTheDefaultFileKey) {
  engine::Settings::setPath(std::filesystem::path(CHARMAKER_SOURCE_DIR) /
                            "assets/settings/deployment.json");
  const std::string token = Config::LverToken();
  // Only the form is checked, nine capitals or digits, so the value can be replaced without
  // touching the test.
  ASSERT_EQ(token.size(), 9u);
  for (char c : token) EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) << token;
  EXPECT_EQ(Network::LverDigest(), Network::md5(token));
  // The digest of an empty text is what a missing token yields, as the next test shows, so this
  // rules out a silent fallback.
  EXPECT_NE(Network::LverDigest(), Network::md5(""));
  const std::string key = Config::ToolsKey();
  // The key has to be 16 characters long, here all printable ASCII.
  ASSERT_EQ(key.size(), 16u);
  for (char c : key) EXPECT_TRUE(c >= 0x20 && c <= 0x7e) << key;
  // The default-key overloads work with it.
  const Inner obj{"hat", 1.5};
  ASSERT_TRUE(Tool::SerializeObjectToFile(dir_ + "/obj.bin", obj));
  std::optional<Inner> back = Tool::DeserializeObjectFromFile<Inner>(dir_ + "/obj.bin");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->label, "hat");
  std::string err;
  // Opening the same file with the key passed explicitly proves that the overload without a key
  // used exactly this one.
  EXPECT_TRUE(Tool::DeserializeObjectFromFile<Inner>(dir_ + "/obj.bin", key, &err)) << err;
  EXPECT_EQ(Warnings("deployment setting"), 0);
}

TEST_F(DeploymentValues, AMissingValueIsWarnedAboutOnceAtItsFirstUse) {
  // The stream is a temporary and closes at the end of the statement, so the file is complete
  // before the settings are pointed at it. It holds neither of the two values.
  std::ofstream(dir_ + "/deployment.json") << R"({"bundleKey": "0123456789abcdef"})";
  engine::Settings::setPath(dir_ + "/deployment.json");
  // Choosing the file does not warn by itself; the first use of a value does.
  EXPECT_EQ(Warnings("lverToken"), 0);
  // A missing token does not stop the caller: the digest is that of an empty text, and three uses
  // give one warning.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Network::LverDigest(), Network::md5(""));
  EXPECT_EQ(Warnings("the deployment setting lverToken is missing"), 1);
  const Inner obj{"hat", 1.5};
  // A missing key does stop the write, each time, while the warning again comes once.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Tool::SerializeObjectToFile(dir_ + "/o.bin", obj));
  EXPECT_EQ(Warnings("the deployment setting toolsKey is missing"), 1);
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/o.bin"));
}

}  // namespace

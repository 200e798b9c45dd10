/*
 * Exercises Settings lookups against a JSON file in a fresh temporary directory, with environment
 * variables layered on top. The fixture points the shared settings path and application identity
 * at test values before each case and changes them back afterwards, because both outlive a single
 * test. File contents are read once and kept, so a case that edits the file, or the variable
 * naming it, calls reload() before it expects a new answer. The last test does without the fixture
 * and checks a settings file in the source tree.
 */
#include "engine/res/settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/res/resources.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setLogEcho(false);
    // The executable's prefix names the variables.
    setApplicationIdentity({"testgame", "TESTGAME_"});
    char tmpl[] = "/tmp/settings_test_XXXXXX";
    // mkdtemp rewrites the X's in place, so tmpl has to be a writable array and holds the real
    // directory name only after this call.
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    // Variables inherited from the shell would override the file and make the results depend on
    // the machine.
    for (const char* v : {"TESTGAME_SETTINGS", "TESTGAME_BUNDLEKEY", "TESTGAME_SIGN_KEY"}) {
      unsetenv(v);
    }
    write("deployment.json",
          R"({"bundleKey":"FileKey-16-chars","sign.key":"s1gn","port":8080,"nested":{"v":"x"}})");
    Settings::setPath(dir / "deployment.json");
  }
  void TearDown() override {
    for (const char* v : {"TESTGAME_SETTINGS", "TESTGAME_BUNDLEKEY", "TESTGAME_SIGN_KEY"}) {
      unsetenv(v);
    }
    Settings::setPath(executableDir() / "settings" / "deployment.json");
    setApplicationIdentity({});
    fs::remove_all(dir);
    setLogEcho(true);
  }
  void write(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is written out before
    // the next lookup or reload.
    std::ofstream(dir / name) << text;
  }
  fs::path dir;
};

TEST_F(SettingsTest, ReadsTheFile) {
  EXPECT_EQ(Settings::get("bundleKey"), "FileKey-16-chars");
  EXPECT_EQ(Settings::get("sign.key"), "s1gn");
  EXPECT_EQ(Settings::get("port"), "8080");
  // An object yields no value, while the number 8080 above comes back as text.
  EXPECT_FALSE(Settings::get("nested"));
  EXPECT_FALSE(Settings::get("missing"));
  EXPECT_FALSE(Settings::get("BundleKey"));  // keys are exact
  EXPECT_EQ(Settings::path(), dir / "deployment.json");
}

TEST_F(SettingsTest, EnvironmentOverridesEachKeyAndTheFile) {
  EXPECT_EQ(Settings::environmentName("bundleKey"), "TESTGAME_BUNDLEKEY");
  EXPECT_EQ(Settings::environmentName("sign.key"), "TESTGAME_SIGN_KEY");
  setenv("TESTGAME_BUNDLEKEY", "FromEnvironment!", 1);
  setenv("TESTGAME_SIGN_KEY", "", 1);  // set but empty still overrides
  EXPECT_EQ(Settings::get("bundleKey"), "FromEnvironment!");
  EXPECT_EQ(Settings::get("sign.key"), "");
  unsetenv("TESTGAME_BUNDLEKEY");
  // No reload() is needed here: variables are consulted at each lookup, and just the file's
  // contents are kept.
  EXPECT_EQ(Settings::get("bundleKey"), "FileKey-16-chars");

  write("other.json", R"({"bundleKey":"OtherFileKey0000"})");
  setenv("TESTGAME_SETTINGS", (dir / "other.json").c_str(), 1);
  Settings::reload();
  EXPECT_EQ(Settings::path(), dir / "other.json");
  EXPECT_EQ(Settings::get("bundleKey"), "OtherFileKey0000");
  // The named file replaces the first one instead of merging with it, so port, present only in
  // deployment.json, is gone.
  EXPECT_FALSE(Settings::get("port"));

  // Another executable's prefix reads other variables.
  setApplicationIdentity({"other", "OTHER_"});
  Settings::reload();
  EXPECT_EQ(Settings::environmentName("bundleKey"), "OTHER_BUNDLEKEY");
  EXPECT_EQ(Settings::path(), dir / "deployment.json") << "TESTGAME_SETTINGS is not OTHER_'s";
  EXPECT_EQ(Settings::get("bundleKey"), "FileKey-16-chars");
}

TEST_F(SettingsTest, ReloadSeesAChangedFile) {
  EXPECT_EQ(Settings::get("bundleKey"), "FileKey-16-chars");
  write("deployment.json", R"({"bundleKey":"ChangedKey000000"})");
  EXPECT_EQ(Settings::get("bundleKey"), "FileKey-16-chars");  // read once
  Settings::reload();
  EXPECT_EQ(Settings::get("bundleKey"), "ChangedKey000000");
}

TEST_F(SettingsTest, ProblemsAreLoggedWithoutValues) {
  const std::string secret = "SuperSecretValue";
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"broken JSON", R"({"bundleKey":")" + secret},
      {"not an object", "[\"" + secret + "\"]"},
      {"nested value", R"({"bundleKey":{"inner":")" + secret + "\"}}"},
  };
  for (const Case& c : cases) {
    write("deployment.json", c.text);
    Settings::reload();
    // Cleared after reload(), so the message expected below has to come from the lookup itself.
    clearRecentLog();
    EXPECT_FALSE(Settings::get("bundleKey")) << c.what;
    EXPECT_FALSE(recentLog().empty()) << c.what;
    EXPECT_FALSE(recentLogContains(secret)) << c.what;
  }
  clearRecentLog();
  Settings::setPath(dir / "absent.json");
  EXPECT_FALSE(Settings::get("bundleKey"));
  EXPECT_TRUE(recentLogContains("absent.json"));
}

TEST(DevelopmentSettings, HoldABundleKeyOf16AsciiCharacters) {
  setLogEcho(false);
  unsetenv("CHARMAKER_SETTINGS");
  unsetenv("CHARMAKER_BUNDLEKEY");
  Settings::setPath(fs::path(CHARMAKER_SOURCE_DIR) / "assets/settings/deployment.json");
  auto key = Settings::get("bundleKey");
  ASSERT_TRUE(key);
  EXPECT_EQ(key->size(), 16u);
  // From 0x21 to 0x7e is printable ASCII without the space.
  for (char c : *key) EXPECT_TRUE(c >= 0x21 && c <= 0x7e);
  Settings::setPath(executableDir() / "settings" / "deployment.json");
  setLogEcho(true);
}

}  // namespace
}  // namespace engine

/*
 * Checks how Resources turns an extensionless path into a file below its root and loads it as
 * bytes, text or JSON. The fixture builds a small tree in a temporary folder and points the root
 * at it, so its tests work on real files. The root is process-wide state, so it is saved before
 * the change and put back afterwards; the last test, which expects the default folders, depends on
 * that.
 */
#include "engine/res/resources.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "engine/core/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setLogEcho(false);
    char tmpl[] = "/tmp/resources_test_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    top = tmpl;
    // The root is a subfolder, so that a file can lie outside it and still be removed together
    // with top.
    root = top / "Resources";
    write("Prefabs/UIPanel/UISave.json", R"({"name":"UISave"})");
    write("Sound/BGM.wav", "RIFF");
    write("Json/Ridad.txt", "text");
    write("Json/Ridad.json", R"({"id":1})");  // .json is preferred over .txt
    write("KypFWSettings.json", R"({"timeout":8})");
    write("Other/Thing.xyz", "xyz");
    write("Other/Thing.b.c", "two extensions");
    write("Other/Broken.json", "{not json");
    // Lands in top, beside the root. The earlier writes have created the root by now, which a path
    // going through ".." needs.
    write("../outside.json", R"({"secret":true})");
    fs::create_symlink(top / "outside.json", root / "Link.json");
    previousRoot = Resources::root();
    Resources::setRoot(root);
  }
  void TearDown() override {
    Resources::setRoot(previousRoot);
    fs::remove_all(top);
    setLogEcho(true);
  }
  void write(const std::string& rel, const std::string& text) {
    fs::path p = root / rel;
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }

  fs::path top, root, previousRoot;
};

TEST_F(ResourcesTest, FindsTheFileWithAnyExtension) {
  struct Case {
    const char* path;
    const char* file;  // relative to the root; null: not found
  };
  // For Other/Thing the expected file is Thing.xyz, although Thing.b.c also starts with that name:
  // two extensions do not match.
  const Case cases[] = {
      {"Prefabs/UIPanel/UISave", "Prefabs/UIPanel/UISave.json"},
      {"Sound/BGM", "Sound/BGM.wav"},
      {"Json/Ridad", "Json/Ridad.json"},
      {"KypFWSettings", "KypFWSettings.json"},
      {"Other/Thing", "Other/Thing.xyz"},
      {"Prefabs/UIPanel/UIMissing", nullptr},
      {"Prefabs/UIPanel", nullptr},  // a folder is not a resource
      {"Sound/bgm", nullptr},        // names are exact
      {"Link", nullptr},             // a link out of the root
  };
  for (const Case& c : cases) {
    auto found = Resources::find(c.path);
    if (c.file) {
      ASSERT_TRUE(found) << c.path;
      EXPECT_EQ(*found, root / c.file) << c.path;
    } else {
      EXPECT_FALSE(found) << c.path << " -> " << found->string();
    }
  }
  EXPECT_FALSE(Resources::find("Sound/BGM", {".ogg", ".mp3"}));
  // A caller's list sets the order of preference, so .txt wins here although the default takes
  // .json.
  EXPECT_EQ(Resources::find("Json/Ridad", {".txt", ".json"}), root / "Json/Ridad.txt");
}

TEST_F(ResourcesTest, PathsThatLeaveTheRootAreRefused) {
  // Several of these would reach an existing file once normalised, e.g. Prefabs//UIPanel/UISave,
  // so the form of the path causes the refusal, not a missing file.
  for (const char* bad :
       {"../outside", "Prefabs/../../outside", "/etc/passwd", "", "./KypFWSettings",
        "Prefabs//UIPanel/UISave", "Prefabs\\UIPanel\\UISave", "Sound/BGM/", ".."}) {
    EXPECT_FALSE(Resources::isSafePath(bad)) << bad;
    clearRecentLog();
    EXPECT_FALSE(Resources::loadBytes(bad)) << bad;
    EXPECT_TRUE(recentLogContains("refused")) << bad;
  }
  EXPECT_TRUE(Resources::isSafePath("Prefabs/UIPanel/UISave"));
  EXPECT_TRUE(Resources::isSafePath("Sound/点击按钮"));
}

TEST_F(ResourcesTest, LoadsBytesTextAndJson) {
  EXPECT_EQ(Resources::loadBytes("Sound/BGM"), (std::vector<std::uint8_t>{'R', 'I', 'F', 'F'}));
  EXPECT_EQ(Resources::loadText("Json/Ridad"), R"({"id":1})");
  auto settings = Resources::loadJson("KypFWSettings");
  ASSERT_TRUE(settings);
  EXPECT_EQ(jsonGetInt(*settings, "timeout"), 8);

  clearRecentLog();
  // A file that exists but does not parse yields false, and the log names the path asked for.
  EXPECT_FALSE(Resources::loadJson("Other/Broken"));
  EXPECT_TRUE(recentLogContains("Other/Broken"));
  clearRecentLog();
  EXPECT_FALSE(Resources::loadText("Sound/BGM"));  // not a text asset
  EXPECT_TRUE(recentLogContains("Sound/BGM"));
}

TEST(ResourceFolders, DefaultsLieBesideTheExecutableAndCanBeSet) {
  const fs::path exe = executableDir();
  const fs::path oldRoot = Resources::root(), oldStreaming = Resources::streamingAssetsPath();
  EXPECT_EQ(oldRoot, exe / "package" / "Resources");
  EXPECT_EQ(oldStreaming, exe / "package" / "assets");
  Resources::setStreamingAssetsPath("/tmp/somewhere");
  EXPECT_EQ(Resources::streamingAssetsPath(), fs::path("/tmp/somewhere"));
  Resources::setStreamingAssetsPath(oldStreaming);
  Resources::setRoot(oldRoot);
}

}  // namespace
}  // namespace engine

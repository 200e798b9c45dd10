// Runs the charmaker-pack tool end to end.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>

#include "engine/codec/png.h"
#include "engine/core/log.h"
#include "engine/res/atlas.h"
#include "engine/res/bundle.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

const fs::path kPacker = fs::path(CHARMAKER_BINARY_DIR) / "tools" / "charmaker-pack";
// 16 characters long, the length a bundle key must have.
constexpr const char* kKey = "PackerTestKey#01";

class PackerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setLogEcho(false);
    // Checked first, so that an unbuilt tool shows up as its missing path and not as an unexpected
    // exit status.
    ASSERT_TRUE(fs::exists(kPacker)) << kPacker;
    char tmpl[] = "/tmp/packer_test_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    fs::create_directories(dir / "images" / "ui");
    png(dir / "images" / "1.3.4.png", 12, 7);
    png(dir / "images" / "1.3.4-1.png", 5, 5);
    png(dir / "images" / "ui" / "panel.png", 40, 20);
    // Not a PNG, so it must not turn into a sprite: the first test expects exactly three names.
    std::ofstream(dir / "images" / "notes.txt") << "not a picture";
    std::ofstream(dir / "deployment.json") << R"({"bundleKey":")" << kKey << R"("})";
  }
  void TearDown() override {
    fs::remove_all(dir);
    setLogEcho(true);
  }
  void png(const fs::path& p, int w, int h) {
    Image img(w, h);
    for (auto& b : img.rgba) b = 200;
    auto bytes = encodePng(img);
    // ASSERT returns from this helper alone, and it compiles here because the helper is void.
    ASSERT_TRUE(bytes);
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes->data()),
               static_cast<std::streamsize>(bytes->size()));
  }
  // Runs the packer with the environment cleared of settings; returns its exit status.
  int run(const std::string& args) {
    std::string cmd = "env -u CHARMAKER_SETTINGS -u CHARMAKER_BUNDLEKEY " + kPacker.string() + " " +
                      args + " 2>" + (dir / "stderr.txt").string();
    // system() waits for the tool, so its stderr is complete when read. The shell's 2> truncates
    // the file, so stderrText holds the latest run's output.
    int status = std::system(cmd.c_str());
    std::ifstream in(dir / "stderr.txt");
    std::stringstream s;
    s << in.rdbuf();
    stderrText = s.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  fs::path dir;
  std::string stderrText;
};

TEST_F(PackerTest, WritesAnEncryptedBundleWithTheAtlas) {
  const fs::path out = dir / "modelpanelicon";
  ASSERT_EQ(run("--key-setting bundleKey --settings " + (dir / "deployment.json").string() +
                " --out " + out.string() + " --atlas Assets/Atlas/Model.spriteatlas --images " +
                (dir / "images").string()),
            0)
      << stderrText;
  auto bundle = Bundle::openFile(out, kKey);
  ASSERT_TRUE(bundle);
  EXPECT_EQ(bundle->names(), std::vector<std::string>{"assets/atlas/model.spriteatlas"});
  EXPECT_EQ(bundle->find("Assets/Atlas/Model.spriteatlas")->type, AssetType::SpriteAtlas);
  auto atlas = SpriteAtlas::load(*bundle->bytes("Assets/Atlas/Model.spriteatlas"));
  ASSERT_TRUE(atlas);
  // Names are paths below the images folder without .png, so the file in ui/ becomes ui/panel.
  EXPECT_EQ(atlas->spriteNames(), (std::vector<std::string>{"1.3.4", "1.3.4-1", "ui/panel"}));
  EXPECT_EQ(atlas->getSprite("ui/panel")->width(), 40);
  // The tool must not print the key, even when it succeeds.
  EXPECT_EQ(stderrText.find(kKey), std::string::npos);
}

TEST_F(PackerTest, FailsWithoutTheKeySettingOrGoodArguments) {
  const fs::path out = dir / "bundle";
  const std::string images = " --atlas A --images " + (dir / "images").string();
  // Two kinds of failure are told apart: exit 1 when complete arguments lead to something missing,
  // such as the key setting or the image folder, and exit 2 when a needed argument is absent.
  EXPECT_EQ(run("--key-setting noSuchKey --settings " + (dir / "deployment.json").string() +
                " --out " + out.string() + images),
            1);
  EXPECT_NE(stderrText.find("noSuchKey"), std::string::npos) << stderrText;
  EXPECT_EQ(
      run("--settings " + (dir / "deployment.json").string() + " --out " + out.string() + images),
      2);
  // This run lacks both --settings and --atlas.
  EXPECT_EQ(run("--key-setting bundleKey --out " + out.string() + " --images x"), 2);
  EXPECT_EQ(run("--key-setting bundleKey --settings " + (dir / "deployment.json").string() +
                " --out " + out.string() + " --atlas A --images " + (dir / "none").string()),
            1);
  // Checked after four failed runs: none of them may create the output file.
  EXPECT_FALSE(fs::exists(out));
  EXPECT_EQ(stderrText.find(kKey), std::string::npos);
}

}  // namespace
}  // namespace engine

// What the data folder may hold after trouble: damaged downloaded bundles and the
// leftovers of a write that a crash cut short. The game starts and shows what it
// should all the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "engine/codec/file_io.h"

namespace {

namespace fs = std::filesystem;

const std::string kRidad = "UICanvas/UICreate/BG/Scroll View/Viewport/Content/Ridad";

// A first start that makes a Ridad creation and photographs the maker screen.
std::string CreateAndShoot(const std::string& shot) {
  return "frames 3\ntap " + kRidad + "\nwait 3\nexpect-inactive UICanvas/UICreate\n" +
         "screenshot " + shot + "\nquit\n";
}

fs::path PackagedBundles() { return fs::path(CHARMAKER_EXE).parent_path() / "package" / "assets"; }

TEST(DataFolder, DamagedDownloadedBundlesFallBackToThePackagedOnes) {
  e2e::TempDir dir("damaged_bundles");
  e2e::writeText(dir.file("clean.txt"), CreateAndShoot(dir.file("clean.png")));
  e2e::writeText(dir.file("damaged.txt"), CreateAndShoot(dir.file("damaged.png")));
  auto clean = e2e::runGame(
      {"--headless", "--data-dir", dir.file("clean"), "--script", dir.file("clean.txt")});
  ASSERT_EQ(clean.status, 0) << clean.output;

  // A downloaded copy of each bundle with one flipped byte.
  const fs::path data = dir.path() / "damaged";
  fs::create_directories(data);
  for (const char* bundle : {"chosepanelicon", "modelpanelicon"}) {
    auto bytes = engine::readFile((PackagedBundles() / bundle).string(), 256u << 20);
    ASSERT_TRUE(bytes) << bundle;
    (*bytes)[bytes->size() / 3] ^= 0x20;
    std::ofstream(data / bundle, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes->data()),
               static_cast<std::streamsize>(bytes->size()));
  }
  auto damaged = e2e::runGame(
      {"--headless", "--data-dir", data.string(), "--script", dir.file("damaged.txt")});
  ASSERT_EQ(damaged.status, 0) << damaged.output;
  for (const char* bundle : {"chosepanelicon", "modelpanelicon"}) {
    EXPECT_FALSE(fs::exists(data / bundle)) << bundle;
    EXPECT_TRUE(fs::exists(data / (std::string(bundle) + ".damaged-1"))) << bundle;
    EXPECT_NE(damaged.output.find(std::string(bundle) + ".damaged-1"), std::string::npos)
        << damaged.output;
  }
  // The chooser's icons and the character look exactly as with the packaged bundles.
  const engine::Image a = e2e::readPng(dir.file("clean.png")).value_or(engine::Image());
  const engine::Image b = e2e::readPng(dir.file("damaged.png")).value_or(engine::Image());
  ASSERT_EQ(a.width, 1080);
  EXPECT_TRUE(a.rgba == b.rgba);

  // The next start takes the packaged copies without trying the damaged ones again.
  e2e::writeText(dir.file("again.txt"), "frames 3\nexpect-inactive UICanvas/UICreate\nquit\n");
  auto again =
      e2e::runGame({"--headless", "--data-dir", data.string(), "--script", dir.file("again.txt")});
  ASSERT_EQ(again.status, 0) << again.output;
  EXPECT_EQ(again.output.find("damaged"), std::string::npos) << again.output;
}

TEST(DataFolder, LeftoversOfAnInterruptedSaveAreGoneAfterTheNextStart) {
  e2e::TempDir dir("leftovers");
  const fs::path data = dir.path() / "data";
  e2e::writeText(dir.file("first.txt"), CreateAndShoot(dir.file("first.png")));
  auto first =
      e2e::runGame({"--headless", "--data-dir", data.string(), "--script", dir.file("first.txt")});
  ASSERT_EQ(first.status, 0) << first.output;
  ASSERT_TRUE(fs::exists(data / "data.txt"));
  ASSERT_TRUE(fs::exists(data / "Name1.txt"));

  // What a crash in the middle of two saves leaves, beside files that must stay.
  const std::vector<std::string> leftovers = {"data.txt.tmp-31337-0", "Name1.txt.tmp-31337-4"};
  const std::vector<std::string> kept = {"modelpanelicon.damaged-1", "data.txt.prev"};
  for (const auto& f : leftovers) e2e::writeText((data / f).string(), "half a save");
  for (const auto& f : kept) e2e::writeText((data / f).string(), "keep me");

  e2e::writeText(dir.file("second.txt"),
                 "frames 3\nexpect-inactive UICanvas/UICreate\nexpect-active "
                 "ModelCanvas/ModelPanel\nquit\n");
  auto second =
      e2e::runGame({"--headless", "--data-dir", data.string(), "--script", dir.file("second.txt")});
  ASSERT_EQ(second.status, 0) << second.output;
  for (const auto& f : leftovers) EXPECT_FALSE(fs::exists(data / f)) << f;
  for (const auto& f : kept) EXPECT_TRUE(fs::exists(data / f)) << f;
  EXPECT_TRUE(fs::exists(data / "Name1.txt"));
}

}  // namespace

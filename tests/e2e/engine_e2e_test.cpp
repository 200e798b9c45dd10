/*
 * Runs the built game executable headless and checks its exit status, its output and the
 * screenshot it writes. Each test works in its own temporary folder, which also holds the game's
 * data folder whenever one is passed. The statuses told apart are 0 for success, 1 for a missing
 * scene, 2 for refused options or script files, and 3 for a script line that fails.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e_support.h"
#include "engine/codec/file_io.h"
#include "engine/codec/png.h"

namespace {

TEST(Executable, HeadlessScreenshotIsAFullSizePng) {
  e2e::TempDir dir("shot");
  auto r = e2e::runGame({"--headless", "--data-dir", dir.file("data"), "--frames", "3",
                         "--screenshot", dir.file("out.png")});
  ASSERT_EQ(r.status, 0) << r.output;
  auto bytes = engine::readFile(dir.file("out.png"));
  ASSERT_TRUE(bytes);
  auto img = engine::decodePng(*bytes);
  ASSERT_TRUE(img);
  EXPECT_EQ(img->width, 1080);
  EXPECT_EQ(img->height, 1920);
}

TEST(Executable, ScriptErrorsAndBadOptionsHaveTheirStatus) {
  e2e::TempDir dir("script");
  e2e::writeText(dir.file("s.txt"), "frames 1\nfly away\n");
  auto r =
      e2e::runGame({"--headless", "--data-dir", dir.file("data"), "--script", dir.file("s.txt")});
  EXPECT_EQ(r.status, 3) << r.output;
  EXPECT_NE(r.output.find("line 2"), std::string::npos) << r.output;
  auto bad = e2e::runGame({"--headless", "--frames", "many"});
  EXPECT_EQ(bad.status, 2) << bad.output;
  // Lenient numbers are failed lines; a script that is no small regular file is
  // refused before any frame.
  for (const char* line : {"frames 12abc", "frames 4294967297", "frames 1.5"}) {
    e2e::writeText(dir.file("n.txt"), std::string(line) + "\n");
    auto r2 =
        e2e::runGame({"--headless", "--data-dir", dir.file("data"), "--script", dir.file("n.txt")});
    EXPECT_EQ(r2.status, 3) << line << "\n" << r2.output;
  }
  // One byte more than 1 MiB.
  e2e::writeText(dir.file("big.txt"), std::string((1 << 20) + 1, '#'));
  // A folder stands for the script that is no regular file.
  for (const std::string& script : {dir.path().string(), dir.file("big.txt")}) {
    auto r2 = e2e::runGame({"--headless", "--data-dir", dir.file("data"), "--script", script});
    EXPECT_EQ(r2.status, 2) << script << "\n" << r2.output;
  }
}

TEST(Executable, WithoutItsPackagedSceneItFailsNamingTheScene) {
  // The executable beside no package folder.
  e2e::TempDir dir("no_package");
  const std::string exe = dir.file("charmaker");
  std::error_code ec;
  std::filesystem::create_hard_link(CHARMAKER_EXE, exe, ec);
  // Hard links cannot cross file systems, so a temporary folder on another one needs a real copy;
  // a successful copy clears `ec`.
  if (ec) std::filesystem::copy_file(CHARMAKER_EXE, exe, ec);
  ASSERT_FALSE(ec) << ec.message();
  auto r = e2e::runProgram(exe, {"--headless", "--data-dir", dir.file("data"), "--frames", "1"});
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("no packaged scene 'Scenes/Main'"), std::string::npos) << r.output;
}

}  // namespace

/*
 * Runs the built program as a separate process, windowed under a virtual X display and headless,
 * and compares the two first frames. Script files written into a temporary folder steer the runs,
 * and the checks read what the runs leave there: screenshots, a scene tree dump and data.txt. Both
 * windowed runs share the data folder w, so the second starts from the first one's progress, while
 * the headless run has a folder of its own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "engine/codec/file_io.h"
#include "engine/codec/png.h"

namespace {

// The game in a window (e2e::underXvfb).
std::vector<std::string> windowed(std::vector<std::string> args) {
  // The program path goes in front so that underXvfb receives a whole command line: {"--size",
  // ...} becomes {CHARMAKER_EXE, "--size", ...}.
  args.insert(args.begin(), CHARMAKER_EXE);
  return e2e::underXvfb(args);
}

TEST(Window, FirstFrameMatchesHeadlessMusicPlaysAndClosingWritesProgress) {
  if (!e2e::haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  e2e::TempDir dir("window");
  // The window's first frame against the headless first frame at the same size.
  e2e::writeText(dir.file("first.txt"), "frames 1\nscreenshot " + dir.file("window.png") +
                                            "\ndump-tree " + dir.file("tree.txt") + "\nquit\n");
  auto first =
      e2e::runProgram("xvfb-run", windowed({"--size", "1080x1920", "--data-dir", dir.file("w"),
                                            "--script", dir.file("first.txt")}));
  ASSERT_EQ(first.status, 0) << first.output;
  e2e::writeText(dir.file("firsth.txt"), "frames 1\nscreenshot " + dir.file("headless.png") + "\n");
  auto headless = e2e::runGame({"--headless", "--size", "1080x1920", "--data-dir", dir.file("h"),
                                "--script", dir.file("firsth.txt")});
  ASSERT_EQ(headless.status, 0) << headless.output;
  auto wbytes = engine::readFile(dir.file("window.png"));
  auto hbytes = engine::readFile(dir.file("headless.png"));
  ASSERT_TRUE(wbytes && hbytes);
  auto a = engine::decodePng(*wbytes);
  auto b = engine::decodePng(*hbytes);
  ASSERT_TRUE(a && b);
  // Equality alone would also hold for two frames of the same wrong size, so the width is pinned
  // separately.
  EXPECT_EQ(a->width, 1080);
  EXPECT_TRUE(*a == *b) << "the window's first frame differs from the headless one";

  auto tree = engine::readFile(dir.file("tree.txt"));
  ASSERT_TRUE(tree);
  std::string t(tree->begin(), tree->end());
  EXPECT_NE(t.find("playing=\"BGM\""), std::string::npos) << t.substr(0, 2000);

  // Closing the window (quit goes the same way) writes the progress record again.
  auto data = std::filesystem::path(dir.file("w")) / "data.txt";
  ASSERT_TRUE(std::filesystem::exists(data));
  // Has to be read before the second run, which uses the same folder; a later time then shows that
  // the second run wrote the file.
  auto before = std::filesystem::last_write_time(data);
  e2e::writeText(dir.file("close.txt"), "frames 3\nquit\n");
  auto second =
      e2e::runProgram("xvfb-run", windowed({"--size", "1080x1920", "--data-dir", dir.file("w"),
                                            "--script", dir.file("close.txt")}));
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_GT(std::filesystem::last_write_time(data), before);
}

}  // namespace

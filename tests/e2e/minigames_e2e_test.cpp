// The mini-games' test scenes driven through the automation interface: the jigsaw solved
// the way a player does it, the scatter per seed, the window, and the building blocks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "engine/core/image.h"

namespace {

namespace fs = std::filesystem;

// The board of the jigsaw scene on a 1080 x 1920 screen (canvas scale 1): 3 x 3 pieces
// of 150 pixels, slot (r, c) centred at screen (390 + 150 c, 1840 - 150 r), y up.
constexpr int kTile = 150;
constexpr int kBoardLeft = 315, kBoardTop = 5;  // image pixels (rows from the top)

e2e::RunResult runScene(const std::vector<std::string>& args) {
  return e2e::runProgram(MINIGAMES_EXE, args);
}

fs::path packagedPicture() {
  return fs::path(MINIGAMES_EXE).parent_path() / "package" / "Resources" / "Minigames" / "Jigsaw" /
         "picture.png";
}

std::string piece(int i) { return "UICanvas/Puzzle/trsJigsawArea/piece" + std::to_string(i); }

// A headless screenshot of the scattered jigsaw for a seed.
std::optional<engine::Image> scattered(e2e::TempDir& dir, int seed) {
  const std::string shot = dir.file("scatter" + std::to_string(seed) + ".png");
  e2e::writeText(dir.file("scatter.txt"), "frames 2\nscreenshot " + shot + "\n");
  auto r =
      runScene({"--headless", "--seed", std::to_string(seed), "--script", dir.file("scatter.txt")});
  EXPECT_EQ(r.status, 0) << r.output;
  return e2e::readPng(shot);
}

TEST(MinigamesJigsaw, DraggingEveryPieceToItsSlotSolvesItAndShowsThePicture) {
  e2e::TempDir dir("jigsaw_solve");
  std::string script = "frames 2\n";
  // The topmost piece first: every piece's centre is then free to press (the board lies
  // above the scatter box). The finger ends 200 units below the slot, where the piece is
  // held above it, up to 20 off on each axis: only snapping puts the pieces together, so
  // the win comes only if every drop snapped.
  for (int i = 8; i >= 0; --i) {
    const int dx = (i * 7) % 41 - 20, dy = (i * 13) % 41 - 20;
    const int x = 390 + kTile * (i % 3) + dx, y = 1840 - kTile * (i / 3) - 200 + dy;
    script += "drag-to " + piece(i) + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
  }
  script += "wait 0.45\nexpect-inactive UICanvas/Puzzle/trsGrid/slot4\n";  // the win's delay
  script +=
      "wait 0.6\nexpect-active UICanvas/Puzzle/trsGrid/slot4\nexpect-active " + piece(4) + "\n";
  script += "wait 0.6\n";
  for (int i = 0; i < 9; ++i) script += "expect-inactive " + piece(i) + "\n";
  script += "screenshot " + dir.file("solved.png") + "\n";
  e2e::writeText(dir.file("solve.txt"), script);
  auto r = runScene({"--headless", "--seed", "11", "--script", dir.file("solve.txt")});
  ASSERT_EQ(r.status, 0) << r.output;

  auto shot = e2e::readPng(dir.file("solved.png"));
  auto picture = e2e::readPng(packagedPicture().string());
  ASSERT_TRUE(shot && picture) << packagedPicture();
  ASSERT_EQ(picture->width, 3 * kTile);
  int worst = 0;
  for (int y = 0; y < picture->height; ++y)
    for (int x = 0; x < picture->width; ++x)
      for (int k = 0; k < 4; ++k)
        worst = std::max(worst, std::abs(int(shot->pixel(kBoardLeft + x, kBoardTop + y)[k]) -
                                         int(picture->pixel(x, y)[k])));
  EXPECT_LE(worst, 1) << "the solved board differs from the picture";
}

TEST(MinigamesJigsaw, TheSeedDecidesTheScatter) {
  e2e::TempDir dir("jigsaw_seed");
  auto a = scattered(dir, 11), again = scattered(dir, 11), b = scattered(dir, 12);
  ASSERT_TRUE(a && again && b);
  EXPECT_TRUE(*a == *again);
  EXPECT_FALSE(*a == *b);
}

TEST(MinigamesJigsaw, TheWindowShowsTheScatteredPieces) {
  if (!e2e::haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  e2e::TempDir dir("jigsaw_window");
  e2e::writeText(dir.file("w.txt"), "frames 2\nscreenshot " + dir.file("window.png") + "\nquit\n");
  auto w =
      e2e::runProgram("xvfb-run", e2e::underXvfb({MINIGAMES_EXE, "--size", "1080x1920", "--seed",
                                                  "11", "--script", dir.file("w.txt")}));
  ASSERT_EQ(w.status, 0) << w.output;
  auto window = e2e::readPng(dir.file("window.png"));
  auto headless = scattered(dir, 11);
  ASSERT_TRUE(window && headless);
  EXPECT_TRUE(*window == *headless) << "the window's frame differs from the headless one";
  // The pieces: pixels below the board that are not the background.
  const std::uint8_t* bg = window->pixel(5, 1900);
  int covered = 0;
  for (int y = kBoardTop + 3 * kTile + 10; y < window->height; y += 3)
    for (int x = 0; x < window->width; x += 3)
      if (std::memcmp(window->pixel(x, y), bg, 4) != 0) ++covered;
  EXPECT_GT(covered * 9, 9 * kTile * kTile / 2) << "fewer than half the pieces' area shows";
}

TEST(MinigamesBlocks, EveryBlockReportsItsCallbacks) {
  e2e::TempDir dir("blocks");
  const std::string physics = "UICanvas/Blocks/Physics/";
  e2e::writeText(
      dir.file("blocks.txt"),
      "wait 2.5\n"
      "expect-text " +
          physics +
          "BoxALabel BoxA: getSelfCallback BoxB\n"
          "expect-text " +
          physics +
          "BoxBLabel BoxB: getSelfCallback BoxA\n"
          "expect-text " +
          physics +
          "CapsuleLabel Capsule: trscallback Floor\n"
          "expect-active UICanvas/Blocks/Find/Items/Item0/imgIcon/imgCircle\n"
          "expect-inactive UICanvas/Blocks/Find/Bar/Need1/imgFound\n"
          "tap UICanvas/Blocks/Find/Items/Item1\n"
          "expect-text UICanvas/Blocks/Find/FindLabel ItemInFind: Item1 MoveComplete(false)\n"
          "wait 1.1\n"
          "expect-text UICanvas/Blocks/Find/FindLabel ItemInFind: Item1 MoveComplete(true)\n"
          "expect-active UICanvas/Blocks/Find/Bar/Need1/imgFound\n"
          "drag UICanvas/Blocks/Line 400 60\n"
          "expect-text UICanvas/Blocks/Line/LineLabel DrawColliderLine: 9 points, 2 strokes\n"
          "screenshot " +
          dir.file("blocks.png") + "\n");
  auto r = runScene({"--headless", "--scene", "blocks", "--script", dir.file("blocks.txt")});
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(fs::exists(dir.file("blocks.png")));
}

TEST(MinigamesOptions, BadScenesAndSeedsAreRefused) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--headless", "--scene", "chess"},
        {"--headless", "--seed", "-3"},
        {"--headless", "--seed", "12x"}}) {
    auto r = runScene(args);
    EXPECT_EQ(r.status, 2) << args.back() << ": " << r.output;
  }
}

}  // namespace

/*
 * Plays a jigsaw by placing pieces and dropping them, then checks which pieces join, which move
 * together and how the win runs. A drop makes the puzzle scan for neighbours that lie close to
 * their proper offset. The first pieces to join form the main group, FinishedJigsaw; pairs that
 * join away from it go to the side groups in FinishedJigsaws. Once the main group holds all the
 * pieces, the win sequence starts. Some tests write the two group fields directly instead of
 * playing up to that state, so the pieces must be placed to match where alignment matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/tween/tween_manager.h"
#include "framework/Tool.h"
#include "minigame_fixture.h"

namespace {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using mgtest::Jigsaw;
using Groups = std::vector<std::vector<int>>;

TEST(Jigsaw, StartScattersInsideTheBoxAndSwitchesMultiTouchOff) {
  // The generator is shared by the whole program and the pieces are scattered while Jigsaw is
  // constructed, so the seed has to be set before that.
  Tool::Random().seed(7);
  Jigsaw j;
  std::vector<float> xs;
  for (int i = 0; i < 9; ++i) {
    const Vec3 p = j.at(i);
    EXPECT_GE(p.x, -350);
    EXPECT_LE(p.x, 400);
    EXPECT_GE(p.y, -520);
    EXPECT_LE(p.y, 430);
    EXPECT_NEAR(p.z, 90, 1e-3f);
    EXPECT_EQ(j.puzzle->imgJigsaws[i]->id, i);
    EXPECT_FLOAT_EQ(j.puzzle->imgJigsaws[i]->dragMoveOffsetY, 200);
    xs.push_back(p.x);
  }
  EXPECT_FALSE(j.scene.multiTouchEnabled());
  Tool::Random().seed(8);
  Jigsaw other;
  EXPECT_NE(other.at(0).x, xs[0]);
}

TEST(Jigsaw, NeighboursSnapWithinFiftyUnitsOnEachAxis) {
  struct Case {
    Vec2 off;
    bool snaps;
  };
  // The limit is exclusive and holds for each axis alone: 49.9 on both axes still snaps, while
  // exactly 50 on one axis fails even when the other is 0.
  const std::vector<Case> cases = {
      {{49.9f, 10}, true}, {{-49.9f, -49.9f}, true}, {{0, 49.9f}, true},
      {{50, 0}, false},    {{0, 50}, false},         {{-50, 10}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "off " << c.off.x << ", " << c.off.y);
    Jigsaw j;
    // The test relies on parked pieces being too far apart to join, so the pair placed next is the
    // only candidate.
    j.park();
    j.alignTo(1, 0, c.off);
    const Vec3 before1 = j.at(1);
    j.drop(1);
    if (c.snaps) {
      EXPECT_EQ(j.puzzle->FinishedJigsaw, (std::vector<int>{0, 1}));
      EXPECT_TRUE(j.aligned(0, 1));  // the scanned piece moves to its neighbour
      EXPECT_EQ(j.at(1), before1);
    } else {
      EXPECT_TRUE(j.puzzle->FinishedJigsaw.empty());
    }
  }
}

TEST(Jigsaw, TheFirstPairIsTheMainGroupAndLaterPairsAwayFromItSideGroups) {
  Jigsaw j;
  j.park();
  j.alignTo(1, 0);
  j.drop(1);
  EXPECT_EQ(j.puzzle->FinishedJigsaw, (std::vector<int>{0, 1}));
  EXPECT_TRUE(j.puzzle->FinishedJigsaws.empty());
  // Pieces 6 and 7 are side by side in the bottom row, and 10 and -20 are both inside the limit.
  // They touch no piece of the main group, so they start a group of their own.
  j.alignTo(7, 6, {10, -20});
  j.drop(7);
  EXPECT_EQ(j.puzzle->FinishedJigsaw, (std::vector<int>{0, 1}));
  ASSERT_FALSE(j.puzzle->FinishedJigsaws.empty());
  EXPECT_EQ(j.puzzle->FinishedJigsaws.front(), (std::vector<int>{6, 7}));
  EXPECT_TRUE(j.aligned(6, 7));
  EXPECT_TRUE(j.puzzle->GetIsInFinishJisaws(6));
  // Piece 0 has joined, but the query looks at the side groups alone and not at the main group.
  EXPECT_FALSE(j.puzzle->GetIsInFinishJisaws(0));
}

TEST(Jigsaw, DraggingAPieceDragsItsGroups) {
  struct Case {
    const char* what;
    std::vector<int> main;
    Groups side;
    int dragged;
    std::vector<int> follow;  // every other piece stays
  };
  const std::vector<Case> cases = {
      {"a main-group piece drags the main group", {0, 1, 2}, {{6, 7}}, 1, {0, 2}},
      {"a piece in two side groups drags both", {0, 1}, {{3, 4}, {4, 7}}, 4, {3, 7}},
      {"a piece in one side group drags that one", {0, 1}, {{3, 4}, {4, 7}}, 3, {4}},
      {"a lone piece goes alone", {0, 1}, {{3, 4}}, 8, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Jigsaw j;
    j.park();
    // Groups are set by hand while the pieces stay parked apart, because following a drag depends
    // on membership and not on alignment. Groups {3, 4} and {4, 7} share piece 4: dragging 4 moves
    // 3 and 7, but dragging 3 moves just 4, so following does not pass from one group to the next.
    j.puzzle->FinishedJigsaw = c.main;
    j.puzzle->FinishedJigsaws = c.side;
    std::vector<Vec3> before;
    for (int i = 0; i < 9; ++i) before.push_back(j.at(i));
    const Vec2 from = j.screenOf(j.piece(c.dragged));
    // The drag ends in a drop, which scans for joins as well. The offsets checked below hold as
    // long as the move brings no piece near a neighbour.
    j.drag(from, from + Vec2{-40, 30});
    // The dragged piece is held 200 units above the finger; the others keep their offsets.
    const Vec3 moved = j.at(c.dragged) - before[c.dragged];
    EXPECT_NEAR(moved.x, -40, 1e-3f);
    EXPECT_NEAR(moved.y, 230, 1e-3f);
    for (int i = 0; i < 9; ++i) {
      if (i == c.dragged) continue;
      const bool follows = std::find(c.follow.begin(), c.follow.end(), i) != c.follow.end();
      const Vec3 d = j.at(i) - before[i];
      SCOPED_TRACE(i);
      EXPECT_NEAR(d.x, follows ? moved.x : 0, 1e-3f);
      EXPECT_NEAR(d.y, follows ? moved.y : 0, 1e-3f);
      EXPECT_EQ(j.piece(i)->parent(), j.puzzle->trsJigsawArea);  // put back at the drop
    }
  }
}

TEST(Jigsaw, ADraggedPieceIsDrawnOverTheOthers) {
  Jigsaw j;
  j.park();
  const Vec2 from = j.screenOf(j.piece(2));
  j.es->pointerDown(from);
  j.frame();
  j.es->pointerMove(from + Vec2{0, 20});
  j.frame();
  // Index 8 is the last of nine siblings, and later siblings are drawn on top. It is checked while
  // the pointer is still down.
  EXPECT_EQ(j.piece(2)->siblingIndex(), 8);
  j.es->pointerUp(from + Vec2{0, 20});
  j.frame();
}

TEST(Jigsaw, ASideGroupSnappingOntoTheMainGroupArrivesAligned) {
  struct Case {
    const char* what;
    std::vector<int> main;
    std::vector<int> side;
    int piece, neighbour;  // the side-group piece placed near its main-group neighbour
  };
  const std::vector<Case> cases = {
      // 0 is scanned before 1 and tries 1 (right): the main group holds the neighbour.
      {"the main group holds the neighbour", {1, 4}, {0, 3}, 0, 1},
      // 0 is scanned before 3 and tries 3 (down): the main group holds the scanned piece.
      {"the main group holds the scanned piece", {0, 1}, {3, 4}, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Jigsaw j;
    j.park();
    j.alignTo(c.main[1], c.main[0]);
    j.puzzle->FinishedJigsaw = c.main;
    j.puzzle->FinishedJigsaws = {c.side};
    // The side group moved as one near the main group, 30 and -20 off.
    const int mate = c.side[0] == c.piece ? c.side[1] : c.side[0];
    // The order matters: the piece is placed 30 and -20 off its neighbour, then its mate is
    // aligned exactly to the piece, so the whole side group is off by the same amount. After the
    // join that error must be gone for the mate too, not just for the piece that snapped.
    j.alignTo(c.piece, c.neighbour, {30, -20});
    j.alignTo(mate, c.piece);
    j.drop(c.piece);
    EXPECT_EQ(j.puzzle->FinishedJigsaw.size(), 4u);
    for (int i : {c.side[0], c.side[1], c.main[1]}) {
      SCOPED_TRACE(i);
      EXPECT_TRUE(j.aligned(i, c.main[0]));
    }
    EXPECT_FALSE(j.puzzle->GetIsInFinishJisaws(c.side[0]));  // the side group dissolved
  }
}

TEST(Jigsaw, NeighbourRulesFollowTheColumns) {
  struct Case {
    const char* what;
    int rows, cols;
    int a, b;  // b placed aligned to a by their slots
    std::vector<int> main;
  };
  // Pieces are numbered row by row, so consecutive numbers are neighbours only within a row.
  // Pieces 2 and 3 show it: with 3 columns they are in rows 2 / 3 = 0 and 3 / 3 = 1 and stay
  // apart; with 2 columns both are in row 1, and with 4 both are in row 0, so they join. The piece
  // below is the number plus the column count, as 0 + 3 = 3.
  const std::vector<Case> cases = {
      {"3 columns: piece 2 never tries piece 3", 3, 3, 2, 3, {}},
      {"3 columns: piece 3 and piece 0 are up and down", 3, 3, 0, 3, {0, 3}},
      {"2 columns: the end of a row does not join the next row", 2, 2, 1, 2, {}},
      {"2 columns: a row's pair joins", 2, 2, 2, 3, {2, 3}},
      {"4 columns: the third column tries the fourth", 2, 4, 2, 3, {2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Jigsaw j(c.rows, c.cols);
    j.park();
    j.alignTo(c.b, c.a);
    j.drop(c.b);
    EXPECT_EQ(j.puzzle->FinishedJigsaw, c.main);
  }
}

TEST(Jigsaw, TheLastJoinStartsTheWinOnce) {
  Jigsaw j(2, 2);
  j.park();
  // The group must not be dropped on its slots' x positions, since the flight check further down
  // expects the x of every piece to change.
  j.place(0, {200, -300});
  for (int i : {1, 2}) j.alignTo(i, 0);
  j.drop(0);
  ASSERT_EQ(j.puzzle->FinishedJigsaw.size(), 3u);
  EXPECT_FALSE(j.puzzle->isPassed);
  EXPECT_FALSE(j.scene.multiTouchEnabled());
  // With 2 columns piece 3 belongs below piece 1, and an error of 5 on each axis is well inside
  // the limit. This is the last missing piece.
  j.alignTo(3, 1, {5, 5});
  j.drop(3);
  ASSERT_EQ(j.puzzle->FinishedJigsaw.size(), 4u);
  EXPECT_TRUE(j.puzzle->isPassed);
  EXPECT_TRUE(j.scene.multiTouchEnabled());
  auto& tweens = engine::TweenManager::of(j.scene);
  EXPECT_EQ(tweens.tweensOf(j.puzzleObject).size(), 1u);  // the one delay
  // Another drop after the win must not queue a second delay, so the tween count stays at one.
  j.drop(3);
  EXPECT_EQ(tweens.tweensOf(j.puzzleObject).size(), 1u);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(j.puzzle->imgJigsaws[i]->imgSelf->raycastTarget);

  std::vector<Vec3> dropped;
  for (int i = 0; i < 4; ++i) dropped.push_back(j.at(i));
  // The times add up from the winning drop: 0.45, 0.75, 1.05, 1.45 and 1.6 s. They fall on either
  // side of the ends of the delay, the flight and the fade, so changing one wait shifts the later
  // checks as well.
  j.seconds(0.45f);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(j.at(i), dropped[i]);
  j.seconds(0.3f);  // 0.75 s: on the way
  for (int i = 0; i < 4; ++i) {
    const Vec3 p = j.at(i), s = j.puzzle->slotPosition(i);
    EXPECT_NE(p.x, dropped[i].x);
    EXPECT_GT(std::abs(p.x - s.x) + std::abs(p.y - s.y), 1.0f);
    EXPECT_FALSE(j.slot(i)->activeSelf());
  }
  j.seconds(0.3f);  // 1.05 s: arrived, slots shown, fading
  for (int i = 0; i < 4; ++i) {
    const Vec3 p = j.at(i), s = j.puzzle->slotPosition(i);
    EXPECT_NEAR(p.x, s.x, 1e-3f);
    EXPECT_NEAR(p.y, s.y, 1e-3f);
    EXPECT_TRUE(j.slot(i)->activeSelf());
    EXPECT_TRUE(j.piece(i)->activeSelf());
    EXPECT_LT(j.puzzle->imgJigsaws[i]->imgSelf->color->a, 1.0f);
  }
  j.seconds(0.4f);  // 1.45 s: still fading (frames are 1/60 s, so each step ends a frame late)
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(j.piece(i)->activeSelf());
  j.seconds(0.15f);  // 1.6 s: gone
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(j.piece(i)->activeSelf());
  EXPECT_TRUE(j.scene.multiTouchEnabled());
}

TEST(Jigsaw, MismatchedContainersUseWhatPairsUp) {
  // Built by hand with three slots and two pieces. Both lists must be cut to the shorter length,
  // 2, so that an index valid for a piece is valid for its slot.
  mgtest::CanvasScene s;
  s.scene.beginBatch();
  SceneObject* o = s.scene.createUIObject("Puzzle", s.canvas);
  auto* puzzle = o->addComponent<PuzzleContent>();
  SceneObject* grid = s.scene.createUIObject("trsGrid", o);
  SceneObject* area = s.scene.createUIObject("trsJigsawArea", o);
  for (int i = 0; i < 3; ++i) s.box("slot", grid, {0, 0});
  for (int i = 0; i < 2; ++i) s.box("piece", area, {0, 0})->addComponent<ItemDrags>();
  s.scene.endBatch();
  s.frame();
  EXPECT_EQ(puzzle->pieceCount(), 2);
  EXPECT_EQ(puzzle->imgJigsawsTarget.size(), 2u);
}

}  // namespace

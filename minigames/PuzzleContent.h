#pragma once
// A drag-and-snap jigsaw on a UI canvas.
//
// Template contract: the object has the children "trsGrid" (child i: slot i, an image
// of the piece's place in the finished picture, hidden until the win) and
// "trsJigsawArea" (child i: piece i, an image with ItemDrags). The board is row-major
// with `Column` columns; the neighbours of piece c are c - Column (up), c - 1 (left),
// c + 1 (right, when c is not in the last column) and c + Column (down).
//
// Positions are in the canvas space of the puzzle's canvas (minigames/CanvasSpace.h);
// only x and y are compared. dist(c, t) = slot c - slot t; the misalignment
// v(c, t) = (piece c - piece t) - dist(c, t). Pieces join the main group (the first
// pair that snaps, and everything joined to it later) or side groups (pairs snapped
// away from it, never merged with each other).
//
// Start: every piece gets its id, the two drag callbacks and the 200-unit drag
// offset; it is scattered at random (Tool::Random) inside minPos..maxPos at z 90; multi-
// touch goes off. A drag begins: the pieces of the dragged piece's group (the main
// group, else every side group holding it) are attached under it and it is drawn on
// top. A drop: the whole board is scanned, each piece joining the first neighbour that
// fits (|v| < 50 on both axes). The join that completes the main group starts the win,
// once: multi-touch back on, pieces stop taking input, and after 0.5 s each piece flies
// to its slot in 0.5 s, its slot shows, the piece fades out in 0.5 s and goes inactive.
//
// Template fields ("PuzzleContent"): minPos, maxPos [x, y, z], Column.
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class UIImage;
}
class ItemDrags;

class PuzzleContent : public engine::Component {
 public:
  engine::SceneObject* trsGrid = nullptr;
  engine::SceneObject* trsJigsawArea = nullptr;
  std::vector<engine::UIImage*> imgJigsawsTarget;
  std::vector<ItemDrags*> imgJigsaws;
  std::vector<int> FinishedJigsaw;
  std::vector<std::vector<int>> FinishedJigsaws;
  engine::Vec3 minPos{-350, -520, 0};
  engine::Vec3 maxPos{400, 430, 0};
  int Column = 3;
  bool isPassed = false;

  // The pieces' drag callbacks.
  void OnBiginDrag(int id);
  void OnEndDrag(int id, engine::Vec3 position);

  // The steps of a drop, usable on their own.
  // Whether piece c fits its neighbour t.
  bool GetAdsorption(int targetId, int curId) const;
  // Joins c (the piece being scanned) and its neighbour t.
  void GetAddFinishJigsaw(int curId, int targetId);
  // Dissolves every side group holding `id` into the main group, moving the pieces it
  // adds by `offset`; false when no side group held it.
  bool AddFinishJigsaw(int id, engine::Vec3 offset);
  // The join when the main group holds neither piece.
  void AddFinishJigsaws(int curId, int targetId);
  engine::Vec3 GetImgJagsawDistance(int curId, int targetId) const;
  engine::Vec3 GetAdsorptionMovePosNoAdd(int curId, int targetId) const;
  // Where piece c is aligned to piece t (z 90).
  engine::Vec3 GetAdsorptionPos(int curId, int targetId) const;
  bool GetIsInFinishJisaws(int id) const;

  // The number of pieces (and slots) in play.
  int pieceCount() const { return static_cast<int>(imgJigsaws.size()); }
  // A piece's and a slot's position in the canvas space.
  engine::Vec3 piecePosition(int id) const;
  engine::Vec3 slotPosition(int id) const;

  void onCreate() override;
  void onStart() override;

 private:
  bool valid(int id) const { return id >= 0 && id < pieceCount(); }
  engine::SceneObject* piece(int id) const;
  void setPiecePosition(int id, engine::Vec3 p);
  void movePiece(int id, engine::Vec3 by);
  bool inMain(int id) const;
  void putPiecesBack();
  void startWin();
  int columns() const { return Column < 1 ? 1 : Column; }
};

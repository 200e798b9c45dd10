/*
 * Deals out the pieces, follows drags and snaps neighbouring pieces together until the picture is
 * whole. ItemDrags calls OnBiginDrag() and OnEndDrag(); the drop scans the board with
 * GetAdsorption() and hands each fit to GetAddFinishJigsaw(), which updates the groups, moves the
 * pieces and may start the win. A piece's id is its index in both imgJigsaws and imgJigsawsTarget,
 * so the two lists must stay equally long. FinishedJigsaw is the main group and FinishedJigsaws
 * holds the side groups.
 */
#include "minigames/PuzzleContent.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/image.h"
#include "framework/Tool.h"
#include "framework/animation/TweenExt.h"
#include "minigames/CanvasSpace.h"
#include "minigames/ItemDrags.h"

namespace {

constexpr float kTolerance = 50.0f;
constexpr float kPieceZ = 90.0f;

bool contains(const std::vector<int>& v, int id) {
  return std::find(v.begin(), v.end(), id) != v.end();
}

// A number drawn uniformly from lo to hi, both ends included.
float drawBetween(float lo, float hi) {
  // Accepts the limits in either order, so minPos and maxPos may be swapped on an axis.
  if (hi < lo) std::swap(lo, hi);
  if (!(hi > lo)) return lo;
  // The distribution excludes its upper bound, so the bound is moved to the next float above hi
  // and the result is capped at hi.
  std::uniform_real_distribution<float> d(lo,
                                          std::nextafter(hi, std::numeric_limits<float>::max()));
  return std::min(d(Tool::Random()), hi);
}

}  // namespace

// ---------------------------------------------------------------- set-up

void PuzzleContent::onCreate() {
  trsGrid = object()->findChild("trsGrid");
  trsJigsawArea = object()->findChild("trsJigsawArea");
  // Returning here leaves both lists empty, so pieceCount() is 0 and the later loops do nothing.
  if (!trsGrid || !trsJigsawArea) {
    engine::logError(object()->path() + ": the puzzle needs \"trsGrid\" and \"trsJigsawArea\"");
    return;
  }
  int slots = trsGrid->childCount(), pieces = trsJigsawArea->childCount();
  if (slots != pieces)
    engine::logError(object()->path() + ": " + std::to_string(slots) + " slots but " +
                     std::to_string(pieces) + " pieces; only the first " +
                     std::to_string(std::min(slots, pieces)) + " of each are used");
  const int n = std::min(slots, pieces);
  for (int i = 0; i < n; ++i) {
    auto* slot = trsGrid->child(i)->getComponent<engine::UIImage>();
    auto* drags = trsJigsawArea->child(i)->getComponent<ItemDrags>();
    if (!slot || !drags) {
      engine::logError(object()->path() + ": slot or piece " + std::to_string(i) +
                       " lacks its image or ItemDrags; the puzzle stops at " + std::to_string(i));
      // Stopping rather than skipping keeps ids equal to child indices: if pair 4 of 9 is bad,
      // pieces 0 to 3 stay in play.
      break;
    }
    imgJigsawsTarget.push_back(slot);
    imgJigsaws.push_back(drags);
  }
  if (Column < 1) engine::logError(object()->path() + ": Column must be at least 1; 1 is used");
}

void PuzzleContent::onStart() {
  for (int i = 0; i < pieceCount(); ++i) {
    imgJigsaws[i]->SetData(
        i, [this](int id) { OnBiginDrag(id); },
        [this](int id, engine::Vec3 position) { OnEndDrag(id, position); }, 200);
    const float x = drawBetween(minPos.x, maxPos.x);
    const float y = drawBetween(minPos.y, maxPos.y);
    setPiecePosition(i, {x, y, kPieceZ});
  }
  // One touch at a time means one dragged piece, which suits OnBiginDrag(), where a single piece
  // carries its group. startWin() turns it on again.
  if (scene()) scene()->setMultiTouchEnabled(false);
}

// ---------------------------------------------------------------- positions

engine::SceneObject* PuzzleContent::piece(int id) const {
  return valid(id) ? imgJigsaws[id]->object() : nullptr;
}

engine::Vec3 PuzzleContent::piecePosition(int id) const {
  return valid(id) ? minigames::canvasPosition(piece(id)) : engine::Vec3{};
}

engine::Vec3 PuzzleContent::slotPosition(int id) const {
  return valid(id) ? minigames::canvasPosition(imgJigsawsTarget[id]->object()) : engine::Vec3{};
}

void PuzzleContent::setPiecePosition(int id, engine::Vec3 p) {
  if (valid(id)) minigames::setCanvasPosition(piece(id), p);
}

// Changes x and y and keeps the piece's own z.
void PuzzleContent::movePiece(int id, engine::Vec3 by) {
  engine::Vec3 p = piecePosition(id);
  p.x += by.x;
  p.y += by.y;
  setPiecePosition(id, p);
}

engine::Vec3 PuzzleContent::GetImgJagsawDistance(int curId, int targetId) const {
  engine::Vec3 d = slotPosition(curId) - slotPosition(targetId);
  return {d.x, d.y, 0};
}

// The misalignment of two pieces. With slots 1 and 0 at x 0 and -200 their distance is 200; with
// the pieces at x 240 and 10 the result is 240 - 10 - 200 = 30. Adding it to the target, or
// subtracting it from the current piece, aligns the pair.
engine::Vec3 PuzzleContent::GetAdsorptionMovePosNoAdd(int curId, int targetId) const {
  engine::Vec3 v =
      piecePosition(curId) - piecePosition(targetId) - GetImgJagsawDistance(curId, targetId);
  return {v.x, v.y, 0};
}

// Continues the example above: 10 + 200 puts the current piece at x 210, which is 30 to the left
// of where it was.
engine::Vec3 PuzzleContent::GetAdsorptionPos(int curId, int targetId) const {
  engine::Vec3 p = piecePosition(targetId) + GetImgJagsawDistance(curId, targetId);
  return {p.x, p.y, kPieceZ};
}

bool PuzzleContent::inMain(int id) const { return contains(FinishedJigsaw, id); }

bool PuzzleContent::GetIsInFinishJisaws(int id) const {
  return std::any_of(FinishedJigsaws.begin(), FinishedJigsaws.end(),
                     [id](const std::vector<int>& g) { return contains(g, id); });
}

// ---------------------------------------------------------------- dragging

void PuzzleContent::putPiecesBack() {
  for (ItemDrags* d : imgJigsaws) d->object()->setParent(trsJigsawArea, true);
}

// Flattens the hierarchy first, so nothing stays attached from an earlier drag, then hangs the
// group under the dragged piece so that it moves along.
void PuzzleContent::OnBiginDrag(int id) {
  if (!valid(id)) return;
  putPiecesBack();
  auto attach = [&](int other) {
    if (other == id || !valid(other)) return;
    engine::SceneObject* o = piece(other);
    o->setParent(piece(id), true);
    engine::Vec3 local = o->localPosition();
    o->setLocalPosition({local.x, local.y, 0});
  };
  if (inMain(id)) {
    for (int other : FinishedJigsaw) attach(other);
  } else {
    for (const std::vector<int>& group : FinishedJigsaws)
      if (contains(group, id))
        for (int other : group) attach(other);
  }
  piece(id)->setAsLastSibling();
}

void PuzzleContent::OnEndDrag(int /*id*/, engine::Vec3 /*position*/) {
  // Has to come before the scan: joins move pieces one by one, and a piece still parented to
  // another would be shifted along with it.
  putPiecesBack();
  const int n = pieceCount(), cols = columns();
  for (int c = 0; c < n; ++c) {
    int tried[4];
    int count = 0;
    // With 9 pieces in 3 columns, piece 4 tries 1, 3, 5 and 7, while piece 3, in the first column,
    // tries 0, 4 and 6. The tests against n also cover a short last row: with 8 pieces, piece 7
    // has no right neighbour.
    if (c - cols >= 0) tried[count++] = c - cols;                  // up
    if (c % cols > 0) tried[count++] = c - 1;                      // left
    if (c + 1 < n && c % cols < cols - 1) tried[count++] = c + 1;  // right
    if (c + cols < n) tried[count++] = c + cols;                   // down
    for (int k = 0; k < count; ++k) {
      if (GetAdsorption(tried[k], c)) {
        GetAddFinishJigsaw(c, tried[k]);
        // A piece joins at most one neighbour per scan. Later pieces are tested against the
        // positions this join has just changed.
        break;
      }
    }
  }
}

// ---------------------------------------------------------------- joining

bool PuzzleContent::GetAdsorption(int targetId, int curId) const {
  if (!valid(targetId) || !valid(curId)) return false;
  // Pairs already in the main group are settled. Once every piece is there, the rest of the scan
  // joins nothing.
  if (inMain(curId) && inMain(targetId)) return false;
  const engine::Vec3 v = GetAdsorptionMovePosNoAdd(curId, targetId);
  return std::fabs(v.x) < kTolerance && std::fabs(v.y) < kTolerance;
}

bool PuzzleContent::AddFinishJigsaw(int id, engine::Vec3 offset) {
  bool held = false;
  // Runs backwards because erasing a group shifts the ones after it.
  for (int g = static_cast<int>(FinishedJigsaws.size()) - 1; g >= 0; --g) {
    if (!contains(FinishedJigsaws[g], id)) continue;
    held = true;
    // A copy, since the erase below destroys the original while its members are still needed.
    const std::vector<int> group = FinishedJigsaws[g];
    FinishedJigsaws.erase(FinishedJigsaws.begin() + g);
    for (int p : group) {
      // A piece can be in more than one side group; this keeps it from being moved or counted
      // twice. The win test compares sizes, so the main group must hold no duplicates.
      if (inMain(p)) continue;
      // All pieces added get the same offset, so the group keeps its shape.
      movePiece(p, offset);
      FinishedJigsaw.push_back(p);
    }
  }
  return held;
}

void PuzzleContent::AddFinishJigsaws(int curId, int targetId) {
  auto addPair = [&] {
    FinishedJigsaws.push_back({curId, targetId});
    setPiecePosition(curId, GetAdsorptionPos(curId, targetId));
  };
  if (FinishedJigsaws.empty()) {
    addPair();
    return;
  }
  bool extended = false;
  for (int g = static_cast<int>(FinishedJigsaws.size()) - 1; g >= 0; --g) {
    std::vector<int>& group = FinishedJigsaws[g];
    const bool hasCur = contains(group, curId), hasTarget = contains(group, targetId);
    // The piece new to the group is the one that moves, so the pieces already joined stay where
    // they are.
    if (hasCur && !hasTarget) {
      movePiece(targetId, GetAdsorptionMovePosNoAdd(curId, targetId));
      group.push_back(targetId);
      extended = true;
    } else if (hasTarget && !hasCur) {
      setPiecePosition(curId, GetAdsorptionPos(curId, targetId));
      group.push_back(curId);
      extended = true;
    }
  }
  if (!extended) addPair();
}

void PuzzleContent::GetAddFinishJigsaw(int curId, int targetId) {
  if (!valid(curId) || !valid(targetId)) return;
  // The first pair to snap founds the main group, whichever pieces they are.
  if (FinishedJigsaw.empty()) {
    FinishedJigsaw = {curId, targetId};
    setPiecePosition(curId, GetAdsorptionPos(curId, targetId));
  } else if (inMain(curId) && !inMain(targetId)) {
    // The main group stays put and the target comes to it, bringing its side group along. Only a
    // target that no side group held still has to be added here.
    if (!AddFinishJigsaw(targetId, GetAdsorptionMovePosNoAdd(curId, targetId)))
      FinishedJigsaw.push_back(targetId);
    // Aligns a lone target. If its group was just moved, the recomputed misalignment is already
    // about zero and this changes next to nothing.
    movePiece(targetId, GetAdsorptionMovePosNoAdd(curId, targetId));
  } else if (inMain(targetId) && !inMain(curId)) {
    // The mirror case moves the current piece's side, so the offset is negated.
    if (!AddFinishJigsaw(curId, -GetAdsorptionMovePosNoAdd(curId, targetId)))
      FinishedJigsaw.push_back(curId);
    setPiecePosition(curId, GetAdsorptionPos(curId, targetId));
  } else {
    AddFinishJigsaws(curId, targetId);
  }
  if (static_cast<int>(FinishedJigsaw.size()) == static_cast<int>(imgJigsawsTarget.size()) &&
      !isPassed)
    startWin();
}

// ---------------------------------------------------------------- the win

void PuzzleContent::startWin() {
  if (scene()) scene()->setMultiTouchEnabled(true);
  // Set at once, before the delay, so that a further join cannot start the win again.
  isPassed = true;
  for (ItemDrags* d : imgJigsaws)
    if (d->imgSelf) d->imgSelf->raycastTarget = false;
  // The steps are chained through completion callbacks: 0.5 s wait, 0.5 s flight and 0.5 s fade,
  // about 1.5 s in all.
  TweenExt::DoDelay(object(), 0.5f)->onComplete([this] {
    for (int i = 0; i < pieceCount(); ++i) {
      engine::SceneObject* p = piece(i);
      engine::UIImage* img = imgJigsaws[i]->imgSelf;
      engine::SceneObject* slot = imgJigsawsTarget[i]->object();
      // The pointers are captured by value because the callback runs long after this loop pass has
      // ended.
      engine::moveWorld(p, slot->worldPosition(), 0.5f)->onComplete([p, img, slot] {
        // The slot shows before the piece fades, so the picture has no gap in between.
        slot->setActive(true);
        if (img)
          engine::fade(img, 0.0f, 0.5f)->onComplete([p] { p->setActive(false); });
        else
          p->setActive(false);
      });
    }
  });
}

#pragma once
// Small scenes for the mini-game tests: a screen with one root canvas and an event
// system, pointer helpers in canvas units, and a jigsaw board of any size built in code.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/graphic.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/input.h"
#include "minigames/CanvasSpace.h"
#include "minigames/ItemDrags.h"
#include "minigames/PuzzleContent.h"

namespace mgtest {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

// A w x h screen whose canvas has the 1080 x 1920 reference size (fitting the width), so
// one canvas unit is w / 1080 pixels.
class CanvasScene {
 public:
  explicit CanvasScene(int w = 1080, int h = 1920) {
    engine::setLogEcho(false);
    scene.setScreenSize(w, h);
    es = scene.createObject("EventSystem")->addComponent<engine::EventSystem>();
    canvas = scene.createUIObject("UICanvas");
    canvas->addComponent<engine::Canvas>();
    canvas->addComponent<engine::CanvasScaler>();
    canvas->getComponent<engine::Canvas>()->layoutForScreen();
  }

  // A UI box centred at a canvas-space position.
  SceneObject* box(const std::string& name, SceneObject* parent, Vec2 at, Vec2 size = {100, 100}) {
    SceneObject* o = scene.createUIObject(name, parent);
    o->setSizeDelta(size);
    o->addComponent<engine::UIImage>();
    minigames::setCanvasPosition(o, {at.x, at.y, 0});
    return o;
  }

  // Canvas units to screen pixels and back.
  Vec2 screenOf(Vec3 canvasPoint) const {
    return minigames::canvasToWorld(canvas, canvasPoint).xy();
  }
  Vec2 screenOf(const SceneObject* o) const { return o->worldPosition().xy(); }

  void frame() { scene.step(1.0f / 60); }
  void seconds(float s) {
    const double end = scene.time() + s - 1e-6;
    while (scene.time() < end) frame();
  }
  // A press at `from`, moves in `steps` frames to `to`, a release there (screen pixels).
  void drag(Vec2 from, Vec2 to, int steps = 4) {
    es->pointerDown(from);
    frame();
    for (int i = 1; i <= steps; ++i) {
      es->pointerMove(Vec2::lerp(from, to, static_cast<float>(i) / steps));
      frame();
    }
    es->pointerUp(to);
    frame();
  }

  engine::Scene scene;
  engine::EventSystem* es = nullptr;
  SceneObject* canvas = nullptr;
};

// A jigsaw of rows x cols pieces of 100 x 100 units, slot (r, c) at canvas
// (100 c - 100, 100 - 100 r), under "Puzzle" with "trsGrid" and "trsJigsawArea". The
// slots start hidden. Started (scattered) by the first frame.
class Jigsaw : public CanvasScene {
 public:
  explicit Jigsaw(int rows = 3, int cols = 3) : rows(rows), cols(cols) {
    scene.beginBatch();
    puzzleObject = scene.createUIObject("Puzzle", canvas);
    puzzle = puzzleObject->addComponent<PuzzleContent>();
    puzzle->Column = cols;
    SceneObject* grid = scene.createUIObject("trsGrid", puzzleObject);
    SceneObject* area = scene.createUIObject("trsJigsawArea", puzzleObject);
    for (int i = 0; i < rows * cols; ++i) {
      SceneObject* slot = box("slot" + std::to_string(i), grid, slotAt(i));
      slot->setActive(false);
      box("piece" + std::to_string(i), area, slotAt(i))->addComponent<ItemDrags>();
    }
    scene.endBatch();
    frame();
  }

  Vec2 slotAt(int i) const { return {100.0f * (i % cols) - 100, 100.0f - 100.0f * (i / cols)}; }
  SceneObject* piece(int i) const { return puzzle->imgJigsaws[i]->object(); }
  SceneObject* slot(int i) const { return puzzle->imgJigsawsTarget[i]->object(); }
  Vec3 at(int i) const { return puzzle->piecePosition(i); }
  void place(int i, Vec2 p) { minigames::setCanvasPosition(piece(i), {p.x, p.y, 90}); }
  // Puts every piece where no two neighbours fit: piece i at (-400 + 97 i, -700 + 151 i).
  void park() {
    for (int i = 0; i < rows * cols; ++i) place(i, {-400.0f + 97 * i, -700.0f + 151 * i});
  }
  // Puts piece i where it is aligned to piece `to`, off by `off`.
  void alignTo(int i, int to, Vec2 off = {0, 0}) {
    const Vec2 d = slotAt(i) - slotAt(to);
    const Vec3 p = at(to);
    place(i, {p.x + d.x + off.x, p.y + d.y + off.y});
  }
  // Whether piece i is aligned to piece `to` within a thousandth of a unit.
  bool aligned(int i, int to) const {
    const Vec2 d = slotAt(i) - slotAt(to);
    const Vec3 p = at(i), q = at(to);
    return std::fabs(p.x - q.x - d.x) < 1e-3f && std::fabs(p.y - q.y - d.y) < 1e-3f;
  }
  void drop(int id = 0) { puzzle->OnEndDrag(id, at(id)); }

  int rows, cols;
  SceneObject* puzzleObject = nullptr;
  PuzzleContent* puzzle = nullptr;
};

}  // namespace mgtest

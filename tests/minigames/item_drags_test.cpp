/*
 * Drags, presses and releases a picture that carries ItemDrags and checks where it ends up and
 * which callbacks run. Tests give pointer positions in canvas units; DragScene turns them into
 * pixels on a half-size screen, so a mix-up of the two units shows as a factor of two. Positions
 * are read back in canvas units through itemAt. Tests about callbacks register them first, then
 * drag, and compare the recorded strings in order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "minigame_fixture.h"

namespace {

using engine::PointerEvent;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

// Compares within a tolerance on each axis, because positions go through screen pixels and parent
// transforms and may pick up rounding errors.
void expectAt(Vec3 got, Vec3 want) {
  EXPECT_NEAR(got.x, want.x, 1e-3f);
  EXPECT_NEAR(got.y, want.y, 1e-3f);
  EXPECT_NEAR(got.z, want.z, 1e-3f);
}

// A 540 x 960 screen (one canvas unit is half a pixel) with a picture "Item" under a
// parent at canvas (100, 0), the item at (0, 0) inside it: canvas (100, 0).
struct DragScene : mgtest::CanvasScene {
  SceneObject* item;
  ItemDrags* drags;
  std::vector<std::string> calls;
  DragScene() : CanvasScene(540, 960) {
    scene.beginBatch();
    SceneObject* parent = scene.createUIObject("Parent", canvas);
    minigames::setCanvasPosition(parent, {100, 0, 0});
    item = box("Item", parent, {100, 0});
    drags = item->addComponent<ItemDrags>();
    scene.endBatch();
    frame();
  }
  Vec2 screen(Vec2 canvasPoint) const { return screenOf(Vec3{canvasPoint.x, canvasPoint.y, 0}); }
  Vec3 itemAt() const { return minigames::canvasPosition(item); }
  void journalAll() {
    // The cast cuts toward zero, so a coordinate a hair under 140 would be written as 139 and fail
    // the exact string comparison.
    auto pos = [](Vec3 p) {
      return "(" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + ")";
    };
    drags->SetData(
        7, [this](int id) { calls.push_back("Begin " + std::to_string(id)); },
        [this, pos](int id, Vec3 p) { calls.push_back("endDrag " + std::to_string(id) + pos(p)); },
        200);
    drags->SetPointerDown(7, [this, pos](int, Vec3 p) { calls.push_back("pointerDown" + pos(p)); });
    drags->SetPointerDown([this](const PointerEvent&) { calls.push_back("DownEvent"); });
    drags->SetPointerDown(7, [this](int, const PointerEvent&) { calls.push_back("DownEventId"); });
    drags->SetPointerUp(7, [this, pos](int, Vec3 p) { calls.push_back("pointerUp" + pos(p)); });
    drags->SetPointerUp([this](const PointerEvent&) { calls.push_back("UpEvent"); });
    drags->SetPointerUp(7, [this](int, const PointerEvent&) { calls.push_back("UpEventId"); });
    drags->SetClick([this, pos](Vec3 p) { calls.push_back("click" + pos(p)); });
    drags->SetPress([this](bool on) { calls.push_back(on ? "Press" : "Release"); });
    drags->SetPress(7, [this](int, bool on) { calls.push_back(on ? "PressId" : "ReleaseId"); });
    // Has to stay the last call here, since a later SetClick or SetPress would switch moving off
    // again.
    drags->SetMove();  // SetClick and SetPress switched moving off
  }
};

TEST(ItemDrags, ADragHoldsThePicture200UnitsAboveTheFinger) {
  DragScene s;
  // The finger ends at y -300 and the picture at -300 + 200 = -100, while x follows the finger
  // without an offset. No test setup sets the 200 here; it is what the component starts with.
  s.drag(s.screen({100, 0}), s.screen({-60, -300}));
  expectAt(s.itemAt(), {-60, -100, 0});
  // The picture's world position is in pixels: 200 units are 100 of them here.
  EXPECT_NEAR(s.item->worldPosition().y - s.screen({0, -300}).y, 100, 1e-3f);
}

TEST(ItemDrags, TheClampLimitsTheHeldPicture) {
  struct Case {
    Vec2 finger;
    Vec3 expect;  // the clamp is x from -100 up to initPos.x (0), y from initPos.y (0) up to 300
  };
  const std::vector<Case> cases = {
      {{-50, -100}, {-50, 100, 0}},  // inside
      {{-400, 0}, {-100, 200, 0}},   // x below the clamp
      {{80, 0}, {0, 200, 0}},        // x above initPos.x
      {{-50, -400}, {-50, 0, 0}},    // y below initPos.y
      {{-50, 500}, {-50, 300, 0}},   // y above the clamp
  };
  // The 200 units are added before the clamp is applied. With the finger at (-50, 500) the picture
  // would be at y 700 and is cut to 300; with the finger at y -400 it would be at -200 and is
  // raised to 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.finger.x << ", " << c.finger.y);
    DragScene s;
    s.drags->SetClamp({-100, 300, 0});
    // initPos is the position in the parent, (0, 0); with the parent at the canvas
    // centre it is also the canvas position.
    minigames::setCanvasPosition(s.item->parent(), {0, 0, 0});
    // The parent must be moved first, because it carries the item along. The other way round, the
    // item would be at -100 inside the parent and end at canvas x -100 instead of 0.
    minigames::setCanvasPosition(s.item, {0, 0, 0});
    s.drag(s.screen({0, 0}), s.screen(c.finger));
    const Vec3 at = s.itemAt();
    EXPECT_NEAR(at.x, c.expect.x, 1e-3f);
    EXPECT_NEAR(at.y, c.expect.y, 1e-3f);
  }
}

TEST(ItemDrags, NoMoveKeepsThePictureAndRunsTheCallbacks) {
  DragScene s;
  std::vector<std::string> calls;
  s.drags->SetNoMove();
  s.drags->SetDragNoMove(3, [&](int id, Vec3 p) {
    calls.push_back("move " + std::to_string(id) + " " + std::to_string(int(p.x)));
  });
  s.drags->SetDrag([&](const PointerEvent&) { calls.push_back("event"); });
  s.drags->SetDrag(3, [&](int, const PointerEvent&) { calls.push_back("eventId"); });
  // Two steps over 200 units put the finger at x 200 and then 300, which gives two rounds of the
  // three callbacks. The positions reported are the finger's, as the picture stays at 100.
  s.drag(s.screen({100, 0}), s.screen({300, 0}), 2);
  expectAt(s.itemAt(), {100, 0, 0});
  EXPECT_EQ(calls, (std::vector<std::string>{"move 3 200", "event", "eventId", "move 3 300",
                                             "event", "eventId"}));
}

TEST(ItemDrags, CallbacksOfAPressADragAndARelease) {
  DragScene s;
  s.journalAll();
  s.drag(s.screen({100, 0}), s.screen({140, 0}), 2);
  // Two steps take the finger to 120 and then 140. The pointerDown callback runs twice, at the
  // press and again when the drag begins at 120. Up and down callbacks get the finger's position,
  // but endDrag gets the picture's: (140, 0 + 200). No click is recorded, as the release is 40
  // units from the press.
  EXPECT_EQ(s.calls, (std::vector<std::string>{"Press", "PressId", "DownEvent", "DownEventId",
                                               "pointerDown(100,0)", "Begin 7",
                                               "pointerDown(120,0)",  // drag begin
                                               "Release", "ReleaseId", "pointerUp(140,0)",
                                               "UpEvent", "UpEventId", "endDrag 7(140,200)"}));
}

TEST(ItemDrags, AReleaseWhereThePressWasClicks) {
  struct Case {
    Vec2 release;  // canvas units
    bool clicks;
  };
  // One canvas unit is half a pixel on this screen, and even that much movement on either axis
  // rules out a click.
  const std::vector<Case> cases = {{{100, 0}, true}, {{101, 0}, false}, {{100, -1}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.release.x << ", " << c.release.y);
    DragScene s;
    s.journalAll();
    s.es->pointerDown(s.screen({100, 0}));
    s.es->pointerUp(s.screen(c.release));
    s.frame();
    const bool clicked = std::find(s.calls.begin(), s.calls.end(), "click(100,0)") != s.calls.end();
    EXPECT_EQ(clicked, c.clicks);
    expectAt(s.itemAt(), {100, 0, 0});  // no drag, no move
  }
}

TEST(ItemDrags, InitPosPutsThePictureBack) {
  DragScene s;
  s.drag(s.screen({100, 0}), s.screen({0, 0}));
  ASSERT_NE(s.itemAt(), (Vec3{100, 0, 0}));
  // The position restored is the one inside the parent, (0, 0), which is canvas (100, 0) again as
  // the parent has not moved.
  s.drags->InitPos();
  expectAt(s.itemAt(), {100, 0, 0});
}

}  // namespace

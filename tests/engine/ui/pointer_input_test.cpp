// Where pointer events say the pointer is, and the polled pointer state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/input.h"
#include "widgets_fixture.h"

namespace engine {
namespace {

using uitest::DragRecorder;
using uitest::Recorder;
using uitest::UIScene;

// A canvas moved off the z = 0 plane with a pressable box "Raised" standing 90 in
// front of it and a drag target "Pad" under the whole screen.
struct DepthScene : UIScene {
  std::vector<std::string> log;
  SceneObject *canvasObject, *raised, *pad;
  Recorder* raisedEvents;
  DragRecorder* padEvents;
  DepthScene() {
    canvasObject = canvas("UICanvas");
    canvasObject->setLocalPosition({540, 960, 25});
    pad = box("Pad", canvasObject, {540, 960}, {1080, 1920});
    padEvents = pad->addComponent<DragRecorder>();
    raised = box("Raised", canvasObject, {200, 200}, {100, 100});
    raised->setLocalPosition({raised->localPosition().x, raised->localPosition().y, 90});
    raisedEvents = raised->addComponent<Recorder>();
  }
};

TEST(PointerWorldPosition, IsOnThePlaneOfTheCurrentHitElseOnTheCanvas) {
  DepthScene s;
  s.tap({210, 190});
  ASSERT_EQ(s.raisedEvents->events.size(), 3u);  // down, up, click
  for (const PointerEvent& e : s.raisedEvents->events)
    EXPECT_EQ(e.worldPosition, (Vec3{210, 190, 25 + 90}));

  // A drag from the pad over the raised box and off every graphic.
  s.es->pointerDown({600, 600});
  s.es->pointerMove({205, 205});  // over "Raised": its plane
  s.frame();
  s.pad->setSizeDelta({10, 10});  // the pad shrinks away: nothing under the pointer
  s.es->pointerMove({900, 1500});
  s.es->pointerUp({900, 1500});
  s.frame();
  const auto& ev = s.padEvents->events;
  ASSERT_EQ(ev.size(), 4u);  // begin, drag, drag, end
  EXPECT_EQ(ev[1].hit, s.raised);
  EXPECT_EQ(ev[1].worldPosition, (Vec3{205, 205, 115}));
  EXPECT_EQ(ev[2].hit, nullptr);
  // Not the zero vector: the pointer projected on the press target's canvas plane.
  EXPECT_EQ(ev[2].worldPosition, (Vec3{900, 1500, 25}));
  EXPECT_EQ(ev[3].worldPosition, (Vec3{900, 1500, 25}));
}

TEST(PointerInputState, IsFixedOncePerFrameFromTheEventSystemsFeed) {
  UIScene s;
  PointerInput& in = PointerInput::of(s.scene);
  struct Step {
    const char* feed;  // "down", "move", "up", "down+up" or "" (nothing)
    Vec2 at;
    bool wentDown, held, wentUp;
  };
  const std::vector<Step> steps = {
      {"", {0, 0}, false, false, false},        {"down", {10, 20}, true, true, false},
      {"", {0, 0}, false, true, false},         {"move", {30, 40}, false, true, false},
      {"up", {35, 45}, false, false, true},     {"", {0, 0}, false, false, false},
      {"down+up", {50, 60}, true, false, true},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& st = steps[i];
    SCOPED_TRACE(i);
    const std::string f = st.feed;
    if (f == "down" || f == "down+up") s.es->pointerDown(st.at);
    if (f == "move") s.es->pointerMove(st.at);
    if (f == "up") s.es->pointerUp(st.at);
    if (f == "down+up") s.es->pointerUp(st.at);
    EXPECT_EQ(in.wentDown(), i > 0 && steps[i - 1].wentDown);  // unchanged until the frame
    s.frame();
    EXPECT_EQ(in.wentDown(), st.wentDown);
    EXPECT_EQ(in.held(), st.held);
    EXPECT_EQ(in.wentUp(), st.wentUp);
    if (!f.empty()) {
      EXPECT_EQ(in.screenPosition(), st.at);
    }
  }
  // Other pointers do not count; an event system that takes no input still feeds it.
  s.es->pointerDown({1, 1}, 1);
  s.frame();
  EXPECT_FALSE(in.wentDown());
  s.es->object()->setActive(false);
  s.es->pointerDown({2, 2});
  s.frame();
  EXPECT_TRUE(in.wentDown());
}

}  // namespace
}  // namespace engine

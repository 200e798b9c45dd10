#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/bridge/overlay.h"
#include "engine/render/scene_renderer.h"
#include "engine/ui/widgets.h"
#include "widgets_fixture.h"

namespace engine {
namespace {

using uitest::DragRecorder;
using uitest::Recorder;
using uitest::UIScene;

// Two overlapping buttons A (left) and B (right, later sibling) on the UICanvas, a
// button C on a ChoseCanvas created after the UICanvas (so root order alone would put
// it on top) but with a lower sorting order, covering both, and a plain image "Label"
// inside A without a handler.
struct RoutingWorld : UIScene {
  std::vector<std::string> clicks;
  SceneObject *ui, *chose, *a, *b, *c, *label;
  RoutingWorld() {
    ui = canvas("UICanvas");
    ui->getComponent<Canvas>()->sortingOrder = 2;
    chose = canvas("ChoseCanvas");
    chose->getComponent<Canvas>()->sortingOrder = 1;
    c = button("C", chose, {500, 500}, {800, 800});
    a = button("A", ui, {400, 500}, {200, 200});
    b = button("B", ui, {560, 500}, {200, 200});
    label = box("Label", a, {0, 0}, {50, 50});  // A's lower-left corner area
    label->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    label->setAnchoredPosition({-60, 0});
  }
  SceneObject* button(const std::string& name, SceneObject* parent, Vec2 at, Vec2 size) {
    SceneObject* o = box(name, parent, at, size);
    o->addComponent<Button>()->onClick.addListener([this, name] { clicks.push_back(name); });
    return o;
  }
};

TEST(InputRouting, TapGoesToTheTopmostTarget) {
  struct Case {
    const char* what;
    std::function<void(RoutingWorld&)> setup;
    Vec2 point;
    std::vector<std::string> clicks;
  };
  const std::vector<Case> cases = {
      {"overlap: the later sibling is on top", nullptr, {500, 500}, {"B"}},
      {"only A under the point", nullptr, {305, 500}, {"A"}},
      {"UICanvas above ChoseCanvas", nullptr, {400, 500}, {"A"}},
      {"outside the UI canvas's buttons: ChoseCanvas", nullptr, {200, 200}, {"C"}},
      {"nothing under the point", nullptr, {1000, 1800}, {}},
      {"a child image without a handler routes to its parent", nullptr, {340, 500}, {"A"}},
      {"an inactive object is not hit",
       [](RoutingWorld& w) { w.b->setActive(false); },
       {500, 500},
       {"A"}},
      {"raycastTarget false is not hit",
       [](RoutingWorld& w) { w.b->getComponent<UIImage>()->raycastTarget = false; },
       {500, 500},
       {"A"}},
      {"a disabled image is not hit",
       [](RoutingWorld& w) { w.b->getComponent<UIImage>()->setEnabled(false); },
       {500, 500},
       {"A"}},
      {"a canvas group that does not block raycasts lets input through",
       [](RoutingWorld& w) { w.b->addComponent<CanvasGroup>()->blocksRaycasts = false; },
       {500, 500},
       {"A"}},
      {"a blocking canvas group still takes input",
       [](RoutingWorld& w) { w.b->addComponent<CanvasGroup>(); },
       {500, 500},
       {"B"}},
      {"a whole canvas that does not block falls through to the canvas below",
       [](RoutingWorld& w) { w.ui->addComponent<CanvasGroup>()->blocksRaycasts = false; },
       {400, 500},
       {"C"}},
      {"an inactive canvas is skipped",
       [](RoutingWorld& w) { w.ui->setActive(false); },
       {400, 500},
       {"C"}},
      {"a non-interactable button on top swallows the click",
       [](RoutingWorld& w) { w.b->getComponent<Button>()->interactable = false; },
       {500, 500},
       {}},
      {"a rect mask clips hits outside it",
       [](RoutingWorld& w) {
         // B is masked by a parent that covers only its right half.
         SceneObject* m = w.box("Mask", w.ui, {620, 500}, {80, 200}, false);
         m->addComponent<RectMask>();
         w.b->setParent(m, true);
       },
       {500, 500},
       {"A"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RoutingWorld w;
    if (c.setup) c.setup(w);
    w.tap(c.point);
    EXPECT_EQ(w.clicks, c.clicks);
  }
}

TEST(InputRouting, AnOverlayThatTakesThePointerCoversTheGame) {
  struct Case {
    const char* what;
    bridge::Overlay overlay;
    std::vector<std::string> clicks;
  };
  const auto full = bridge::OverlayRect::fractions(0, 0, 1, 1);
  const std::vector<Case> cases = {
      {"a full-window card takes the tap", {"card", full, {}, "AD", true, true}, {}},
      {"a hidden card takes nothing", {"card", full, {}, "AD", false, true}, {"A"}},
      {"an overlay that does not take the pointer lets it through",
       {"banner", full, {}, "AD", true, false},
       {"A"}},
      // A card over the top 100 rows only (y down); the tap at y = 500 from the bottom.
      {"a card elsewhere leaves the point free",
       {"card", bridge::OverlayRect::pixels(0, 0, 1080, 100), {}, "AD", true, true},
       {"A"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    bridge::clearOverlays();
    RoutingWorld w;
    bridge::setOverlay(c.overlay);
    w.tap({305, 500});
    EXPECT_EQ(w.clicks, c.clicks);
  }
  // A press begun before the card appeared ends without a click.
  bridge::clearOverlays();
  RoutingWorld w;
  w.es->pointerDown({305, 500});
  w.frame();
  bridge::setOverlay({"card", full, {}, "AD", true, true});
  w.es->pointerUp({305, 500});
  w.frame();
  EXPECT_FALSE(w.es->isPointerDown());
  bridge::clearOverlays();
  w.es->pointerDown({305, 500});
  w.es->pointerUp({305, 500});
  w.frame();
  EXPECT_EQ(w.clicks, std::vector<std::string>{"A"});
}

TEST(InputRouting, RaycastOrderIsTopmostFirst) {
  RoutingWorld w;
  auto hits = w.es->raycastAll({500, 500});
  std::vector<std::string> names;
  for (auto* g : hits) names.push_back(g->object()->name());
  EXPECT_EQ(names, (std::vector<std::string>{"B", "A", "C"}));
}

TEST(InputRouting, ClickNeedsReleaseOverTheSameTarget) {
  RoutingWorld w;
  w.es->pointerDown({305, 500});
  w.es->pointerUp({620, 500});  // released over B
  w.frame();
  EXPECT_TRUE(w.clicks.empty());
  // Released over a handler-less child of the pressed button: still the same target.
  w.es->pointerDown({305, 500});
  w.es->pointerUp({340, 500});
  w.frame();
  EXPECT_EQ(w.clicks, (std::vector<std::string>{"A"}));
}

// A panel with a drag recorder holding a button: the drag goes to the panel, the
// button gets down and up but no click.
struct DragWorld : UIScene {
  std::vector<std::string> log;
  SceneObject *ui, *panel, *btn;
  DragRecorder* drag;
  Recorder* rec;
  DragWorld() {
    ui = canvas("UICanvas");
    panel = box("Panel", ui, {300, 300}, {400, 400});
    drag = panel->addComponent<DragRecorder>();
    drag->out = &log;
    btn = box("Btn", panel, {0, 0}, {100, 100});
    btn->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rec = btn->addComponent<Recorder>();
    rec->out = &log;
  }
};

TEST(InputDrag, SequenceDeltasAndWorldPositions) {
  DragWorld w;
  w.ui->setLocalPosition({540, 960, -50});  // the canvas plane at z -50
  w.es->pointerDown({300, 300});
  w.es->pointerMove({304, 300});  // below the threshold
  w.frame();
  EXPECT_EQ(w.log, (std::vector<std::string>{"Btn:down"}));
  EXPECT_FALSE(w.es->isDragging());

  w.es->pointerMove({320, 300});  // past it
  w.es->pointerMove({330, 290});
  w.frame();
  ASSERT_EQ(w.log,
            (std::vector<std::string>{"Btn:down", "Panel:begin", "Panel:drag", "Panel:drag"}));
  EXPECT_TRUE(w.es->isDragging());
  const auto& ev = w.drag->events;
  EXPECT_EQ(ev[0].pressPosition, Vec2(300, 300));
  EXPECT_EQ(ev[1].delta, Vec2(20, 0));  // the first drag counts from the press
  EXPECT_EQ(ev[2].delta, Vec2(10, -10));
  EXPECT_EQ(ev[2].position, Vec2(330, 290));
  EXPECT_EQ(ev[2].worldPosition, Vec3(330, 290, -50));
  EXPECT_EQ(ev[2].dragged, w.panel);
  EXPECT_EQ(ev[2].pressed, w.btn);
  EXPECT_EQ(ev[2].hit, w.btn);

  // Over nothing: the world position stays on the canvas plane.
  w.es->pointerMove({700, 900});
  w.es->pointerUp({700, 900});
  w.frame();
  EXPECT_EQ(w.log, (std::vector<std::string>{"Btn:down", "Panel:begin", "Panel:drag", "Panel:drag",
                                             "Panel:drag", "Btn:up", "Panel:end"}));
  ASSERT_EQ(ev.size(), 5u);
  EXPECT_EQ(ev[3].hit, nullptr);
  EXPECT_EQ(ev[3].worldPosition, Vec3(700, 900, -50));
  EXPECT_EQ(ev[4].worldPosition, Vec3(700, 900, -50));
  EXPECT_FALSE(w.es->isPointerDown());
}

TEST(InputDrag, MovingWithoutADragHandlerStillClicks) {
  DragWorld w;
  w.panel->getComponent<DragRecorder>()->setEnabled(false);
  w.es->pointerDown({300, 300});
  w.es->pointerMove({330, 300});
  w.es->pointerUp({330, 300});
  w.frame();
  EXPECT_EQ(w.log, (std::vector<std::string>{"Btn:down", "Btn:up", "Btn:click"}));
}

TEST(InputEventSystem, InactiveTakesNoInput) {
  DragWorld w;
  // Deactivated before the queued events are processed: they are dropped.
  w.es->pointerDown({300, 300});
  w.es->pointerUp({300, 300});
  w.es->object()->setActive(false);
  w.frame();
  EXPECT_TRUE(w.log.empty());
  // Inactive: new events are not taken.
  w.es->pointerDown({300, 300});
  w.es->pointerUp({300, 300});
  EXPECT_EQ(w.es->queuedEvents(), 0u);
  w.frame();
  EXPECT_TRUE(w.log.empty());
  // Active again.
  w.es->object()->setActive(true);
  w.tap({300, 300});
  EXPECT_EQ(w.log, (std::vector<std::string>{"Btn:down", "Btn:up", "Btn:click"}));
}

TEST(InputEventSystem, DeactivatingEndsADragInProgress) {
  DragWorld w;
  w.es->pointerDown({300, 300});
  w.es->pointerMove({300, 340});
  w.frame();
  ASSERT_TRUE(w.es->isDragging());
  w.es->setEnabled(false);
  EXPECT_EQ(w.log, (std::vector<std::string>{"Btn:down", "Panel:begin", "Panel:drag", "Btn:up",
                                             "Panel:end"}));
  w.es->setEnabled(true);
  w.es->pointerMove({300, 380});
  w.es->pointerUp({300, 380});
  w.frame();
  EXPECT_EQ(w.log.size(), 5u);  // the old press is gone: no drag, no click
}

TEST(InputEventSystem, MultiTouchSwitch) {
  for (bool multi : {false, true}) {
    SCOPED_TRACE(multi ? "multi-touch on" : "multi-touch off");
    RoutingWorld w;
    w.scene.setMultiTouchEnabled(multi);
    w.es->pointerDown({320, 500}, 0);  // A
    w.es->pointerDown({620, 500}, 1);  // B, a second finger
    w.es->pointerUp({620, 500}, 1);
    w.es->pointerUp({320, 500}, 0);
    w.frame();
    const std::vector<std::string> expected =
        multi ? std::vector<std::string>{"B", "A"} : std::vector<std::string>{"A"};
    EXPECT_EQ(w.clicks, expected);
    // Once the first finger is up, another pointer counts again.
    w.clicks.clear();
    w.tap({620, 500}, 1);
    EXPECT_EQ(w.clicks, (std::vector<std::string>{"B"}));
  }
}

TEST(InputEventSystem, FoundByObjectName) {
  UIScene w;
  EXPECT_EQ(EventSystem::of(&w.scene), w.es);
  Scene empty;
  EXPECT_EQ(EventSystem::of(&empty), nullptr);
}

TEST(InputEventSystem, AHandlerThatDestroysThePressedObjectIsSafe) {
  RoutingWorld w;
  w.a->getComponent<Button>()->onClick.addListener([&] { w.scene.destroyImmediate(w.a); });
  w.es->pointerDown({320, 500});
  w.es->pointerUp({320, 500});
  w.es->pointerDown({320, 500});  // now over C (A is gone)
  w.es->pointerUp({320, 500});
  w.frame();
  EXPECT_EQ(w.clicks, (std::vector<std::string>{"A", "C"}));
}

}  // namespace
}  // namespace engine

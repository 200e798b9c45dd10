/*
 * Runs the tween shortcuts on a real scene and checks the property values they leave behind. A
 * shortcut only creates a tween; the value moves when the scene is stepped, so a test creates,
 * calls frames() and then checks. The fixture supplies one UI object carrying a graphic and a
 * canvas group, which the cases share. Bad input is recognised by its log message, so the recent
 * log is cleared before such a check.
 */
#include "engine/tween/shortcuts.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/graphic.h"
#include "engine/ui/scroll.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Plain : public Graphic {
 public:
  void draw(RenderTarget&) const override {}
};

// Stands in for a scroll view: only its normalised position matters here.
class FakeScroll : public Component {
 public:
  Vec2 normalized{0, 1};
};

class ShortcutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setLogEcho(false);
    clearRecentLog();
    obj = scene.createUIObject("BG");
    graphic = obj->addComponent<Plain>();
    group = obj->addComponent<CanvasGroup>();
  }
  void TearDown() override { setLogEcho(true); }
  // Tween time is the sum of the steps: 12 frames at the default make 0.2 s, and frames(5, 0.1f)
  // makes half a second.
  void frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) scene.step(dt);
  }

  Scene scene;
  SceneObject* obj = nullptr;
  Plain* graphic = nullptr;
  CanvasGroup* group = nullptr;
};

// Allows a tolerance for values that pass through rotations, world conversion or curve sampling,
// where exact equality would be too strict.
void expectNear(Vec3 a, Vec3 b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// Every shortcut writes its property and ends exactly at its end value.
TEST_F(ShortcutTest, EachShortcutEndsAtItsEndValue) {
  auto parent = scene.createObject("Parent");
  // The offset separates world from local space: a world x of 150 under a parent at 100 has to end
  // as local x 50.
  parent->setLocalPosition({100, 0, 0});
  auto child = scene.createObject("Child", parent);
  struct Case {
    const char* name;
    std::function<TweenPtr()> make;
    std::function<void()> check;
  };
  // The cases run in this order on the same objects and build on each other: moveAnchoredX expects
  // the y of -40 left by moveAnchored, and moveAnchoredY expects the x of 7 left by moveAnchoredX.
  const std::vector<Case> cases = {
      {"moveAnchored",
       [&] {
         return moveAnchored(obj, {30, -40}, 0.2f);
       },
       [&] {
         EXPECT_EQ(obj->anchoredPosition(), (Vec2{30, -40}));
       }},
      {"moveAnchoredX", [&] { return moveAnchoredX(obj, 7, 0.2f); },
       [&] {
         EXPECT_EQ(obj->anchoredPosition(), (Vec2{7, -40}));
       }},
      {"moveAnchoredY", [&] { return moveAnchoredY(obj, 9, 0.2f); },
       [&] {
         EXPECT_EQ(obj->anchoredPosition(), (Vec2{7, 9}));
       }},
      {"moveWorld",
       [&] {
         return moveWorld(child, {150, 5, 0}, 0.2f);
       },
       [&] {
         expectNear(child->localPosition(), {50, 5, 0});
       }},
      {"scaleTo",
       [&] {
         return scaleTo(obj, Vec3{2, 3, 1}, 0.2f);
       },
       [&] {
         EXPECT_EQ(obj->localScale(), (Vec3{2, 3, 1}));
       }},
      {"fade graphic", [&] { return fade(graphic, 0.25f, 0.2f); },
       [&] {
         EXPECT_FLOAT_EQ(graphic->color->a, 0.25f);
         EXPECT_FLOAT_EQ(graphic->color->r, 1);
       }},
      {"fade group", [&] { return fade(group, 0, 0.2f); },
       [&] { EXPECT_FLOAT_EQ(group->alpha, 0); }},
      {"colorTo",
       [&] {
         return colorTo(graphic, {0.5f, 0, 1, 1}, 0.2f);
       },
       [&] {
         EXPECT_EQ(graphic->color, (Color{0.5f, 0, 1, 1}));
       }},
      {"rotateTo", [&] { return rotateTo(child, Quat::euler(0, 0, 90), 0.2f); },
       [&] {
         expectNear(child->localEulerAngles(), {0, 0, 90});
       }},
      {"rotateEuler",
       [&] {
         return rotateEuler(child, {0, 0, 45}, 0.2f);
       },
       [&] {
         expectNear(child->localEulerAngles(), {0, 0, 45});
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int completions = 0;
    c.make()->onComplete([&] { ++completions; });
    // Twelve steps of 1/60 s add up to the 0.2 s used by each case, so rounding in the sum must
    // not leave a tween one frame short.
    frames(12);
    c.check();
    EXPECT_EQ(completions, 1);
  }
}

TEST_F(ShortcutTest, FadeChangesOnlyAlphaAlongTheWay) {
  graphic->color = {0.2f, 0.4f, 0.6f, 1};
  fade(graphic, 0, 1.0f)->setEase(Ease::Linear);
  frames(4, 0.1f);
  // 0.4 s of a linear one-second fade from 1 to 0 leaves 1 - 0.4 = 0.6.
  EXPECT_NEAR(graphic->color->a, 0.6f, 1e-4f);
  EXPECT_FLOAT_EQ(graphic->color->g, 0.4f);
}

TEST_F(ShortcutTest, EulerRotationTurnsShortestOrFull) {
  struct Case {
    RotateMode mode;
    float from, to;
    float halfway;  // z at half time, in [0, 360)
  };
  const Case cases[] = {
      {RotateMode::Shortest, 350, 10, 0},  // through 0, not back through 180
      {RotateMode::Full, 0, 360, 180},     // a whole turn
      {RotateMode::Full, 90, -270, 270},   // a whole turn the other way
      {RotateMode::Shortest, 0, 360, 0},   // no turn at all
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
    auto o = scene.createObject("R");
    o->setLocalEulerAngles({0, 0, c.from});
    rotateZ(o, c.to, 1.0f, c.mode)->setEase(Ease::Linear);
    frames(5, 0.1f);
    float z = o->localEulerAngles().z;
    // Compares angles around the circle, so that one just below 360 counts as close to 0. With z
    // at 359.995 and halfway at 0, the sum 899.995 wraps to 179.995, and subtracting 180 leaves
    // -0.005.
    EXPECT_NEAR(std::fmod(z - c.halfway + 540.0f, 360.0f) - 180.0f, 0, 0.01f);
  }
}

TEST_F(ShortcutTest, JumpHopsAndLands) {
  auto o = scene.createObject("J");
  o->setLocalPosition({0, 0, 0});
  // Two hops share the second, so each lasts 0.5 s and peaks in its middle: y is 50 at 0.25 s and
  // 0 at 0.5 s, while x runs evenly to 100.
  jump(o, {100, 0, 0}, 50, 2, 1.0f)->setEase(Ease::Linear);
  frames(25, 0.01f);  // a quarter: top of the first hop
  expectNear(o->localPosition(), {25, 50, 0});
  frames(25, 0.01f);  // half: landed between the hops
  expectNear(o->localPosition(), {50, 0, 0});
  frames(50, 0.01f);
  EXPECT_EQ(o->localPosition(), (Vec3{100, 0, 0}));
}

TEST_F(ShortcutTest, CatmullRomPassesThroughItsPointsByLength) {
  const std::vector<Vec3> pts = {{0, 0, 0}, {100, 100, 0}, {200, 0, 0}, {300, 50, 0}};
  expectNear(catmullRomPoint(pts, 0), pts.front());
  expectNear(catmullRomPoint(pts, 1), pts.back());
  for (std::size_t i = 1; i + 1 < pts.size(); ++i) {
    // Progress goes by length, so the value at which the curve meets an inner point is not known
    // beforehand. The search samples the curve, roughly 400 units long, about every 0.1 units and
    // keeps the nearest distance.
    float best = 1e9f;
    for (int s = 0; s <= 4000; ++s)
      best = std::min(best, Vec3::distance(catmullRomPoint(pts, s / 4000.0f), pts[i]));
    EXPECT_LT(best, 0.5f) << "point " << i;
  }
  // Even speed: on a straight, evenly spaced line progress is distance.
  const std::vector<Vec3> line = {{0, 0, 0}, {10, 0, 0}, {40, 0, 0}};
  // Half of the 40 units is x 20. Progress counted by points would give the middle point, x 10,
  // instead.
  expectNear(catmullRomPoint(line, 0.5f), {20, 0, 0}, 0.2f);
  // Degenerate curves stay put.
  expectNear(catmullRomPoint({{3, 4, 5}}, 0.5f), {3, 4, 5});
  expectNear(catmullRomPoint({}, 0.5f), {0, 0, 0});
}

TEST_F(ShortcutTest, PathStartsWhereTheObjectIsWhenItStarts) {
  auto o = scene.createObject("P");
  o->setLocalPosition({0, 0, 0});
  // The list leaves out the starting point; the object's own position supplies it once the delay
  // has run out.
  auto t = movePath(o, {{100, 100, 0}, {200, 0, 0}}, 0.5f);
  t->setDelay(0.2f).setEase(Ease::Linear);
  frames(1, 0.1f);
  o->setLocalPosition({-100, 0, 0});
  frames(2, 0.1f);  // starts now from (-100, 0, 0)
  // 0.3 s less the 0.2 s delay is a fifth of the path. From -100 that still leaves x negative,
  // whereas a path begun at the old origin would already be on the positive side.
  Vec3 first = o->localPosition();
  EXPECT_LT(first.x, 0);
  frames(5, 0.1f);
  EXPECT_EQ(o->localPosition(), (Vec3{200, 0, 0}));
}

TEST_F(ShortcutTest, ScrollTweenGoesThroughItsGetterAndSetter) {
  auto view = scene.createObject("ContentScroll")->addComponent<FakeScroll>();
  // The component serves as the tween's target, while the value itself is read and written through
  // the two functions.
  auto t = scrollTo(
      view, [view] { return view->normalized; }, [view](Vec2 p) { view->normalized = p; }, {0, 0},
      0.3f);
  frames(18);
  EXPECT_EQ(view->normalized, (Vec2{0, 0}));
  // The finished tween has already been removed, so there is nothing left to kill.
  EXPECT_EQ(killTweensOf(view), 0);
}

TEST_F(ShortcutTest, ScrollViewTweensToANormalisedPosition) {
  auto viewObj = scene.createUIObject("ContentScroll");
  viewObj->setSizeDelta({100, 100});
  auto content = scene.createUIObject("Content", viewObj);
  // The content is larger than the 100 by 100 view on both axes, leaving 300 units to scroll
  // across and 400 down. Without that room a normalised position would have no distance to map to.
  content->setSizeDelta({400, 500});
  auto view = viewObj->addComponent<ScrollRect>();
  view->content = content;
  view->movementType = ScrollRect::MovementType::Clamped;
  view->inertia = false;
  view->setNormalizedPosition({0, 1});
  frames(1);
  scrollVerticalTo(view, 0, 0.3f)->setEase(Ease::Linear);
  // Nine frames are 0.15 s, half of the 0.3 s, so the linear scroll from 1 to 0 stands at 0.5.
  frames(9);
  EXPECT_NEAR(view->verticalNormalizedPosition(), 0.5f, 1e-3f);
  frames(9);
  EXPECT_NEAR(view->verticalNormalizedPosition(), 0, 1e-4f);
  scrollTo(view, {1, 0.25f}, 0.3f);
  frames(18);
  EXPECT_NEAR(view->horizontalNormalizedPosition(), 1, 1e-4f);
  EXPECT_NEAR(view->verticalNormalizedPosition(), 0.25f, 1e-4f);
  scrollHorizontalTo(view, 0.5f, 1);
  // Just the horizontal tween is still running; the two before it have finished and are not
  // counted.
  EXPECT_EQ(killTweensOf(view), 1);
}

TEST_F(ShortcutTest, DestroyedComponentsTweensStop) {
  int completions = 0;
  fade(graphic, 0, 0.5f)->onComplete([&] { ++completions; });
  fade(group, 0, 0.5f)->onComplete([&] { ++completions; });
  frames(2);
  // The targets vanish in two ways: the graphic alone while its object lives on, then the group
  // together with its object. Neither may count as a completion.
  obj->destroyComponent(graphic);
  frames(1);
  scene.destroyImmediate(obj);  // takes the group with it
  frames(60);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(TweenManager::of(scene).activeCount(), 0);
}

TEST_F(ShortcutTest, BadInputLogsAndGivesADeadTween) {
  // Belonging to no object, it offers no scene in which a tween could run.
  Plain loose;  // on no object
  int completions = 0;
  struct Case {
    const char* name;
    std::function<TweenPtr()> make;
    const char* log;
  };
  const std::vector<Case> cases = {
      {"moveLocal",
       [] {
         return moveLocal(nullptr, {1, 1, 1}, 1);
       },
       "moveLocal without"},
      {"fade", [&] { return fade(&loose, 0, 1); }, "fade without"},
      {"delay", [] { return delay(static_cast<SceneObject*>(nullptr), 1); }, "delay without"},
      {"path", [&] { return movePath(obj, {}, 1); }, "without points"},
      {"scroll",
       [&] {
         return scrollTo(graphic, nullptr, nullptr, {0, 0}, 1);
       },
       "without a getter"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clearRecentLog();
    auto t = c.make();
    // Callers get a dead tween instead of null, so they can chain calls such as onComplete and
    // setDelay without a check. Those calls, and complete(), must then have no effect.
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->isAlive());
    EXPECT_TRUE(recentLogContains(c.log));
    t->onComplete([&] { ++completions; }).setDelay(0);
    t->complete();
    frames(1);
  }
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(killTweensOf(static_cast<SceneObject*>(nullptr)), 0);

  clearRecentLog();
  auto neg = moveLocalX(obj, 5, -1.0f);  // a negative duration counts as 0
  EXPECT_TRUE(recentLogContains("invalid duration"));
  // Even a zero-length tween writes its value in a step, not inside the call that makes it.
  frames(1);
  EXPECT_FLOAT_EQ(obj->localPosition().x, 5);
}

}  // namespace

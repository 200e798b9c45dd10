/*
 * Pins down the life of a tween from creation through delay, start, updates and loops to
 * completion or kill. Tweens come from the shortcuts or from TweenManager::fromTo, and
 * scene.step() drives them, so nothing moves between steps unless a test calls a method such as
 * rewind() or complete(). Callbacks count or record what fired, and many tests step on after the
 * end to catch a second firing or a late write. Round step lengths and linear easing let most
 * positions be worked out by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/tween/shortcuts.h"
#include "engine/tween/tween_manager.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setLogEcho(false);
    clearRecentLog();
    obj = scene.createObject("BG");
  }
  void TearDown() override { setLogEcho(true); }

  void frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) scene.step(dt);
  }
  float x() const { return obj->localPosition().x; }

  Scene scene;
  SceneObject* obj = nullptr;
};

// The panel slide: 0.3 s from off screen to the centre with the default ease.
TEST_F(TweenTest, PanelMoveReachesTheEndAtItsDurationAndCompletesOnce) {
  obj->setLocalPosition({-1080, 40, 0});
  int completions = 0;
  auto t = moveLocal(obj, {0, 40, 0}, 0.3f);
  t->onComplete([&] { ++completions; });
  EXPECT_EQ(t->ease(), Ease::OutQuad);
  EXPECT_FLOAT_EQ(x(), -1080);  // nothing happens inside the call

  frames(9);  // 0.15 s: half the time, three quarters of the way with OutQuad
  // OutQuad at half time gives 0.75, so a quarter of the 1080 units, 270, is still to go.
  EXPECT_NEAR(x(), -270, 0.1f);
  EXPECT_FLOAT_EQ(obj->localPosition().y, 40);
  // Seventeen frames in all, one short of the 0.3 s, so the completion must not have fired yet.
  frames(8);
  EXPECT_LT(x(), 0);
  EXPECT_EQ(completions, 0);
  frames(1);  // 0.3 s
  EXPECT_EQ(obj->localPosition(), (Vec3{0, 40, 0}));
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(t->isAlive());  // auto-killed
  frames(30);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(TweenManager::of(scene).activeCount(), 0);
}

TEST_F(TweenTest, CompletionsRunByEndTimeThenCreationOrder) {
  std::vector<std::string> order;
  auto other = scene.createObject("Other");
  moveLocalX(obj, 10, 0.3f)->onComplete([&] { order.push_back("a 0.3"); });
  moveLocalY(obj, 10, 0.1f)->onComplete([&] { order.push_back("b 0.1"); });
  scaleTo(other, 2.0f, 0.2f)->onComplete([&] { order.push_back("c 0.2"); });
  moveLocalZ(other, 10, 0.1f)->onComplete([&] { order.push_back("d 0.1"); });
  delay(obj, 0.1f)->onComplete([&] { order.push_back("e delay 0.1"); });
  frames(30);
  // b, d and e all end at 0.1 s and keep their creation order even though their targets differ. a
  // was made first but ends last.
  EXPECT_EQ(order, (std::vector<std::string>{"b 0.1", "d 0.1", "e delay 0.1", "c 0.2", "a 0.3"}));
}

TEST_F(TweenTest, ZeroLengthCompletesOnTheNextUpdateNeverInTheCall) {
  obj->setLocalPosition({5, 6, 7});
  int delayDone = 0, moveDone = 0;
  // onComplete is attached after the tween exists, so a tween that finished inside the creating
  // call would miss its callback.
  delay(obj, 0)->onComplete([&] { ++delayDone; });
  moveLocal(obj, {1, 2, 3}, 0)->onComplete([&] { ++moveDone; });
  EXPECT_EQ(delayDone, 0);
  EXPECT_EQ(moveDone, 0);
  EXPECT_EQ(obj->localPosition(), (Vec3{5, 6, 7}));

  scene.step(kFrame);
  EXPECT_EQ(delayDone, 1);
  EXPECT_EQ(moveDone, 1);
  EXPECT_EQ(obj->localPosition(), (Vec3{1, 2, 3}));
}

TEST_F(TweenTest, TweenMadeDuringAnUpdateWaitsForTheNextOne) {
  // A chain of zero delays advances one link per frame.
  std::vector<long long> doneAt;
  // The inner delay is made while the first frame is updating and must wait for frame 2. If new
  // tweens joined the running update, a zero delay that keeps renewing itself could hold that
  // update for ever.
  delay(obj, 0)->onComplete([&] {
    doneAt.push_back(scene.frameCount());
    delay(obj, 0)->onComplete([&] { doneAt.push_back(scene.frameCount()); });
  });
  frames(3);
  EXPECT_EQ(doneAt, (std::vector<long long>{1, 2}));
}

TEST_F(TweenTest, DelayedTweenReadsItsStartValueWhenItStarts) {
  obj->setLocalPosition({0, 0, 0});
  int starts = 0;
  auto t = moveLocalX(obj, 100, 0.2f);
  t->setDelay(0.5f).setEase(Ease::Linear).onStart([&] { ++starts; });
  frames(10, 0.025f);  // 0.25 s into the delay: it writes nothing
  EXPECT_FLOAT_EQ(x(), 0);
  obj->setLocalPosition({50, 0, 0});  // moved by someone else meanwhile
  frames(10, 0.025f);                 // 0.5 s: the delay has run out exactly
  EXPECT_EQ(starts, 1);
  // The tween has started with no progress yet, so x is still the start value it has just read.
  EXPECT_NEAR(x(), 50, 1e-3f);
  frames(4, 0.025f);  // 0.1 s into the move: half way from 50, not from 0
  // 50 + (100 - 50) * 0.5 = 75; a start value read at creation would give 50 here.
  EXPECT_NEAR(x(), 75, 1e-3f);
  frames(4, 0.025f);
  EXPECT_FLOAT_EQ(x(), 100);
  EXPECT_EQ(starts, 1);
}

TEST_F(TweenTest, ExplicitStartValueIsNotReadAgain) {
  obj->setLocalPosition({0, 0, 0});
  auto& m = TweenManager::of(scene);
  // Here the start of 20 is given outright, so the getter must not replace it when the delay ends.
  auto t = m.fromTo<float>(
      obj, [&] { return x(); },
      [&](float v) {
        obj->setLocalPosition({v, 0, 0});
      },
      20.0f, 40.0f, 0.2f);
  t->setEase(Ease::Linear).setDelay(0.1f);
  // Moves the object during the delay; a tween that read its start late would begin at -500.
  obj->setLocalPosition({-500, 0, 0});
  frames(6, 0.05f);  // 0.1 s delay + 0.2 s
  EXPECT_FLOAT_EQ(x(), 40);
  EXPECT_FLOAT_EQ(t->startValue(), 20);
}

TEST_F(TweenTest, PauseHoldsAndPlayResumes) {
  obj->setLocalPosition({0, 0, 0});
  int completions = 0;
  auto t = moveLocalX(obj, 100, 1.0f);
  t->setEase(Ease::Linear).onComplete([&] { ++completions; });
  frames(5, 0.1f);
  EXPECT_NEAR(x(), 50, 1e-3f);
  t->pause();
  EXPECT_FALSE(t->isPlaying());
  // Two seconds pass, twice the tween's length, and none of it may count: 0.4 s after play() x is
  // 90, as if there had been no pause.
  frames(20, 0.1f);
  EXPECT_NEAR(x(), 50, 1e-3f);
  EXPECT_EQ(completions, 0);
  t->play();
  frames(4, 0.1f);
  EXPECT_NEAR(x(), 90, 1e-3f);
  frames(1, 0.1f);
  EXPECT_FLOAT_EQ(x(), 100);
  EXPECT_EQ(completions, 1);
}

// The panel pattern: made paused and kept, then played forward and backward.
TEST_F(TweenTest, KeptTweenPlaysForwardAndBackwardAgain) {
  obj->setLocalPosition({-1080, 0, 0});
  int completions = 0, rewinds = 0;
  auto t = moveLocalX(obj, 0, 0.3f);
  // Without setAutoKill(false) the tween would die at its first completion and could not be played
  // again.
  t->setAutoKill(false).onComplete([&] { ++completions; }).onRewind([&] { ++rewinds; });
  t->pause();
  frames(30);
  // Paused before its first step, the tween has neither started nor written anything.
  EXPECT_FALSE(t->hasStarted());
  EXPECT_FLOAT_EQ(x(), -1080);

  t->playForward();
  frames(18);
  EXPECT_FLOAT_EQ(x(), 0);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(t->isAlive());
  EXPECT_TRUE(t->isComplete());
  t->playForward();  // already at the end: no second completion
  frames(5);
  EXPECT_EQ(completions, 1);

  t->playBackward();
  frames(9);
  EXPECT_GT(x(), -1080);
  EXPECT_LT(x(), 0);
  // The second nine frames bring it back to time 0, where it fires onRewind once and stops by
  // itself.
  frames(9);
  EXPECT_FLOAT_EQ(x(), -1080);
  EXPECT_EQ(rewinds, 1);
  EXPECT_EQ(completions, 1);  // going backward does not complete
  EXPECT_FALSE(t->isPlaying());

  t->playForward();
  frames(18);
  EXPECT_FLOAT_EQ(x(), 0);
  EXPECT_EQ(completions, 2);
}

TEST_F(TweenTest, RestartRewindAndCompleteJumpAsDocumented) {
  obj->setLocalPosition({0, 0, 0});
  int completions = 0, rewinds = 0;
  auto t = moveLocalX(obj, 100, 1.0f);
  t->setAutoKill(false).setEase(Ease::Linear);
  t->onComplete([&] { ++completions; }).onRewind([&] { ++rewinds; });
  frames(5, 0.1f);
  // Acts inside the call, without a step: the start value is written and onRewind fires at once.
  t->rewind();
  EXPECT_FLOAT_EQ(x(), 0);
  EXPECT_EQ(rewinds, 1);
  frames(5, 0.1f);
  EXPECT_FLOAT_EQ(x(), 0);  // rewound tweens wait, paused
  t->restart();
  frames(2, 0.1f);
  EXPECT_NEAR(x(), 20, 1e-3f);
  // Also immediate: x jumps from 20 to 100 and onComplete fires. The tween is then at its end, so
  // the second call does nothing.
  t->complete();
  EXPECT_FLOAT_EQ(x(), 100);
  EXPECT_EQ(completions, 1);
  t->complete();
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, KillStopsWithoutCompletingUnlessAsked) {
  obj->setLocalPosition({0, 0, 0});
  int completions = 0;
  auto t = moveLocalX(obj, 100, 1.0f);
  t->setEase(Ease::Linear).onComplete([&] { ++completions; });
  frames(3, 0.1f);
  // Leaves x where 0.3 s of linear movement brought it, near 30, and drops the rest of the tween.
  t->kill();
  float stopped = x();
  frames(20, 0.1f);
  EXPECT_FLOAT_EQ(x(), stopped);
  EXPECT_EQ(completions, 0);
  // A dead tween ignores everything.
  t->playForward();
  t->complete();
  frames(20, 0.1f);
  EXPECT_FLOAT_EQ(x(), stopped);
  EXPECT_EQ(completions, 0);

  auto u = moveLocalX(obj, -50, 1.0f);
  u->onComplete([&] { ++completions; });
  // With true, the kill first completes the tween: the end value is written and onComplete fires
  // although no step has run since the tween was made.
  u->kill(true);
  EXPECT_FLOAT_EQ(x(), -50);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, NewestTweenOnOnePropertyWins) {
  obj->setLocalPosition({0, 0, 0});
  auto older = moveLocalX(obj, 100, 0.5f);
  older->setEase(Ease::Linear);
  auto newer = moveLocalX(obj, -100, 0.5f);
  newer->setEase(Ease::Linear);
  frames(1, 0.1f);
  // The older starts from 0 and writes 20; the newer starts from that 20 and
  // writes last: 20 + (-100 - 20) * 0.2.
  EXPECT_NEAR(x(), -4, 1e-3f);
  frames(4, 0.1f);
  // In the last step the older tween writes 100 and the newer then overwrites it with -100, since
  // they update in creation order.
  EXPECT_FLOAT_EQ(x(), -100);
}

TEST_F(TweenTest, KillTweensOfStopsOnlyThatTargetsTweens) {
  auto other = scene.createObject("Other");
  int completions = 0;
  moveLocalX(obj, 100, 1.0f)->onComplete([&] { ++completions; });
  scaleTo(obj, 3.0f, 1.0f)->onComplete([&] { ++completions; });
  moveLocalX(other, 100, 1.0f)->onComplete([&] { ++completions; });
  frames(3, 0.1f);
  // Returns how many tweens were killed: the move and the scale on obj, not the move on other.
  EXPECT_EQ(killTweensOf(obj), 2);
  EXPECT_EQ(completions, 0);
  float stopped = x();
  frames(10, 0.1f);
  EXPECT_FLOAT_EQ(x(), stopped);
  // Thirteen steps of 0.1 s carry the untouched tween past its one second, which accounts for the
  // single completion.
  EXPECT_FLOAT_EQ(other->localPosition().x, 100);
  EXPECT_EQ(completions, 1);

  scaleTo(obj, 3.0f, 1.0f)->onComplete([&] { ++completions; });
  // The second argument completes the tween while killing it, so the scale jumps to 3 and
  // completions goes from 1 to 2.
  EXPECT_EQ(killTweensOf(obj, true), 1);
  EXPECT_EQ(obj->localScale(), (Vec3{3, 3, 3}));
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(killTweensOf(obj), 0);
}

TEST_F(TweenTest, DestroyedTargetsTweensAreKilledNotCompleted) {
  auto child = scene.createObject("Child", obj);
  auto other = scene.createObject("Other");
  int completions = 0;
  moveLocalX(child, 100, 0.5f)->onComplete([&] { ++completions; });
  moveLocalX(other, 100, 0.5f)->onComplete([&] { ++completions; });
  auto held = moveLocalX(obj, 100, 0.5f);
  // With auto-kill off, reaching the end would not remove this tween; the destruction of its
  // target has to.
  held->setAutoKill(false).onComplete([&] { ++completions; });
  frames(2);
  scene.destroy(obj);  // at the end of the frame, children too
  frames(1);
  EXPECT_FALSE(held->isAlive());
  frames(60);
  EXPECT_EQ(completions, 1);  // only the other object's
  held->playBackward();       // safe on a dead tween
  held->complete();
  EXPECT_EQ(TweenManager::of(scene).activeCount(), 0);
}

TEST_F(TweenTest, TargetDestroyedFromItsOwnUpdateStopsAtOnce) {
  int updates = 0;
  auto t = moveLocalX(obj, 100, 1.0f);
  // The callback destroys the tween's own target in the middle of its update. From then on the
  // update must neither use the target nor call back again, so the count stays at 2 for the
  // remaining frames.
  t->onUpdate([&] {
    if (++updates == 2) scene.destroyImmediate(obj);
  });
  frames(10);
  EXPECT_EQ(updates, 2);
  EXPECT_FALSE(t->isAlive());
}

TEST_F(TweenTest, TweensHeldPastTheirSceneStaySafe) {
  TweenPtr held;
  {
    Scene other;
    auto o = other.createObject("O");
    // The pointer is declared outside the block, so the tween object outlives the scene, its
    // target and the manager that drove it.
    held = moveLocalX(o, 10, 1.0f);
    held->setAutoKill(false);
    other.step(0.1f);
    EXPECT_NE(TweenManager::find(&other), nullptr);
  }
  EXPECT_FALSE(held->isAlive());
  // Calls on the dead tween have to return without reaching for the destroyed object, even when
  // kill is asked to complete.
  held->playForward();
  held->kill(true);
}

TEST_F(TweenTest, LoopsRestartYoyoAndForever) {
  obj->setLocalPosition({0, 0, 0});
  int completions = 0;
  auto t = moveLocalX(obj, 100, 0.5f);
  // Two Yoyo loops are one pass out and one back, so the tween ends at its start value after 1 s
  // and completes once for the pair.
  t->setEase(Ease::Linear).setLoops(2, LoopType::Yoyo).onComplete([&] { ++completions; });
  frames(5, 0.1f);
  EXPECT_NEAR(x(), 100, 1e-3f);
  frames(3, 0.1f);
  // At 0.8 s the return pass is 0.3 s old: 100 - 100 * 0.3 / 0.5 = 40.
  EXPECT_NEAR(x(), 40, 1e-3f);  // on the way back
  frames(2, 0.1f);
  EXPECT_FLOAT_EQ(x(), 0);
  EXPECT_EQ(completions, 1);

  auto y = scene.createObject("Y");
  auto r = moveLocalY(y, 10, 0.5f);
  r->setEase(Ease::Linear).setLoops(-1).onComplete([&] { ++completions; });
  frames(27, 0.1f);  // 2.7 s: the sixth pass, 0.2 s in
  // Each pass begins again at 0, so 0.2 s into the sixth gives 10 * 0.2 / 0.5 = 4.
  EXPECT_NEAR(y->localPosition().y, 4, 1e-3f);
  r->complete();  // cannot complete: logs and goes on
  EXPECT_TRUE(recentLogContains("loops for ever"));
  EXPECT_TRUE(r->isAlive());
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, RelativeAndFromModes) {
  obj->setLocalPosition({10, 0, 0});
  auto t = moveLocalX(obj, 5, 0.2f);
  // The 5 becomes an offset from the start value: 10 + 5 = 15.
  t->setRelative();
  frames(12);
  EXPECT_FLOAT_EQ(x(), 15);

  auto f = moveLocalX(obj, -100, 0.2f);
  // Swaps the roles: -100 becomes the start, and the value found on the object, 15, becomes the
  // end.
  f->setFrom().setEase(Ease::Linear);
  scene.step(0.05f);  // jumps to -100 as it starts, then a quarter way back to 15
  // A quarter of the 115 units from -100 to 15 is 28.75, which gives -71.25.
  EXPECT_NEAR(x(), -71.25f, 1e-3f);
  frames(3, 0.05f);
  EXPECT_FLOAT_EQ(x(), 15);
}

TEST_F(TweenTest, ActionThatThrowsIsLoggedAndTheFrameGoesOn) {
  int later = 0;
  // The exception has to be caught around the callback. If it escaped from step(), the delay made
  // after this tween would not complete in the same frame and later would stay 0.
  moveLocalX(obj, 1, 0)->onComplete([] { throw std::runtime_error("boom"); });
  delay(obj, 0)->onComplete([&] { ++later; });
  scene.step(kFrame);
  EXPECT_TRUE(recentLogContains("onComplete: boom"));
  EXPECT_EQ(later, 1);
}

}  // namespace

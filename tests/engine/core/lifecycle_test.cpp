/*
 * Drives a Scene by hand with step(dt) and checks when components get their hooks, tasks, delayed
 * calls and messages. Probe writes each hook or operation it receives to a shared journal, and
 * tests compare that journal with the expected order; the other components count calls or record
 * times instead. The fixture empties the journal and registers Probe's operations by name, which
 * invoke and sendMessageUpwards depend on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"

using namespace engine;

namespace {

// Lives outside the components, so entries from onDisable and onDestroy can still be read after
// the component is gone.
std::vector<std::string> journal;

class Probe : public Component {
 public:
  std::string tag = "p";
  void onCreate() override { journal.push_back(tag + ":create"); }
  void onEnable() override { journal.push_back(tag + ":enable"); }
  void onDisable() override { journal.push_back(tag + ":disable"); }
  void onStart() override { journal.push_back(tag + ":start"); }
  void onFrame() override { journal.push_back(tag + ":frame"); }
  void onDestroy() override { journal.push_back(tag + ":destroy"); }
  void Ping() { journal.push_back(tag + ":ping"); }
  void Echo(std::string s) { journal.push_back(tag + ":echo " + s); }
};

class Fixed : public Component {
 public:
  int steps = 0;
  void onFixedStep() override { ++steps; }
};

class Waiter : public Component {
 public:
  std::vector<double> marks;
  Task run() {
    marks.push_back(scene()->time());
    co_await WaitSeconds{0.5f};
    marks.push_back(scene()->time());
    // Suspends run() until inner() has finished, so the mark after it always comes later than the
    // -1.
    co_await inner();
    marks.push_back(scene()->time());
  }
  Task inner() {
    co_await WaitFrame{};
    // Not a possible scene time, so it marks the child's turn among the recorded times.
    marks.push_back(-1);
  }
};

struct LifecycleTest : ::testing::Test {
  void SetUp() override {
    journal.clear();
    auto& r = ComponentRegistry::instance();
    // The strings are the names that callers pass later; a method left out here cannot be reached
    // by invoke or sendMessageUpwards.
    r.add<Probe>("Probe").op("Ping", &Probe::Ping).op("Echo", &Probe::Echo);
  }
};

TEST_F(LifecycleTest, HooksRunInOrderAndStartBeforeFirstFrame) {
  Scene scene;
  auto* o = scene.createObject("O");
  o->addComponent<Probe>();
  EXPECT_EQ(journal, (std::vector<std::string>{"p:create", "p:enable"}));
  scene.step(1 / 60.f);
  scene.step(1 / 60.f);
  o->setActive(false);
  scene.step(1 / 60.f);
  o->setActive(true);
  // Only queues the object. The next step still gives it a frame, then disables and destroys it,
  // which is why "p:frame" comes before the last two entries. "p:start" appears once, since
  // enabling again does not repeat it.
  scene.destroy(o);
  scene.step(1 / 60.f);
  EXPECT_EQ(journal, (std::vector<std::string>{"p:create", "p:enable", "p:start", "p:frame",
                                               "p:frame", "p:disable", "p:enable", "p:frame",
                                               "p:disable", "p:destroy"}));
  EXPECT_EQ(scene.rootCount(), 0);
}

TEST_F(LifecycleTest, InactiveObjectIsCreatedButNotEnabledOrStarted) {
  Scene scene;
  auto* parent = scene.createObject("Parent");
  parent->setActive(false);
  // The child is active itself but sits under an inactive parent, so creation runs at once while
  // enable and start wait for the parent.
  auto* child = scene.createObject("Child", parent);
  child->addComponent<Probe>();
  scene.step(0.1f);
  EXPECT_EQ(journal, (std::vector<std::string>{"p:create"}));
  parent->setActive(true);
  scene.step(0.1f);
  EXPECT_EQ(journal, (std::vector<std::string>{"p:create", "p:enable", "p:start", "p:frame"}));
}

TEST_F(LifecycleTest, FixedStepRunsFromAnAccumulator) {
  Scene scene;
  auto* f = scene.createObject("F")->addComponent<Fixed>();
  // A frame of 1/60 s is shorter than the fixed interval of 1/50 s, so some frames run no fixed
  // step. The remainder must carry over to reach 50 in a second.
  for (int i = 0; i < 60; ++i) scene.step(1 / 60.f);  // one second
  EXPECT_EQ(f->steps, 50);
}

TEST_F(LifecycleTest, TaskWaitsOnGameTimeAndAwaitsChildren) {
  Scene scene;
  auto* w = scene.createObject("W")->addComponent<Waiter>();
  scene.step(0.1f);
  // Time is 0.1 here, so the half-second wait ends at 0.6, the value checked below.
  w->startTask(w->run());
  ASSERT_EQ(w->marks.size(), 1u);                // runs at once up to its first wait
  for (int i = 0; i < 4; ++i) scene.step(0.1f);  // t = 0.5: 0.4 s waited
  EXPECT_EQ(w->marks.size(), 1u);
  scene.step(0.1f);  // 0.5 s waited
  ASSERT_EQ(w->marks.size(), 2u);
  EXPECT_NEAR(w->marks[1], 0.6, 1e-6);
  scene.step(0.1f);  // the child waited one frame
  // Both the child's -1 and the parent's last mark arrive in this step: the parent resumes in the
  // same frame in which its child ends.
  ASSERT_EQ(w->marks.size(), 4u);
  EXPECT_EQ(w->marks[2], -1);
}

TEST_F(LifecycleTest, DisablingStopsTasks) {
  Scene scene;
  auto* obj = scene.createObject("W");
  auto* w = obj->addComponent<Waiter>();
  scene.step(0.1f);
  auto h = w->startTask(w->run());
  obj->setActive(false);
  EXPECT_FALSE(h->running);
  obj->setActive(true);
  // Two seconds, well past the half-second wait, so a task that had merely been paused would have
  // added a second mark.
  for (int i = 0; i < 20; ++i) scene.step(0.1f);
  EXPECT_EQ(w->marks.size(), 1u);
}

TEST_F(LifecycleTest, InvokeByNameAfterDelayAndUnknownNameLogs) {
  Scene scene;
  auto* p = scene.createObject("O")->addComponent<Probe>();
  journal.clear();
  p->invoke("Ping", 2.0f);
  for (int i = 0; i < 119; ++i) scene.step(1 / 60.f);
  EXPECT_TRUE(journal.empty() || journal.back() != "p:ping");
  scene.step(1 / 60.f);
  // The 120th step lands on 2.0 s, where float rounding may leave the sum just short, so one more
  // step is allowed. The count of 1 also shows that the call does not repeat.
  scene.step(1 / 60.f);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "p:ping"), 1);
  clearRecentLog();
  // The unknown name is reported by the call itself, with no step needed. The log is cleared first
  // so that the match must come from here.
  p->invoke("Nope", 0);
  EXPECT_TRUE(recentLogContains("Nope"));
}

TEST_F(LifecycleTest, MessageGoesUpToTheFirstHandler) {
  Scene scene;
  auto* top = scene.createObject("Top");
  auto* a = top->addComponent<Probe>();
  // Set after addComponent, so the create and enable entries still carry "p"; clearing the journal
  // below removes them.
  a->tag = "top";
  auto* mid = scene.createObject("Mid", top);
  auto* leaf = scene.createObject("Leaf", mid);
  journal.clear();
  EXPECT_TRUE(leaf->sendMessageUpwards("Echo", std::string("hi")));
  EXPECT_EQ(journal, (std::vector<std::string>{"top:echo hi"}));
  EXPECT_FALSE(leaf->sendMessageUpwards("Missing"));
}

TEST_F(LifecycleTest, DestroyingParentAndChildInOneFrameIsSafe) {
  Scene scene;
  auto* parent = scene.createObject("Parent");
  auto* child = scene.createObject("Child", parent);
  child->addComponent<Probe>();
  // The child is queued on its own and is also part of the parent's subtree, so it could be
  // reached twice. Its onDestroy must still run once.
  scene.destroy(child);
  scene.destroy(parent);
  scene.step(0.1f);
  EXPECT_EQ(scene.rootCount(), 0);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "p:destroy"), 1);
}

TEST_F(LifecycleTest, ShutdownDisablesEverything) {
  Scene scene;
  scene.createObject("O")->addComponent<Probe>();
  scene.step(0.1f);
  journal.clear();
  // Acts at once, without waiting for a step as destroy() does.
  scene.shutdown();
  EXPECT_EQ(journal, (std::vector<std::string>{"p:disable", "p:destroy"}));
}

class Thrower : public Component {
 public:
  int frames = 0;
  void onFrame() override {
    // Counted before the throw, so two frames show that the component is still called after its
    // first exception.
    ++frames;
    throw std::runtime_error("boom");
  }
};

TEST_F(LifecycleTest, AnExceptionInAHookIsLoggedAndTheFrameGoesOn) {
  Scene scene;
  auto* t = scene.createObject("T")->addComponent<Thrower>();
  auto* p = scene.createObject("P")->addComponent<Probe>();
  (void)p;
  clearRecentLog();
  scene.step(0.1f);
  scene.step(0.1f);
  EXPECT_EQ(t->frames, 2);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "p:frame"), 2);
  EXPECT_TRUE(recentLogContains("boom"));
}

}  // namespace

// The event bus: registration, raising, and the main-thread pump.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "framework/events/EventManager.h"
#include "framework/events/EventName.h"

namespace {

// EventManager keeps its handlers and queues in static state shared by the tests in this process,
// so the fixture empties both before and after each test. Handlers go first, so that names still
// queued find nobody to call while draining.
class Bus : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::setLogEcho(false);
    EventManager::RemoveAllEvents();
    Drain();
    // Cleared last, because draining can write log lines that would otherwise satisfy a later log
    // check.
    engine::clearRecentLog();
  }
  void TearDown() override {
    EventManager::RemoveAllEvents();
    Drain();
  }
  // RemoveAllEvents leaves the queues alone, so they are emptied by pumping. Leftover callbacks
  // really run here, after the test body has ended, so a test must not leave one queued that
  // refers to its locals. The limit of 100 pumps stops a callback that keeps queueing itself from
  // looping forever.
  static void Drain() {
    for (int i = 0;
         i < 100 && (EventManager::QueuedEventCount() || EventManager::QueuedCallbackCount()); ++i)
      EventManager::MainThreadCall();
  }
};

struct Counter {
  int hits = 0;
  int last = 0;
  void Hit() { ++hits; }
  void Take(int v) {
    ++hits;
    last = v;
  }
};

TEST_F(Bus, HandlerAddedTwiceRunsTwiceAndIsRemovedOneRegistrationAtATime) {
  Counter c;
  EventManager::AddEvent(EventName::LevelUp, EventHandler::Bind(&c, &Counter::Hit));
  EventManager::AddEvent(EventName::LevelUp, EventHandler::Bind(&c, &Counter::Hit));
  EXPECT_TRUE(EventManager::DispatchEvent(EventName::LevelUp));
  EXPECT_EQ(c.hits, 2);
  // A new Bind of the same object and method equals the registered one, so no handle has to be
  // kept for removal. One of the two registrations goes, and the next raise takes hits from 2 to
  // 3.
  EventManager::RemoveEvent(EventName::LevelUp, EventHandler::Bind(&c, &Counter::Hit));
  EventManager::DispatchEvent(EventName::LevelUp);
  EXPECT_EQ(c.hits, 3);
  EventManager::RemoveEvent(EventName::LevelUp, EventHandler::Bind(&c, &Counter::Hit));
  EXPECT_FALSE(EventManager::HasEvent(EventName::LevelUp));
  EventManager::DispatchEvent(EventName::LevelUp);
  EXPECT_EQ(c.hits, 3);
}

TEST_F(Bus, HandlersRunInRegistrationOrderWithTheArguments) {
  std::vector<std::string> seen;
  auto h1 = EventHandler::Of<int, std::string, double>([&](int a, std::string b, double c) {
    // For the raise with 7, "x" and 2.0 this gives "1:7x2". The cast to int keeps the decimals of
    // std::to_string out of the expected text.
    seen.push_back("1:" + std::to_string(a) + b + std::to_string(static_cast<int>(c)));
  });
  auto h2 = EventHandler::Of<int, std::string, double>(
      [&](int a, std::string, double) { seen.push_back("2:" + std::to_string(a)); });
  EventManager::AddEvent("E", h1);
  EventManager::AddEvent("E", h2);
  // The handlers take a std::string while the raise passes a literal, which has to be accepted.
  // The later raise passes a std::string object, so both forms are covered.
  EXPECT_TRUE(EventManager::DispatchEvent("E", 7, "x", 2.0));
  EXPECT_EQ(seen, (std::vector<std::string>{"1:7x2", "2:7"}));
  // A handler made from a callable equals only its copies.
  EventManager::RemoveEvent(
      "E", EventHandler::Of<int, std::string, double>([](int, std::string, double) {}));
  EventManager::RemoveEvent("E", h1);
  seen.clear();
  EventManager::DispatchEvent("E", 1, std::string("y"), 0.0);
  EXPECT_EQ(seen, (std::vector<std::string>{"2:1"}));
}

TEST_F(Bus, FailingHandlerEndsTheRaiseAndIsLogged) {
  int after = 0;
  EventManager::AddEvent(
      "E", EventHandler::Of<>(std::function<void()>([] { throw std::runtime_error("boom"); })));
  EventManager::AddEvent("E", EventHandler::Of<>(std::function<void()>([&] { ++after; })));
  // The exception does not reach the caller: the raise reports false, logs the message, and skips
  // the handlers registered after the one that threw.
  EXPECT_FALSE(EventManager::DispatchEvent("E"));
  EXPECT_EQ(after, 0);
  EXPECT_TRUE(engine::recentLogContains("boom"));
  // A raise with other argument types than the handler takes fails the same way.
  Counter c;
  EventManager::AddEvent("Typed", EventHandler::Bind(&c, &Counter::Take));
  // The text "1" is not converted to an int, and too few arguments fail as well. Take is not
  // entered in either case, which is why hits is just 1 after the matching raise.
  EXPECT_FALSE(EventManager::DispatchEvent("Typed", std::string("1")));
  EXPECT_FALSE(EventManager::DispatchEvent("Typed"));
  EXPECT_TRUE(EventManager::DispatchEvent("Typed", 5));
  EXPECT_EQ(c.last, 5);
  EXPECT_EQ(c.hits, 1);
}

TEST_F(Bus, TwelveCallbacksRunFiveFiveAndTwoInQueueOrder) {
  std::vector<int> ran;
  for (int i = 0; i < 12; ++i) EventManager::Dispatch([&ran, i] { ran.push_back(i); });
  std::vector<std::size_t> perPump;
  // A pump runs at most five callbacks, so twelve need three pumps: 5, 5 and 2. The fourth shows
  // that nothing is run a second time.
  for (int f = 0; f < 4; ++f) {
    const std::size_t before = ran.size();
    EventManager::MainThreadCall();
    perPump.push_back(ran.size() - before);
  }
  EXPECT_EQ(perPump, (std::vector<std::size_t>{5, 5, 2, 0}));
  for (int i = 0; i < 12; ++i) EXPECT_EQ(ran[static_cast<std::size_t>(i)], i);
}

TEST_F(Bus, QueuedNamesRunBeforeCallbacksAndAreLogged) {
  std::vector<std::string> order;
  EventManager::AddEvent(
      EventName::OnPlayerDataChange,
      EventHandler::Of<>(std::function<void()>([&] { order.push_back("event"); })));
  // The callback is queued before the name, so the order checked below comes from the pump's
  // handling of the two queues and not from the order of queueing.
  EventManager::Dispatch([&] { order.push_back("callback"); });
  EventManager::MainThreadDispatchEvent(EventName::OnPlayerDataChange);
  EventManager::MainThreadCall();
  EXPECT_EQ(order, (std::vector<std::string>{"event", "callback"}));
  EXPECT_TRUE(engine::recentLogContains("执行主线程事件：OnPlayerDataChange"));
}

TEST_F(Bus, CallbackQueuedByACallbackRunsInTheSamePumpWhileThereIsRoom) {
  std::vector<int> ran;
  // The outer callback uses one of the five places, which leaves room for the inner one in the
  // same pump.
  EventManager::Dispatch([&] {
    ran.push_back(1);
    EventManager::Dispatch([&] { ran.push_back(2); });
  });
  EventManager::MainThreadCall();
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));

  ran.clear();
  for (int i = 0; i < 4; ++i) EventManager::Dispatch([&ran, i] { ran.push_back(10 + i); });
  // This is the fifth callback in the queue and takes the last place of the pump. What it queues
  // has to wait, so the first pump adds 10 to 14 and the second adds 99.
  EventManager::Dispatch([&] {
    ran.push_back(14);
    EventManager::Dispatch([&] { ran.push_back(99); });
  });
  EventManager::MainThreadCall();
  EXPECT_EQ(ran.size(), 5u);
  EventManager::MainThreadCall();
  EXPECT_EQ(ran.back(), 99);
}

TEST_F(Bus, FailingCallbackEndsThePumpAndTheRestWait) {
  std::vector<int> ran;
  EventManager::Dispatch([&] { ran.push_back(1); });
  EventManager::Dispatch([] { throw std::runtime_error("bad callback"); });
  EventManager::Dispatch([&] { ran.push_back(3); });
  EventManager::MainThreadCall();
  EXPECT_EQ(ran, (std::vector<int>{1}));
  EXPECT_TRUE(engine::recentLogContains("bad callback"));
  // Of three callbacks, one ran, one threw and one is left. The throwing one was taken off the
  // queue, so it cannot block the next pump or fail again there.
  EXPECT_EQ(EventManager::QueuedCallbackCount(), 1);
  EventManager::MainThreadCall();
  EXPECT_EQ(ran, (std::vector<int>{1, 3}));
}

TEST_F(Bus, RemoveAllEventsKeepsTheQueues) {
  int hits = 0;
  EventManager::AddEvent("E", EventHandler::Of<>(std::function<void()>([&] { ++hits; })));
  EventManager::MainThreadDispatchEvent("E");
  EventManager::Dispatch([&] { hits += 10; });
  EventManager::RemoveAllEvents();
  EXPECT_EQ(EventManager::QueuedEventCount(), 1);
  EventManager::MainThreadCall();
  // The queued name is still raised but has no handler any more, so it adds nothing. The queued
  // callback needs no registration and adds 10; with the handler in place the result would be 11.
  EXPECT_EQ(hits, 10);
}

TEST(EventNames, EachConstantIsItsOwnName) {
  EXPECT_EQ(EventName::OnPlayerDataChange, "OnPlayerDataChange");
  EXPECT_EQ(EventName::OnUISettingBtnReturnShowInterstitialAd,
            "OnUISettingBtnReturnShowInterstitialAd");
  EXPECT_EQ(EventName::SelectError, "SelectError");
}

}  // namespace

// Producers on several threads feed the event bus's queues; the main thread pumps.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "framework/events/EventManager.h"

namespace {

// Four producers queue 200 numbered callbacks each while the main thread pumps at the same time.
// Order is checked per producer only, since the interleaving between threads is open.
TEST(EventBusThreads, EveryProducerKeepsItsOrderAndEachActionRunsOnceOnTheMainThread) {
  engine::setLogEcho(false);
  constexpr int kThreads = 4;
  constexpr int kPerThread = 200;
  const std::thread::id mainThread = std::this_thread::get_id();
  std::vector<std::vector<int>> seen(kThreads);  // touched by the main thread only
  // Atomic because a callback that ran on a wrong thread would write it from there, and that is
  // the very case it has to report.
  std::atomic<int> offMain{0};
  std::atomic<int> eventsRaised{0};
  EventManager::AddEvent("Ping", EventHandler::Of<>(std::function<void()>([&] {
                           if (std::this_thread::get_id() != mainThread) ++offMain;
                           ++eventsRaised;
                         })));
  // Holds the producers back until all of them exist, so that they compete for the queues instead
  // of running one after another.
  std::atomic<bool> go{false};
  std::vector<std::thread> producers;
  for (int t = 0; t < kThreads; ++t)
    producers.emplace_back([&, t] {
      while (!go) std::this_thread::yield();
      for (int i = 0; i < kPerThread; ++i) {
        // t and i are copied because the callback runs later on the main thread, when the
        // producer's loop has moved on or ended.
        EventManager::Dispatch([&, t, i] {
          if (std::this_thread::get_id() != mainThread) ++offMain;
          seen[static_cast<std::size_t>(t)].push_back(i);
          // Work that queues more work, from inside the pump.
          if (i % 50 == 0) EventManager::Dispatch([] {});
        });
        // True for i = 0, 20, ... 180, which is 10 names per thread and 40 raises in total.
        if (i % 20 == 0) EventManager::MainThreadDispatchEvent("Ping");
      }
    });
  go = true;
  int pumps = 0;
  // Reads seen without a lock, which holds only while callbacks run on the main thread. It counts
  // the numbered callbacks, not the empty ones or the raised names.
  auto done = [&] {
    std::size_t n = 0;
    for (auto& s : seen) n += s.size();
    return n == static_cast<std::size_t>(kThreads * kPerThread);
  };
  // The cap turns a lost callback into a failed check instead of an endless loop.
  while (!done() && pumps < 1000000) {
    EventManager::MainThreadCall();
    ++pumps;
  }
  // Once the producers have ended nothing new can arrive from them, so the loop below can empty
  // the queues for good, including names and empty callbacks that done() does not count.
  for (auto& p : producers) p.join();
  while (EventManager::QueuedCallbackCount() || EventManager::QueuedEventCount())
    EventManager::MainThreadCall();
  // The handler refers to locals of this test, while the registration is static and would outlive
  // them.
  EventManager::RemoveAllEvents();

  EXPECT_EQ(offMain.load(), 0);
  EXPECT_EQ(eventsRaised.load(), kThreads * (kPerThread / 20));
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[static_cast<std::size_t>(t)].size(), static_cast<std::size_t>(kPerThread));
    for (int i = 0; i < kPerThread; ++i)
      EXPECT_EQ(seen[static_cast<std::size_t>(t)][static_cast<std::size_t>(i)], i);
  }
}

}  // namespace

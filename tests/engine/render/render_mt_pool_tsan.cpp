// The worker pool the renderer draws its bands with.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/render/worker_pool.h"

namespace {

using engine::WorkerPool;

// The job counts lie below, at and above the thread counts, and 0 checks that an empty call
// returns. A slot must reach exactly 3 after three rounds on the same pool, so a lost job and a
// repeated one both show.
TEST(WorkerPool, RunsEveryJobExactlyOnce) {
  for (int threads : {1, 2, 5, 16}) {
    WorkerPool pool(threads);
    EXPECT_EQ(pool.threadCount(), threads);
    for (int count : {0, 1, 3, 16, 257}) {
      std::vector<std::atomic<int>> hits(static_cast<std::size_t>(count));
      for (int round = 0; round < 3; ++round) pool.parallelFor(count, [&](int i) { ++hits[i]; });
      for (int i = 0; i < count; ++i)
        EXPECT_EQ(hits[i].load(), 3) << threads << " threads, job " << i << " of " << count;
    }
  }
}

TEST(WorkerPool, OneThreadRunsOnTheCallerAndResizingTakesEffect) {
  WorkerPool pool(1);
  const std::thread::id me = std::this_thread::get_id();
  std::atomic<int> elsewhere{0};
  pool.parallelFor(64, [&](int) {
    if (std::this_thread::get_id() != me) ++elsewhere;
  });
  EXPECT_EQ(elsewhere.load(), 0);

  pool.setThreadCount(4);
  EXPECT_EQ(pool.threadCount(), 4);
  std::mutex m;
  std::set<std::thread::id> seen;
  std::atomic<int> done{0};
  pool.parallelFor(4000, [&](int) {
    {
      // Jobs run on several threads and std::set has no locking of its own.
      std::lock_guard<std::mutex> lk(m);
      seen.insert(std::this_thread::get_id());
    }
    ++done;
  });
  EXPECT_EQ(done.load(), 4000);
  // Only an upper bound holds here: quick jobs may be finished by fewer than four threads.
  EXPECT_LE(seen.size(), 4u);
  pool.setThreadCount(0);
  EXPECT_GE(pool.threadCount(), 1);
}

TEST(WorkerPool, NestedAndConcurrentCallsFinish) {
  WorkerPool pool(4);
  std::atomic<int> inner{0};
  // Eight outer jobs start five inner ones each, giving 40. An inner call that waited for workers
  // busy with outer jobs would hang here instead of failing.
  pool.parallelFor(8, [&](int) { pool.parallelFor(5, [&](int) { ++inner; }); });
  EXPECT_EQ(inner.load(), 40);

  // Two callers at once: one gets the workers, the other runs its jobs itself.
  std::atomic<int> a{0}, b{0};
  std::thread other([&] {
    for (int r = 0; r < 20; ++r) pool.parallelFor(50, [&](int) { ++b; });
  });
  for (int r = 0; r < 20; ++r) pool.parallelFor(50, [&](int) { ++a; });
  other.join();
  EXPECT_EQ(a.load(), 1000);
  EXPECT_EQ(b.load(), 1000);
}

TEST(WorkerPool, AThrowingJobIsReportedAfterTheOthersAndThePoolStaysUsable) {
  WorkerPool pool(3);
  std::atomic<int> ran{0};
  EXPECT_THROW(pool.parallelFor(30,
                                [&](int i) {
                                  ++ran;
                                  // The counter goes up before the throw, so job 7 is counted too
                                  // and 30 proves that the exception cancelled no other job.
                                  if (i == 7) throw std::runtime_error("job 7");
                                }),
               std::runtime_error);
  EXPECT_EQ(ran.load(), 30);
  std::atomic<int> again{0};
  pool.parallelFor(30, [&](int) { ++again; });
  EXPECT_EQ(again.load(), 30);
}

}  // namespace

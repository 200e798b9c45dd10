/*
 * Spreads an indexed job over persistent threads and the calling thread. parallelFor publishes the
 * job under mutex_ and raises generation_, which wakes each workerLoop; the workers and the caller
 * then claim indices in drain, and the caller waits for busyWorkers_ to reach zero. runMutex_
 * covers a whole parallel run or a resize and is taken before mutex_. Workers are started by the
 * first job that needs them.
 */
#include "engine/render/worker_pool.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <system_error>

#include "engine/core/log.h"

namespace engine {

namespace {

// Set while a thread runs jobs of a pool, so that a nested call runs serially instead
// of waiting for itself.
thread_local bool tInJob = false;

int resolveThreads(int n) {
  if (n > 0) return std::min(n, 256);
  const unsigned hw = std::thread::hardware_concurrency();
  return hw == 0 ? 1 : static_cast<int>(std::min(hw, 256u));
}

}  // namespace

WorkerPool::WorkerPool(int threads) : threads_(resolveThreads(threads)) {}

WorkerPool::~WorkerPool() { stopWorkers(); }

WorkerPool& WorkerPool::shared() {
  static WorkerPool pool(0);
  return pool;
}

int WorkerPool::threadCount() const {
  std::lock_guard<std::mutex> lk(mutex_);
  return threads_;
}

void WorkerPool::setThreadCount(int n) {
  // parallelFor holds runMutex_ until its jobs end, so a job waiting for that lock here would wait
  // for itself.
  if (tInJob) {
    logWarning("WorkerPool: the thread count cannot change from inside a job; kept");
    return;
  }
  std::lock_guard<std::mutex> run(runMutex_);
  const int want = resolveThreads(n);
  {
    std::lock_guard<std::mutex> lk(mutex_);
    if (want == threads_) return;
    threads_ = want;
  }
  stopWorkers();  // started again, at the new size, by the next job
}

void WorkerPool::startWorkers(int workers) {
  std::lock_guard<std::mutex> lk(mutex_);
  stopping_ = false;
  for (int i = 0; i < workers; ++i) {
    try {
      // The generation is captured under the lock, before parallelFor raises it, so a thread that
      // is slow to start still sees a newer value and does not miss the job.
      workers_.emplace_back([this, gen = generation_] { workerLoop(gen); });
    } catch (const std::system_error& e) {
      logWarning(std::string("WorkerPool: could not start a worker thread (") + e.what() +
                 "); drawing with fewer");
      break;
    }
  }
}

void WorkerPool::stopWorkers() {
  std::vector<std::thread> joining;
  {
    std::lock_guard<std::mutex> lk(mutex_);
    stopping_ = true;
    joining.swap(workers_);
  }
  wake_.notify_all();
  // Joined with mutex_ released, since a worker needs that lock to see stopping_ and leave.
  for (std::thread& t : joining)
    if (t.joinable()) t.join();
}

void WorkerPool::workerLoop(std::uint64_t seen) {
  for (;;) {
    {
      std::unique_lock<std::mutex> lk(mutex_);
      wake_.wait(lk, [&] { return stopping_ || generation_ != seen; });
      if (stopping_) return;
      seen = generation_;
    }
    drain();
    {
      std::lock_guard<std::mutex> lk(mutex_);
      if (--busyWorkers_ == 0) done_.notify_all();
    }
  }
}

void WorkerPool::drain() {
  const std::function<void(int)>* job;
  int count;
  {
    std::lock_guard<std::mutex> lk(mutex_);
    job = job_;
    count = count_;
  }
  if (!job) return;
  tInJob = true;
  for (;;) {
    // Each fetch_add yields a different index. Relaxed order is enough because job and count were
    // read under mutex_.
    const int i = next_.fetch_add(1, std::memory_order_relaxed);
    if (i >= count) break;
    try {
      (*job)(i);
    } catch (...) {
      std::lock_guard<std::mutex> lk(mutex_);
      // Only the first exception is kept, and the loop goes on with the remaining indices.
      if (!error_) error_ = std::current_exception();
    }
  }
  tInJob = false;
}

void WorkerPool::parallelFor(int count, const std::function<void(int)>& job) {
  if (count <= 0 || !job) return;
  auto serial = [&] {
    for (int i = 0; i < count; ++i) job(i);
  };
  if (tInJob || count == 1) return serial();
  std::unique_lock<std::mutex> run(runMutex_, std::try_to_lock);
  if (!run.owns_lock()) return serial();
  int threads;
  std::size_t running;
  {
    std::lock_guard<std::mutex> lk(mutex_);
    threads = threads_;
    running = workers_.size();
  }
  if (threads <= 1) return serial();
  // A pool of 4 wants 3 workers. The counts differ before the first job, after a resize, or when a
  // thread failed to start.
  if (running != static_cast<std::size_t>(threads - 1)) {
    stopWorkers();
    startWorkers(threads - 1);
  }
  {
    std::lock_guard<std::mutex> lk(mutex_);
    if (workers_.empty()) return serial();
    job_ = &job;
    count_ = count;
    next_.store(0, std::memory_order_relaxed);
    error_ = nullptr;
    busyWorkers_ = static_cast<int>(workers_.size());
    ++generation_;
  }
  wake_.notify_all();
  drain();
  std::exception_ptr error;
  {
    std::unique_lock<std::mutex> lk(mutex_);
    // job_ points at the caller's function, so no worker may still be in drain when this call
    // returns.
    done_.wait(lk, [&] { return busyWorkers_ == 0; });
    job_ = nullptr;
    count_ = 0;
    error = error_;
    error_ = nullptr;
  }
  if (error) std::rethrow_exception(error);
}

}  // namespace engine

#pragma once
// A small persistent pool of worker threads for data-parallel jobs of one caller at a
// time (the renderer's bands). The calling thread takes part in the work, so a pool of
// N threads starts N - 1 workers; a pool of 1 runs every job on the caller.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class WorkerPool {
 public:
  // `threads` <= 0: one per hardware thread.
  explicit WorkerPool(int threads = 0);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // The pool the renderer draws with.
  static WorkerPool& shared();

  // Threads that work on a job, the caller included (at least 1).
  int threadCount() const;
  // Changes the size: n <= 0 is one per hardware thread, 1 runs everything on the
  // caller. Waits for a running job to finish first.
  void setThreadCount(int n);

  // Runs job(i) for every i in [0, count), on the workers and the calling thread, and
  // returns when all have finished. Jobs run in any order and on any of the threads.
  // A call made while the pool is busy (from inside a job, or from a second thread)
  // runs its jobs on the caller, one after the other. The first exception a job
  // throws is rethrown here once every job has ended.
  void parallelFor(int count, const std::function<void(int)>& job);

 private:
  void startWorkers(int workers);
  void stopWorkers();
  // `seen`: the job generation when the worker was started (it waits for a later one).
  void workerLoop(std::uint64_t seen);
  // Takes job indices until none are left; records the first exception.
  void drain();

  std::mutex runMutex_;  // held by the caller of a parallel job
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::vector<std::thread> workers_;
  int threads_ = 1;
  bool stopping_ = false;
  std::uint64_t generation_ = 0;
  int busyWorkers_ = 0;
  // The current job (guarded by mutex_ while it is handed out).
  const std::function<void(int)>* job_ = nullptr;
  int count_ = 0;
  std::atomic<int> next_{0};  // the next job index, handed out without the lock
  std::exception_ptr error_;
};

}  // namespace engine

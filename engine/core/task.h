#pragma once
// Resumable tasks: coroutines that wait on game time, on the next frame or on a
// condition, and that may await other tasks. A component owns its tasks (see
// Component::startTask); the scene resumes them once per frame, after the
// per-frame hooks.
//
//   engine::Task Blink() {
//     for (;;) { co_await engine::WaitSeconds{0.5f}; toggle(); }
//   }
#include <coroutine>
#include <functional>
#include <memory>

namespace engine {

struct WaitSeconds {
  float seconds = 0;
};
struct WaitFrame {};
struct WaitUntil {
  std::function<bool()> condition;
};

class Task;

namespace detail {
enum class WaitKind { None, Frame, Seconds, Until };
struct TaskPromise {
  WaitKind wait = WaitKind::None;
  float seconds = 0;
  std::function<bool()> until;
  double wakeAt = 0;         // set by the scheduler
  long long sinceFrame = 0;  // set by the scheduler
  std::coroutine_handle<TaskPromise> child;
  bool armed = false;  // the scheduler has seen the current wait

  Task get_return_object();
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception();

  std::suspend_always await_transform(WaitSeconds w) {
    wait = WaitKind::Seconds;
    seconds = w.seconds;
    armed = false;
    return {};
  }
  std::suspend_always await_transform(WaitFrame) {
    wait = WaitKind::Frame;
    armed = false;
    return {};
  }
  std::suspend_always await_transform(WaitUntil w) {
    wait = WaitKind::Until;
    until = std::move(w.condition);
    armed = false;
    return {};
  }
  // Awaiting another task runs it as a child until it ends.
  struct ChildAwaiter {
    std::coroutine_handle<TaskPromise> childHandle;
    bool await_ready() const noexcept { return !childHandle || childHandle.done(); }
    void await_suspend(std::coroutine_handle<TaskPromise> parent) noexcept {
      parent.promise().child = childHandle;
      parent.promise().wait = WaitKind::None;
    }
    void await_resume() const noexcept {}
  };
  ChildAwaiter await_transform(Task& t);
  ChildAwaiter await_transform(Task&& t);
};
}  // namespace detail

class Task {
 public:
  using promise_type = detail::TaskPromise;
  using Handle = std::coroutine_handle<promise_type>;
  Task() = default;
  explicit Task(Handle h) : handle_(h) {}
  Task(Task&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = o.handle_;
      o.handle_ = {};
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { reset(); }
  Handle release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }
  Handle handle() const { return handle_; }
  explicit operator bool() const { return static_cast<bool>(handle_); }

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

inline Task detail::TaskPromise::get_return_object() {
  return Task(std::coroutine_handle<TaskPromise>::from_promise(*this));
}
inline detail::TaskPromise::ChildAwaiter detail::TaskPromise::await_transform(Task& t) {
  return ChildAwaiter{t.handle()};
}
inline detail::TaskPromise::ChildAwaiter detail::TaskPromise::await_transform(Task&& t) {
  return ChildAwaiter{t.handle()};
}

// A running task, as its owner sees it.
struct TaskState {
  Task::Handle top;
  bool running = true;
  void* owner = nullptr;  // the component
  ~TaskState() {
    if (top) top.destroy();
  }
};
using TaskHandle = std::shared_ptr<TaskState>;

// Advances one task as far as it goes at game time `now` in frame `frame`.
// Returns false once the task has ended.
bool stepTask(TaskState& state, double now, long long frame);

}  // namespace engine

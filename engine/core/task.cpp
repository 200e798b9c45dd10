#include "engine/core/task.h"

#include <exception>
#include <string>

#include "engine/core/log.h"

namespace engine {

void detail::TaskPromise::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    log(LogType::Exception, std::string("task ended by an exception: ") + e.what());
  } catch (...) {
    log(LogType::Exception, "task ended by an exception");
  }
}

namespace {

using Handle = Task::Handle;

// The innermost running task of a chain, and its parent (null for the top).
Handle innermost(Handle h, Handle* parent) {
  *parent = {};
  while (h.promise().child) {
    *parent = h;
    h = h.promise().child;
  }
  return h;
}

// Whether the wait of `h` is over; arms a fresh wait first.
bool ready(Handle h, double now, long long frame) {
  auto& p = h.promise();
  if (!p.armed) {
    p.armed = true;
    p.sinceFrame = frame;
    p.wakeAt = now + p.seconds;
    // A wait never resolves within the frame that started it.
    if (p.wait != detail::WaitKind::None) return false;
  }
  switch (p.wait) {
    case detail::WaitKind::None:
      return true;
    case detail::WaitKind::Frame:
      return frame > p.sinceFrame;
    case detail::WaitKind::Seconds:
      return frame > p.sinceFrame && now + 1e-9 >= p.wakeAt;
    case detail::WaitKind::Until:
      return !p.until || p.until();
  }
  return true;
}

}  // namespace

bool stepTask(TaskState& state, double now, long long frame) {
  if (!state.running || !state.top) return false;
  // Bounded so that a task that awaits finished children in a loop cannot hang a frame.
  for (int guard = 0; guard < 10000; ++guard) {
    if (state.top.done()) {
      state.running = false;
      return false;
    }
    Handle parent;
    Handle h = innermost(state.top, &parent);
    if (h.done()) {
      // A finished child: unlink it and let the parent go on.
      if (parent) {
        parent.promise().child = {};
        parent.promise().wait = detail::WaitKind::None;
        parent.promise().armed = true;
        continue;
      }
      state.running = false;
      return false;
    }
    if (!ready(h, now, frame)) return true;
    h.promise().wait = detail::WaitKind::None;
    h.promise().armed = true;
    h.resume();
    auto& p = h.promise();
    if (!h.done() && p.child) continue;  // started awaiting a child: run it now
    if (!h.done() && !p.armed) {
      // A new wait: arm it and stop for this frame.
      ready(h, now, frame);
      return true;
    }
  }
  return true;
}

}  // namespace engine

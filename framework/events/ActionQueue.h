#pragma once
// A first-in first-out queue of actions that any thread may add to and the main
// thread takes from. Every add and every check-and-remove is atomic; the action
// taken runs outside the lock, so it may add to the queue itself.
#include <deque>
#include <functional>
#include <mutex>

class ActionQueue {
 public:
  using Action = std::function<void()>;

  void Enqueue(Action a) {
    std::lock_guard lock(mutex_);
    items_.push_back(std::move(a));
  }
  // Removes the oldest action into `out`; false when the queue is empty.
  bool TryDequeue(Action& out) {
    std::lock_guard lock(mutex_);
    if (items_.empty()) return false;
    out = std::move(items_.front());
    items_.pop_front();
    return true;
  }
  int Count() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(items_.size());
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    items_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::deque<Action> items_;
};

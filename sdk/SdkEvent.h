#pragma once
// A delegate slot of a listener proxy: a list of handlers that a callback invokes
// in the order they were added. Adding and removing replaces the whole list with a
// compare-and-swap, so handlers may be added from one thread while a callback runs
// on another; a callback invokes the list it saw when it started.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace TorvanSDK {

template <class Delegate>
class SdkEvent;

template <class... Args>
class SdkEvent<std::function<void(Args...)>> {
 public:
  using Handler = std::function<void(Args...)>;
  using HandlerId = std::uint64_t;

  SdkEvent() : list_(std::make_shared<const List>()) {}
  explicit SdkEvent(Handler first) : SdkEvent() {
    if (first) Add(std::move(first));
  }
  SdkEvent(const SdkEvent&) = delete;
  SdkEvent& operator=(const SdkEvent&) = delete;

  // Adds a handler at the end; returns its id for Remove (0 for an empty handler,
  // which is not added).
  HandlerId Add(Handler handler) {
    if (!handler) return 0;
    HandlerId id = nextId().fetch_add(1, std::memory_order_relaxed);
    Entry entry{id, std::move(handler)};
    std::shared_ptr<const List> seen = list_.load();
    for (;;) {
      auto next = std::make_shared<List>(*seen);
      next->push_back(entry);
      if (list_.compare_exchange_weak(seen, std::shared_ptr<const List>(std::move(next)))) break;
    }
    return id;
  }

  // Removes the handler added under `id`; false when it is not there.
  bool Remove(HandlerId id) {
    std::shared_ptr<const List> seen = list_.load();
    for (;;) {
      auto next = std::make_shared<List>();
      bool found = false;
      for (const Entry& e : *seen) {
        if (!found && e.id == id) {
          found = true;
          continue;
        }
        next->push_back(e);
      }
      if (!found) return false;
      if (list_.compare_exchange_weak(seen, std::shared_ptr<const List>(std::move(next)))) {
        return true;
      }
    }
  }

  bool HasHandlers() const { return !list_.load()->empty(); }

  void Invoke(Args... args) const {
    std::shared_ptr<const List> handlers = list_.load();
    for (const Entry& e : *handlers) e.fn(args...);
  }

 private:
  struct Entry {
    HandlerId id;
    Handler fn;
  };
  using List = std::vector<Entry>;

  static std::atomic<HandlerId>& nextId() {
    static std::atomic<HandlerId> next{1};
    return next;
  }

  std::atomic<std::shared_ptr<const List>> list_;
};

}  // namespace TorvanSDK

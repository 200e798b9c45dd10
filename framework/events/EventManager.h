#pragma once
// The process-wide event bus: handlers registered under an event name and raised with
// zero to three arguments, plus two hand-off queues (event names and callbacks) that
// any thread may fill and the main loop pumps once per frame.
//
// Handlers, registrations and raises belong to the main thread; MainThreadDispatchEvent
// and Dispatch may be called from any thread. A handler that throws, or one whose
// argument types differ from the raise's, ends that raise: the later handlers are not
// called and the error is logged.
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/ordered_map.h"

// One registered handler: a callable of zero to three arguments. Two handlers are equal
// when they are the same function bound to the same object (or copies of one handler
// made from a callable).
class EventHandler {
 public:
  // A handler from any callable; equal only to its own copies.
  template <class... A>
  static EventHandler Of(std::type_identity_t<std::function<void(A...)>> fn) {
    static_assert(sizeof...(A) <= 3, "event handlers take at most three arguments");
    EventHandler h(typeid(void (*)(A...)),
                   std::make_shared<std::function<void(A...)>>(std::move(fn)));
    h.object_ = h.fn_.get();
    return h;
  }
  // A plain function; equal to every handler made from the same function.
  template <class... A>
  static EventHandler Func(void (*fn)(A...)) {
    EventHandler h = Of<A...>(std::function<void(A...)>(fn));
    h.object_ = nullptr;
    h.key_.assign(reinterpret_cast<const char*>(&fn), sizeof(fn));
    return h;
  }
  // A member function of an object.
  template <class T, class... A>
  static EventHandler Bind(T* object, void (T::*method)(A...)) {
    EventHandler h = Of<A...>(std::function<void(A...)>(
        [object, method](A... args) { (object->*method)(std::forward<A>(args)...); }));
    h.object_ = object;
    h.key_.assign(reinterpret_cast<const char*>(&method), sizeof(method));
    return h;
  }

  bool operator==(const EventHandler& o) const {
    return signature_ == o.signature_ && object_ == o.object_ && key_ == o.key_;
  }
  std::type_index signature() const { return signature_; }
  const std::shared_ptr<void>& function() const { return fn_; }

 private:
  EventHandler(std::type_index sig, std::shared_ptr<void> fn)
      : signature_(sig), fn_(std::move(fn)) {}
  std::type_index signature_;
  std::shared_ptr<void> fn_;
  const void* object_ = nullptr;
  std::string key_;
};

// Raised when a handler's argument types differ from those of the raise.
class EventArgumentError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

class EventManager {
 public:
  using Callback = std::function<void()>;

  static void AddEvent(const std::string& eventName, const EventHandler& handler);
  static void RemoveEvent(const std::string& eventName, const EventHandler& handler);
  static void RemoveAllEvents();

  // Runs every handler of the name in registration order. False (logged) when a handler
  // failed, which ends the raise.
  template <class... A>
  static bool DispatchEvent(const std::string& eventName, A&&... args) {
    static_assert(sizeof...(A) <= 3, "events carry at most three arguments");
    try {
      Raise(eventName, std::forward<A>(args)...);
      return true;
    } catch (const std::exception& e) {
      LogHandlerError(eventName, e.what());
    } catch (...) {
      LogHandlerError(eventName, "unknown error");
    }
    return false;
  }

  // Any thread: queue a name to raise (without arguments) or a callback to run on the
  // main thread.
  static void MainThreadDispatchEvent(const std::string& eventName);
  static void Dispatch(Callback callback);

  // The main-thread pump: up to five queued names, then up to five queued callbacks,
  // oldest first. An error ends the pump (logged); what is still queued waits.
  static void MainThreadCall();

  // Queue lengths (any thread).
  static int QueuedEventCount();
  static int QueuedCallbackCount();
  // Whether the name has at least one handler.
  static bool HasEvent(const std::string& eventName);

 private:
  template <class T>
  using Arg = std::conditional_t<std::is_convertible_v<T, const char*> &&
                                     !std::is_same_v<std::decay_t<T>, std::nullptr_t>,
                                 std::string, std::decay_t<T>>;

  template <class... A>
  static void Raise(const std::string& eventName, A&&... args) {
    using Fn = std::function<void(Arg<A>...)>;
    const std::type_index sig = typeid(void (*)(Arg<A>...));
    for (const EventHandler& h : Handlers(eventName)) {
      if (h.signature() != sig)
        throw EventArgumentError("a handler of \"" + eventName +
                                 "\" takes other arguments than the raise gives");
      auto& fn = *static_cast<Fn*>(h.function().get());
      if (fn) fn(Arg<A>(args)...);
    }
  }
  // A copy of the name's handler list (empty when the name has none).
  static std::vector<EventHandler> Handlers(const std::string& eventName);
  static void LogHandlerError(const std::string& eventName, const std::string& what);

  struct Bus {
    engine::OrderedMap<std::string, std::vector<EventHandler>> events;
    std::mutex queueMutex;
    std::deque<std::string> calllist;
    std::deque<Callback> MainThreadCallList;
  };
  static Bus& bus();
};

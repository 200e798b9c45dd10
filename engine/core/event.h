#pragma once
// An event with bindings made in templates (an operation of a component, by name,
// with an optional fixed argument) and listeners added at run time. Invoking runs
// the bindings in order, then the listeners in order.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/value.h"

namespace engine {

class Component;

struct EventBinding {
  Component* target = nullptr;
  std::string operation;
  Value argument;  // used when the binding has a fixed argument
  bool fixedArgument = false;
};

// Runs a binding (defined with the component registry).
void runEventBinding(const EventBinding& binding, const Value& dynamicArg);

template <class... Args>
class Event {
  static_assert(sizeof...(Args) <= 1, "events carry at most one argument");

 public:
  using Listener = std::function<void(Args...)>;

  int addListener(Listener l) {
    int id = nextId_++;
    listeners_.push_back({id, std::move(l)});
    return id;
  }
  void removeListener(int id) {
    std::erase_if(listeners_, [id](auto& p) { return p.first == id; });
  }
  // Removes the run-time listeners; the template bindings stay.
  void removeAllListeners() { listeners_.clear(); }
  void addBinding(EventBinding b) { bindings_.push_back(std::move(b)); }
  const std::vector<EventBinding>& bindings() const { return bindings_; }
  void clearBindings() { bindings_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }

  void invoke(Args... args) {
    Value dyn = toValue(args...);
    auto bindings = bindings_;
    for (auto& b : bindings) runEventBinding(b, dyn);
    auto copy = listeners_;
    for (auto& [id, l] : copy)
      if (l) l(args...);
  }

 private:
  static Value toValue() { return {}; }
  template <class A>
  static Value toValue(const A& a) {
    if constexpr (std::is_same_v<A, bool>)
      return Value(a);
    else if constexpr (std::is_integral_v<A> || std::is_enum_v<A>)
      return Value(static_cast<int>(a));
    else if constexpr (std::is_floating_point_v<A>)
      return Value(static_cast<float>(a));
    else if constexpr (std::is_convertible_v<A, std::string>)
      return Value(std::string(a));
    else
      return Value{};
  }
  std::vector<EventBinding> bindings_;
  std::vector<std::pair<int, Listener>> listeners_;
  int nextId_ = 1;
};

}  // namespace engine

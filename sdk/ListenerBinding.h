#pragma once
// What the listener proxies share: short names of the bridge's argument kinds for
// their method bindings, and making a proxy that is recorded as its class's `instance`.
#include <memory>
#include <utility>

#include "engine/bridge/bridge.h"

namespace TorvanSDK::binding {

using engine::bridge::JavaArgs;
using engine::bridge::JavaKind;

inline constexpr JavaKind S = JavaKind::String;
inline constexpr JavaKind B = JavaKind::Boolean;
inline constexpr JavaKind I = JavaKind::Int;
inline constexpr JavaKind D = JavaKind::Double;

template <class T, class... A>
std::shared_ptr<T> makeRecorded(A&&... args) {
  auto p = std::make_shared<T>(std::forward<A>(args)...);
  T::instance.store(p);
  return p;
}

}  // namespace TorvanSDK::binding

#pragma once
// What the SDK's configuration records share when they write themselves as JSON: an
// optional value (a text, a flag) is written as itself, or as null when it is absent.
#include <optional>

#include "engine/codec/json.h"

namespace TorvanSDK {

template <class T>
void PutOrNull(engine::Json& j, const char* key, const std::optional<T>& v) {
  if (v) {
    j[key] = *v;
  } else {
    j[key] = nullptr;
  }
}

}  // namespace TorvanSDK

#pragma once
// What the SDK's configuration records share when they write themselves as JSON: an
// optional text is written as itself, or as null when it is absent.
#include <optional>
#include <string>

#include "engine/codec/json.h"

namespace TorvanSDK {

inline void PutOrNull(engine::Json& j, const char* key, const std::optional<std::string>& v) {
  if (v) {
    j[key] = *v;
  } else {
    j[key] = nullptr;
  }
}

}  // namespace TorvanSDK

#pragma once
// A list of records that the SDK sends as a JSON array.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/codec/json.h"
#include "engine/core/log.h"

namespace TorvanSDK {

template <class T>
struct Response {
  std::vector<T> list;

  // The array text read element by element with T::FromJson. Nothing (and a warning
  // in the log) when the text is not JSON, not an array or holds an element that is
  // not a record.
  static std::optional<Response> FromJsonArray(std::string_view text) {
    std::string err;
    std::optional<engine::Json> json = engine::parseJson(text, &err);
    if (!json) {
      engine::logWarning("Response: the SDK's list is not JSON: " + err);
      return std::nullopt;
    }
    if (!json->is_array()) {
      engine::logWarning("Response: the SDK's list is not a JSON array");
      return std::nullopt;
    }
    Response out;
    out.list.reserve(json->size());
    for (const engine::Json& element : *json) {
      T item;
      if (!T::FromJson(element, item)) {
        engine::logWarning("Response: an element of the SDK's list is not a record");
        return std::nullopt;
      }
      out.list.push_back(std::move(item));
    }
    return out;
  }
};

}  // namespace TorvanSDK

#pragma once
// Reading the members of a server reply as the framework's handlers do: a member's
// text (a string as it stands, a number as decimal text) and the reply's `code` read
// as an integer (a number, or a string of decimal digits).
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/codec/json.h"

namespace TorvanFW::Reply {

inline std::string Text(const engine::Json& obj, std::string_view key) {
  const engine::Json* v = engine::jsonMember(obj, key);
  if (!v) return "";
  if (v->is_string()) return v->get<std::string>();
  if (v->is_number_integer()) return std::to_string(v->get<std::int64_t>());
  if (v->is_number()) return engine::dumpJson(*v);
  if (v->is_boolean()) return v->get<bool>() ? "true" : "false";
  return "";
}

inline bool Has(const engine::Json& obj, std::string_view key) {
  return engine::jsonMember(obj, key) != nullptr;
}

// The reply's `code`; `def` when missing or not an integer.
inline std::int64_t Code(const engine::Json& obj, std::int64_t def = 0) {
  const engine::Json* v = engine::jsonMember(obj, "code");
  if (!v) return def;
  if (v->is_number_integer()) return v->get<std::int64_t>();
  if (v->is_string()) {
    const std::string s = v->get<std::string>();
    std::int64_t out = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    if (ec == std::errc() && p == s.data() + s.size() && !s.empty()) return out;
  }
  return def;
}

}  // namespace TorvanFW::Reply

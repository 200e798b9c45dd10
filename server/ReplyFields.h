#pragma once
// Reading the members of a server reply as the framework's handlers do: a member's
// text (a string as it stands, a number as decimal text) and the reply's `code`.
//
// One rule for `code`, used by every reader of a reply (the roads, the start-up report,
// the log upload and feedback, the account, save, ranking, level and order handlers,
// the test scenes): a JSON integer, or a string of decimal digits with an optional
// leading '-' ("1", "-3"), within 64 bits. Anything else (a fraction, a boolean, other
// text, a missing member, a reply that is not an object) is no code.
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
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

// The reply's `code` by the rule above; none when there is no code.
inline std::optional<std::int64_t> CodeOf(const engine::Json& obj) {
  const engine::Json* v = engine::jsonMember(obj, "code");
  if (!v) return std::nullopt;
  if (v->is_number_unsigned()) {
    const auto u = v->get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      return std::nullopt;
    return static_cast<std::int64_t>(u);
  }
  if (v->is_number_integer()) return v->get<std::int64_t>();
  if (!v->is_string()) return std::nullopt;
  const std::string& s = v->get_ref<const std::string&>();
  const std::size_t digits = !s.empty() && s[0] == '-' ? 1 : 0;
  if (s.size() == digits) return std::nullopt;
  for (std::size_t i = digits; i < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return std::nullopt;
  std::int64_t out = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return out;
}

inline std::optional<std::int64_t> CodeOf(const std::optional<engine::Json>& reply) {
  return reply ? CodeOf(*reply) : std::nullopt;
}

// The reply's `code`; `def` when there is none.
inline std::int64_t Code(const engine::Json& obj, std::int64_t def = 0) {
  return CodeOf(obj).value_or(def);
}

// Whether a reply (possibly none) has the code `code`.
inline bool CodeIs(const std::optional<engine::Json>& reply, std::int64_t code) {
  return CodeOf(reply) == code;
}

}  // namespace TorvanFW::Reply

#pragma once
// JSON helpers over nlohmann::ordered_json (objects keep their insertion order). Nothing
// here throws: parse failures come back as an empty optional with a message, and the typed
// getters give their default for a missing key, a wrong type or a value out of range.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/json_number.h"

namespace engine {

using Json = nlohmann::ordered_json;

// Nesting deeper than this is refused before parsing (the parser recurses per level).
inline constexpr int kJsonMaxDepth = 256;

// Parses one JSON value (surrounding whitespace allowed, nothing else after it).
std::optional<Json> parseJson(std::string_view text, std::string* err = nullptr);

// Compact text, no spaces. Invalid UTF-8 in strings is replaced by U+FFFD instead of throwing.
std::string dumpJson(const Json& value);

// The member `key` of `obj`, or null when `obj` is not an object or has no such member.
const Json* jsonMember(const Json& obj, std::string_view key);

bool jsonGetBool(const Json& obj, std::string_view key, bool def = false);
// Integers only (a fractional number is a wrong type); out of range gives the default.
int jsonGetInt(const Json& obj, std::string_view key, int def = 0);
std::int64_t jsonGetInt64(const Json& obj, std::string_view key, std::int64_t def = 0);
// Any number.
double jsonGetDouble(const Json& obj, std::string_view key, double def = 0.0);
std::string jsonGetString(const Json& obj, std::string_view key, std::string def = {});

}  // namespace engine

/*
 * Turns text into Json and back with failures reported as values, and reads typed members with a
 * fallback. parseJson first measures bracket depth with a cheap scan, because the parser's own
 * recursion must never meet text that is too deep. The jsonGet functions share one lookup,
 * jsonMember, so a non-object and a missing key both end at the caller's default.
 */
#include "engine/codec/json.h"

#include "engine/core/json_number.h"

namespace engine {
namespace {

// Deepest array/object nesting of the text, counting brackets outside strings only.
int nestingDepth(std::string_view text, int stopAt) {
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        // Steps over the escaped character, so the quote in \" does not end the string.
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > deepest) deepest = depth;
      // Stops at the first level past the limit: with 256, the 257th open bracket ends the scan.
      if (deepest > stopAt) return deepest;
    } else if (c == ']' || c == '}') {
      // Stray closers can take this below zero; the parser rejects such text at that closer
      // anyway.
      --depth;
    }
  }
  return deepest;
}

void setErr(std::string* err, std::string msg) {
  if (err) *err = std::move(msg);
}

}  // namespace

std::optional<Json> parseJson(std::string_view text, std::string* err) {
  if (nestingDepth(text, kJsonMaxDepth) > kJsonMaxDepth) {
    setErr(err, "JSON nested deeper than " + std::to_string(kJsonMaxDepth) + " levels");
    return std::nullopt;
  }
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const std::exception& e) {
    setErr(err, e.what());
  } catch (...) {
    setErr(err, "JSON parse failed");
  }
  return std::nullopt;
}

std::string dumpJson(const Json& value) {
  try {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
  } catch (...) {
    return {};  // only allocation failure can get here
  }
}

const Json* jsonMember(const Json& obj, std::string_view key) {
  if (!obj.is_object()) return nullptr;
  const auto it = obj.find(std::string(key));
  // Points into obj, so it is valid only while obj lives and is not modified.
  return it == obj.end() ? nullptr : &*it;
}

bool jsonGetBool(const Json& obj, std::string_view key, bool def) {
  const Json* v = jsonMember(obj, key);
  return v && v->is_boolean() ? v->get<bool>() : def;
}

std::int64_t jsonGetInt64(const Json& obj, std::string_view key, std::int64_t def) {
  const Json* v = jsonMember(obj, key);
  // The stored type decides, not the value: 3.0 is held as a floating-point number and gives def.
  if (!v || !v->is_number_integer()) return def;
  return jsonNumber<std::int64_t>(*v).value_or(def);
}

int jsonGetInt(const Json& obj, std::string_view key, int def) {
  const Json* v = jsonMember(obj, key);
  if (!v || !v->is_number_integer()) return def;
  return jsonNumber<int>(*v).value_or(def);
}

double jsonGetDouble(const Json& obj, std::string_view key, double def) {
  const Json* v = jsonMember(obj, key);
  return v && v->is_number() ? v->get<double>() : def;
}

std::string jsonGetString(const Json& obj, std::string_view key, std::string def) {
  const Json* v = jsonMember(obj, key);
  return v && v->is_string() ? v->get<std::string>() : std::move(def);
}

}  // namespace engine

/*
 * Turns a parsed JSON template into a JsonSave, or into an error text that names the first problem
 * found. FromJson walks the two lists and the two strings in turn, using the Take helpers for
 * typed fields, and checks number ranges and list lengths itself. The result is built in a local
 * object, so a caller gets a complete template or nothing.
 */
#include "data/player/JsonSave.h"

#include <cmath>
#include <limits>
#include <utility>

namespace {

// A template's number as a float: finite and within the float range.
bool FitsFloat(double v) {
  // A value such as 1e39 is a finite double but lies above the float maximum of about 3.4e38, so
  // both tests are needed.
  return std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max();
}

// Numbers of JSON may come as integers or doubles; strings must be strings. A missing
// key keeps the default.

bool TakeDouble(const engine::Json& obj, std::string_view key, double& out) {
  // The helpers return false only for a value of the wrong kind; a null counts as missing, so it
  // returns true and leaves out untouched.
  const engine::Json* v = engine::jsonMember(obj, key);
  if (!v || v->is_null()) return true;
  if (!v->is_number()) return false;
  out = v->get<double>();
  return true;
}

bool TakeInt(const engine::Json& obj, std::string_view key, std::int32_t& out) {
  const engine::Json* v = engine::jsonMember(obj, key);
  if (!v || v->is_null()) return true;
  // A number written with a fraction part, even 1.0, is not an integer here and is refused.
  if (!v->is_number_integer()) return false;
  // Read at 64 bits first so that the range test sees the value before narrowing: 2147483648 is
  // refused instead of wrapping to a negative number.
  const std::int64_t wide = v->get<std::int64_t>();
  if (wide < std::numeric_limits<std::int32_t>::min() ||
      wide > std::numeric_limits<std::int32_t>::max())
    return false;
  out = static_cast<std::int32_t>(wide);
  return true;
}

bool TakeString(const engine::Json& obj, std::string_view key, std::string& out) {
  const engine::Json* v = engine::jsonMember(obj, key);
  if (!v || v->is_null()) return true;
  if (!v->is_string()) return false;
  out = v->get<std::string>();
  return true;
}

std::string Index(std::size_t i) { return std::to_string(i); }

}  // namespace

// The err text is written only on failure and may be null; on success it keeps its earlier
// content.
std::optional<JsonSave> JsonSave::FromJson(const engine::Json& json, std::string* err) {
  const auto fail = [&](std::string msg) -> std::optional<JsonSave> {
    if (err) *err = std::move(msg);
    return std::nullopt;
  };
  if (!json.is_object()) return fail("the template is not a JSON object");
  JsonSave out;
  // A missing or null list is accepted and stays empty.
  if (const engine::Json* list = engine::jsonMember(json, "jsonmodelDataList");
      list && !list->is_null()) {
    if (!list->is_array()) return fail("jsonmodelDataList is not an array");
    for (std::size_t i = 0; i < list->size(); ++i) {
      const engine::Json& e = (*list)[i];
      if (!e.is_object()) return fail("jsonmodelDataList[" + Index(i) + "] is not an object");
      JsonModelData d;
      // The chain stops at the first bad field, so the message gives the entry's index but not the
      // field.
      const bool ok =
          TakeDouble(e, "v3X", d.v3X) && TakeDouble(e, "v3Y", d.v3Y) &&
          TakeDouble(e, "rotationZ", d.rotationZ) && TakeDouble(e, "colorH", d.colorH) &&
          TakeDouble(e, "colorS", d.colorS) && TakeDouble(e, "colorV", d.colorV) &&
          TakeString(e, "spriteName", d.spriteName) && TakeInt(e, "spriteIndex", d.spriteIndex) &&
          TakeInt(e, "isClose", d.isClose) && TakeDouble(e, "normalV3X", d.normalV3X) &&
          TakeDouble(e, "normalV3Y", d.normalV3Y) && TakeInt(e, "rotationY", d.rotationY);
      if (!ok) return fail("jsonmodelDataList[" + Index(i) + "] has a value of the wrong type");
      // Range is tested apart from type so that each gets its own message; the integer fields were
      // already checked by TakeInt.
      for (double v :
           {d.v3X, d.v3Y, d.rotationZ, d.colorH, d.colorS, d.colorV, d.normalV3X, d.normalV3Y})
        if (!FitsFloat(v))
          return fail("jsonmodelDataList[" + Index(i) + "] has a number out of range");
      out.jsonmodelDataList.push_back(std::move(d));
    }
  }
  if (const engine::Json* list = engine::jsonMember(json, "modelDataTypeList");
      list && !list->is_null()) {
    if (!list->is_array()) return fail("modelDataTypeList is not an array");
    for (const engine::Json& e : *list) {
      if (!e.is_string()) return fail("modelDataTypeList holds a value that is not a string");
      out.modelDataTypeList.push_back(e.get<std::string>());
    }
  }
  if (!TakeString(json, "smallStr", out.smallStr) || !TakeString(json, "bigStr", out.bigStr))
    return fail("smallStr or bigStr is not a string");
  // Compared only after both lists are read: three entries with no modelDataTypeList fail as 3
  // against 0, while a template with neither list passes as 0 against 0.
  if (out.jsonmodelDataList.size() != out.modelDataTypeList.size())
    return fail("jsonmodelDataList and modelDataTypeList differ in length");
  return out;
}

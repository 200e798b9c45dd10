/*
 * Looks up registered component types, runs bound events by operation name and turns template JSON
 * into field values. Setters built by TypeBuilder call FieldCodec readers, which lean on the
 * helpers here: readFloats for number lists, refPath for references and readBindings for events. A
 * reader that fails returns false with a message in err, which list readers prefix with the
 * element's index. References and calls are resolved through FieldContext.
 */
#include "engine/core/registry.h"

#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/registration.h"

namespace engine {

ComponentRegistry& ComponentRegistry::instance() {
  static ComponentRegistry r;
  return r;
}

const ComponentType* ComponentRegistry::byName(const std::string& name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : &it->second;
}

// The returned pointer leads into a node of types_, a std::map, so it stays valid as further types
// are added.
const ComponentType* ComponentRegistry::byType(std::type_index type) const {
  auto it = byIndex_.find(type);
  return it == byIndex_.end() ? nullptr : it->second;
}

std::string ComponentRegistry::nameOf(const Component& c) const {
  auto* t = of(c);
  return t ? t->name : std::string("?");
}

void runEventBinding(const EventBinding& b, const Value& dynamicArg) {
  // A binding without a target does nothing; otherwise a fixed argument wins over the value the
  // event passes.
  if (!b.target) return;
  if (!b.target->callOperation(b.operation, b.fixedArgument ? b.argument : dynamicArg))
    logError("bound operation '" + b.operation + "' not found on " +
             ComponentRegistry::instance().nameOf(*b.target));
}

// Elements are written as they are read, so a failure at j[1] leaves out[0] already changed.
bool readFloats(const Json& j, float* out, int n, std::string& err) {
  if (!j.is_array() || static_cast<int>(j.size()) != n) {
    err = "expected a list of " + std::to_string(n) + " numbers";
    return false;
  }
  for (int i = 0; i < n; ++i) {
    const std::optional<float> v = jsonNumber<float>(j[i]);
    if (!v) {
      err = "expected a list of " + std::to_string(n) + " numbers in range";
      return false;
    }
    out[i] = *v;
  }
  return true;
}

bool FieldCodec<Color>::read(const Json& j, FieldContext&, Color& out, std::string& err) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    unsigned r = 0, g = 0, b = 0, a = 255;
    // "#FF8000" gives 255, 128, 0 and leaves a at 255, so the colour is opaque.
    if (s.size() == 7 && s[0] == '#' &&
        std::sscanf(s.c_str() + 1, "%02x%02x%02x", &r, &g, &b) == 3) {
    } else if (s.size() == 9 && s[0] == '#' &&
               std::sscanf(s.c_str() + 1, "%02x%02x%02x%02x", &r, &g, &b, &a) == 4) {
    } else {
      err = "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"";
      return false;
    }
    out = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    return true;
  }
  float v[4] = {1, 1, 1, 1};
  if (j.is_array() && j.size() == 3) {
    if (!readFloats(j, v, 3, err)) return false;
  } else if (!readFloats(j, v, 4, err)) {
    err = "expected a colour [r, g, b] or [r, g, b, a]";
    return false;
  }
  out = {v[0], v[1], v[2], v[3]};
  return true;
}

// An empty path is a valid reference to the holding object, so failure shows through err alone.
// Callers test err.empty(), so err must be empty on entry.
std::string refPath(const Json& j, std::string& err, bool& isNull) {
  isNull = false;
  if (j.is_null()) {
    isNull = true;
    return {};
  }
  if (j.is_object() && j.contains("$ref") && j["$ref"].is_string())
    return j["$ref"].get<std::string>();
  err = "expected a reference {\"$ref\": \"path\"}";
  return {};
}

bool FieldCodec<SceneObject*>::read(const Json& j, FieldContext& ctx, SceneObject*& out,
                                    std::string& err) {
  bool isNull = false;
  std::string path = refPath(j, err, isNull);
  if (isNull) {
    out = nullptr;
    return true;
  }
  if (!err.empty()) return false;
  out = ctx.resolveObject(path);
  if (!out) {
    err = "no object at path '" + path + "'";
    return false;
  }
  return true;
}

// Appends to out, and entries read before a failing one stay there. The Event codec passes a
// temporary vector, so a bad list leaves the event's bindings as they were.
bool readBindings(const Json& j, FieldContext& ctx, std::vector<EventBinding>& out,
                  std::string& err) {
  if (!j.is_array()) {
    err = "expected a list of {\"$call\": \"path:Type.Operation\"}";
    return false;
  }
  for (std::size_t i = 0; i < j.size(); ++i) {
    const Json& e = j[i];
    if (!e.is_object() || !e.contains("$call") || !e["$call"].is_string()) {
      err = "[" + std::to_string(i) + "]: expected {\"$call\": \"path:Type.Operation\"}";
      return false;
    }
    EventBinding b;
    if (!ctx.resolveCall(e["$call"].get<std::string>(), b, err)) {
      err = "[" + std::to_string(i) + "]: " + err;
      return false;
    }
    if (e.contains("arg")) {
      const Json& a = e["arg"];
      b.fixedArgument = true;
      // The integer test precedes the float one, so 3 is stored as an int. A null, list or object
      // clears fixedArgument again, and the event's own value is passed.
      if (a.is_boolean())
        b.argument = a.get<bool>();
      else if (a.is_number_integer())
        b.argument = a.get<int>();
      else if (auto f = jsonNumber<float>(a))
        b.argument = *f;
      else if (a.is_string())
        b.argument = a.get<std::string>();
      else
        b.fixedArgument = false;
    }
    out.push_back(std::move(b));
  }
  return true;
}

void registerCoreComponents() {}

}  // namespace engine

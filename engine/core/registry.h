#pragma once
// The component registry: every component type that templates may name registers
// itself here with the fields templates may set and the operations that bound
// events, delayed invocation and messages may call by name.
//
//   auto& t = engine::ComponentRegistry::instance().add<Slider>("Slider");
//   t.field("min", &Slider::minValue).field("onValueChanged", &Slider::onValueChanged);
//   t.op("SetValue", &Slider::setValue);
//
// Each module with component types has a registration function that adds them,
// declared in its registration.h (engine/core/registration.h and its siblings);
// registering a type twice is harmless.
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/json_number.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/tracked.h"
#include "engine/core/value.h"

namespace engine {

using Json = nlohmann::ordered_json;

// What a field reader may ask of the template being loaded.
class FieldContext {
 public:
  virtual ~FieldContext() = default;
  // An object by path relative to the object that holds the component ("" is that
  // object, ".." its parent, "BG/Slider" a descendant). Null when absent.
  virtual SceneObject* resolveObject(const std::string& path) = 0;
  // An asset of a kind ("sprite", "material", "audio", "text", "template") by
  // reference; null with `err` set when it cannot be loaded.
  virtual std::shared_ptr<void> resolveAsset(const std::string& kind, const std::string& ref,
                                             std::string& err) = 0;
  // Resolves "path:Type.Operation" to a binding.
  virtual bool resolveCall(const std::string& spec, EventBinding& out, std::string& err) = 0;
};

// How a field of C++ type M is read from template JSON. Specialised below for the
// core types and elsewhere for asset types.
template <class M, class Enable = void>
struct FieldCodec;

using FieldSetter = std::function<bool(Component&, const Json&, FieldContext&, std::string& err)>;
using OperationFn = std::function<void(Component&, const Value&)>;

class ComponentType {
 public:
  std::string name;
  std::type_index type = typeid(void);
  const ComponentType* base = nullptr;
  std::function<std::unique_ptr<Component>()> make;
  std::map<std::string, FieldSetter> fields;
  std::map<std::string, OperationFn> operations;

  const FieldSetter* findField(const std::string& f) const {
    for (auto* t = this; t; t = t->base)
      if (auto it = t->fields.find(f); it != t->fields.end()) return &it->second;
    return nullptr;
  }
  const OperationFn* findOperation(const std::string& op) const {
    for (auto* t = this; t; t = t->base)
      if (auto it = t->operations.find(op); it != t->operations.end()) return &it->second;
    return nullptr;
  }
  bool isOrDerivesFrom(const std::string& n) const {
    for (auto* t = this; t; t = t->base)
      if (t->name == n) return true;
    return false;
  }
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(ComponentType& t) : t_(t) {}

  template <class M>
  TypeBuilder& field(const std::string& name, M T::*member) {
    t_.fields[name] = [member](Component& c, const Json& j, FieldContext& ctx, std::string& err) {
      return FieldCodec<M>::read(j, ctx, static_cast<T&>(c).*member, err);
    };
    return *this;
  }
  // A tracked field (tracked.h): read as its value, then assigned.
  template <class M>
  TypeBuilder& field(const std::string& name, Tracked<M> T::*member) {
    t_.fields[name] = [member](Component& c, const Json& j, FieldContext& ctx, std::string& err) {
      Tracked<M>& f = static_cast<T&>(c).*member;
      M value = f.get();
      if (!FieldCodec<M>::read(j, ctx, value, err)) return false;
      f = std::move(value);
      return true;
    };
    return *this;
  }
  // An enumeration field given by member name (or by number); a tracked one too.
  template <class E>
  TypeBuilder& enumField(const std::string& name, E T::*member, std::vector<std::string> names) {
    t_.fields[name] = enumSetter<E>(member, std::move(names));
    return *this;
  }
  template <class E>
  TypeBuilder& enumField(const std::string& name, Tracked<E> T::*member,
                         std::vector<std::string> names) {
    t_.fields[name] = enumSetter<E>(member, std::move(names));
    return *this;
  }
  // A field with a reader of its own.
  TypeBuilder& custom(const std::string& name,
                      std::function<bool(T&, const Json&, FieldContext&, std::string&)> read) {
    t_.fields[name] = [read](Component& c, const Json& j, FieldContext& ctx, std::string& err) {
      return read(static_cast<T&>(c), j, ctx, err);
    };
    return *this;
  }

  TypeBuilder& op(const std::string& name, void (T::*fn)()) {
    t_.operations[name] = [fn](Component& c, const Value&) { (static_cast<T&>(c).*fn)(); };
    return *this;
  }
  template <class A>
  TypeBuilder& op(const std::string& name, void (T::*fn)(A)) {
    using D = std::decay_t<A>;
    t_.operations[name] = [fn](Component& c, const Value& v) {
      T& self = static_cast<T&>(c);
      if constexpr (std::is_same_v<D, bool>)
        (self.*fn)(valueAsBool(v));
      else if constexpr (std::is_enum_v<D>)
        (self.*fn)(static_cast<D>(valueAsInt(v)));
      else if constexpr (std::is_integral_v<D>)
        (self.*fn)(static_cast<D>(valueAsInt(v)));
      else if constexpr (std::is_floating_point_v<D>)
        (self.*fn)(static_cast<D>(valueAsFloat(v)));
      else
        (self.*fn)(valueAsString(v));
    };
    return *this;
  }
  TypeBuilder& op(const std::string& name, std::function<void(T&, const Value&)> fn) {
    t_.operations[name] = [fn](Component& c, const Value& v) { fn(static_cast<T&>(c), v); };
    return *this;
  }

 private:
  // Reads an enumeration of type E by member name (or by number) into `member`, a field
  // of type E or Tracked<E>.
  template <class E, class M>
  static FieldSetter enumSetter(M T::*member, std::vector<std::string> names) {
    return [member, names = std::move(names)](Component& c, const Json& j, FieldContext&,
                                              std::string& err) {
      if (j.is_number_integer()) {
        static_cast<T&>(c).*member = static_cast<E>(j.get<int>());
        return true;
      }
      if (j.is_string()) {
        for (std::size_t i = 0; i < names.size(); ++i)
          if (names[i] == j.get<std::string>()) {
            static_cast<T&>(c).*member = static_cast<E>(i);
            return true;
          }
      }
      err = "not a member of the enumeration: " + j.dump();
      return false;
    };
  }

  ComponentType& t_;
};

class ComponentRegistry {
 public:
  static ComponentRegistry& instance();

  // Registers T under `name`; `Base`, when given, is a registered base class whose
  // fields and operations T inherits.
  template <class T, class Base = void>
  TypeBuilder<T> add(const std::string& name) {
    auto& t = types_[name];
    t.name = name;
    t.type = typeid(T);
    if constexpr (std::is_abstract_v<T>) {
      t.make = nullptr;
    } else {
      t.make = [] { return std::unique_ptr<Component>(new T()); };
    }
    if constexpr (!std::is_void_v<Base>) t.base = byType(typeid(Base));
    byIndex_[t.type] = &t;
    return TypeBuilder<T>(t);
  }
  const ComponentType* byName(const std::string& name) const;
  const ComponentType* byType(std::type_index type) const;
  const ComponentType* of(const Component& c) const { return byType(typeid(c)); }
  // The registered name of a component's class ("?" when unregistered).
  std::string nameOf(const Component& c) const;

 private:
  std::map<std::string, ComponentType> types_;
  std::map<std::type_index, const ComponentType*> byIndex_;
};

// ---- field readers of the core types

template <>
struct FieldCodec<bool> {
  static bool read(const Json& j, FieldContext&, bool& out, std::string& err) {
    if (j.is_boolean()) {
      out = j.get<bool>();
      return true;
    }
    if (j.is_number_integer()) {
      out = j.get<int>() != 0;
      return true;
    }
    err = "expected a boolean";
    return false;
  }
};
template <class N>
struct FieldCodec<N, std::enable_if_t<std::is_arithmetic_v<N> && !std::is_same_v<N, bool>>> {
  static bool read(const Json& j, FieldContext&, N& out, std::string& err) {
    const std::optional<N> n = jsonNumber<N>(j);
    if (!n) {
      err = "expected a number in range";
      return false;
    }
    out = *n;
    return true;
  }
};
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static bool read(const Json& j, FieldContext&, E& out, std::string& err) {
    if (!j.is_number_integer()) {
      err = "expected an enumeration value (number)";
      return false;
    }
    out = static_cast<E>(j.get<int>());
    return true;
  }
};
template <>
struct FieldCodec<std::string> {
  static bool read(const Json& j, FieldContext&, std::string& out, std::string& err) {
    if (!j.is_string()) {
      err = "expected a string";
      return false;
    }
    out = j.get<std::string>();
    return true;
  }
};
bool readFloats(const Json& j, float* out, int n, std::string& err);
template <>
struct FieldCodec<Vec2> {
  static bool read(const Json& j, FieldContext&, Vec2& out, std::string& err) {
    return readFloats(j, &out.x, 2, err);
  }
};
template <>
struct FieldCodec<Vec3> {
  static bool read(const Json& j, FieldContext&, Vec3& out, std::string& err) {
    if (j.is_array() && j.size() == 2) return readFloats(j, &out.x, 2, err);
    return readFloats(j, &out.x, 3, err);
  }
};
// Colours as [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> {
  static bool read(const Json& j, FieldContext&, Color& out, std::string& err);
};
template <>
struct FieldCodec<SceneObject*> {
  static bool read(const Json& j, FieldContext& ctx, SceneObject*& out, std::string& err);
};
std::string refPath(const Json& j, std::string& err, bool& isNull);
template <class T>
struct FieldCodec<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static bool read(const Json& j, FieldContext& ctx, T*& out, std::string& err) {
    bool isNull = false;
    std::string path = refPath(j, err, isNull);
    if (isNull) {
      out = nullptr;
      return true;
    }
    if (!err.empty()) return false;
    SceneObject* o = ctx.resolveObject(path);
    if (!o) {
      err = "no object at path '" + path + "'";
      return false;
    }
    out = o->getComponent<T>();
    if (!out) {
      err = "the object at '" + path + "' has no component of the field's type";
      return false;
    }
    return true;
  }
};
template <class M>
struct FieldCodec<std::vector<M>> {
  static bool read(const Json& j, FieldContext& ctx, std::vector<M>& out, std::string& err) {
    if (!j.is_array()) {
      err = "expected a list";
      return false;
    }
    std::vector<M> tmp;
    for (std::size_t i = 0; i < j.size(); ++i) {
      M m{};
      if (!FieldCodec<M>::read(j[i], ctx, m, err)) {
        err = "[" + std::to_string(i) + "]: " + err;
        return false;
      }
      tmp.push_back(std::move(m));
    }
    out = std::move(tmp);
    return true;
  }
};
bool readBindings(const Json& j, FieldContext& ctx, std::vector<EventBinding>& out,
                  std::string& err);
template <class... A>
struct FieldCodec<Event<A...>> {
  static bool read(const Json& j, FieldContext& ctx, Event<A...>& out, std::string& err) {
    std::vector<EventBinding> b;
    if (!readBindings(j, ctx, b, err)) return false;
    out.clearBindings();
    for (auto& x : b) out.addBinding(std::move(x));
    return true;
  }
};

}  // namespace engine

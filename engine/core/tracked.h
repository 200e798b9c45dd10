#pragma once
// A component field that tells its scene when it changes what the scene shows.
//
// A field the renderer draws from is declared Tracked<T> with its component as the
// owner:
//
//   Tracked<Color> color{this, Color::white()};
//
// Reading converts to the value (`Color c = image->color;`, `image->color->a`,
// `text->text.get().size()`); writing is assignment (`image->color = c;`) or modify()
// for a change in place. Giving a field a different value marks the owner's scene
// changed (Component::markChanged); the same value changes nothing, so code that sets
// a field every frame to what it already holds leaves a still screen still. There is
// no other way to write the value. What a pointer field points at is read through it
// only: sprites and fonts do not change once shown, and a graphic's material is
// changed through Graphic::ownMaterial(), which marks the change.
#include <concepts>
#include <cstring>
#include <ostream>
#include <type_traits>
#include <utility>

#include "engine/core/object.h"

namespace engine {

template <class T>
class Tracked {
 public:
  explicit Tracked(Component* owner, T value = T{}) : owner_(owner), value_(std::move(value)) {}
  Tracked(const Tracked&) = delete;
  // Takes the other field's value; the owner stays.
  Tracked& operator=(const Tracked& other) { return *this = other.value_; }

  Tracked& operator=(T value) {
    if (!same(value_, value)) {
      value_ = std::move(value);
      if (owner_) owner_->markChanged();
    }
    return *this;
  }
  // Changes the value in place through `edit(T&)`; marks the scene when it differs.
  template <class F>
  void modify(F&& edit) {
    T copy = value_;
    std::forward<F>(edit)(copy);
    *this = std::move(copy);
  }

  const T& get() const { return value_; }
  operator const T&() const { return value_; }  // NOLINT: reads as the value
  // Members of the value; for a smart pointer, of what it points at (read only).
  auto operator->() const {
    if constexpr (requires { typename T::element_type; })
      return static_cast<const typename T::element_type*>(value_.get());
    else
      return &value_;
  }
  // What a smart pointer points at (read only).
  const auto& operator*() const requires requires { typename T::element_type; }
  { return static_cast<const typename T::element_type&>(*value_); }
  explicit operator bool() const
      requires(!std::is_arithmetic_v<T> && std::is_constructible_v<bool, const T&>) {
    return static_cast<bool>(value_);
  }

  template <class U>
  requires(!std::is_same_v<U, Tracked>) && requires(const T& t, const U& u) {
    { t == u } -> std::convertible_to<bool>;
  }
  friend bool operator==(const Tracked& a, const U& b) { return a.value_ == b; }
  friend bool operator==(const Tracked& a, const Tracked& b) { return a.value_ == b.value_; }
  friend std::ostream& operator<<(std::ostream& os, const Tracked& t) requires
      requires(std::ostream& o, const T& v) {
    o << v;
  }
  { return os << t.value_; }

 private:
  // Bit for bit for plain values (a NaN written again is no change; padding that
  // differs only marks a change too many), else ==.
  static bool same(const T& a, const T& b) {
    if constexpr (std::is_trivially_copyable_v<T>)
      return std::memcmp(&a, &b, sizeof(T)) == 0;
    else if constexpr (std::equality_comparable<T>)
      return a == b;
    else
      return false;
  }

  Component* owner_;
  T value_;
};

}  // namespace engine

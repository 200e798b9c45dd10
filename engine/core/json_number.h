#pragma once
// Numbers out of JSON values without undefined conversions (a double past an int's or a
// float's range), for every reader of outside JSON.
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>

namespace engine {

// A JSON number as N, never through an undefined conversion: nothing for a value that is
// not a number, not finite, or outside N's range. An integral N also takes a fractional
// number in range (truncated toward zero), as a plain cast would.
template <class N, class J>
std::optional<N> jsonNumber(const J& v) {
  static_assert(std::is_arithmetic_v<N> && !std::is_same_v<N, bool>);
  using Lim = std::numeric_limits<N>;
  if (v.is_number_unsigned()) {
    const auto u = v.template get<std::uint64_t>();
    if constexpr (std::is_integral_v<N>) {
      if (u > static_cast<std::uint64_t>(Lim::max())) return std::nullopt;
    }
    return static_cast<N>(u);
  }
  if (v.is_number_integer()) {
    const auto i = v.template get<std::int64_t>();
    if constexpr (std::is_integral_v<N>) {
      if constexpr (std::is_signed_v<N>) {
        if (i < static_cast<std::int64_t>(Lim::min()) || i > static_cast<std::int64_t>(Lim::max()))
          return std::nullopt;
      } else {
        if (i < 0 || static_cast<std::uint64_t>(i) > static_cast<std::uint64_t>(Lim::max()))
          return std::nullopt;
      }
    }
    return static_cast<N>(i);
  }
  if (!v.is_number_float()) return std::nullopt;
  const double d = v.template get<double>();
  if (!std::isfinite(d)) return std::nullopt;
  if constexpr (std::is_floating_point_v<N>) {
    if (std::fabs(d) > static_cast<double>(Lim::max())) return std::nullopt;
  } else {
    // Bounds exactly representable as doubles: -2^(bits) .. 2^(bits), exclusive above.
    const double hi = std::ldexp(1.0, Lim::digits);
    const double lo = std::is_signed_v<N> ? -hi : 0.0;
    if (!(d > lo - 1.0 && d < hi)) return std::nullopt;
  }
  return static_cast<N>(d);
}

}  // namespace engine

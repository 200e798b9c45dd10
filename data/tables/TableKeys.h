#pragma once
// A compile-time check for the tables' rows: whether no two rows share a key.
#include <cstddef>

template <class Row, std::size_t N, class KeyOf>
constexpr bool KeysUnique(const Row (&rows)[N], KeyOf key) {
  for (std::size_t i = 0; i < N; ++i) {
    for (std::size_t j = i + 1; j < N; ++j) {
      if (key(rows[i]) == key(rows[j])) return false;
    }
  }
  return true;
}

#pragma once
// A hash map that enumerates its entries in insertion order.
//
// Entries live in a doubly linked list (the order) and a hash index maps each key to
// its list node, so lookup is a hash lookup, erase keeps the order of the others and
// iterators and references stay valid until their own entry is erased. Assigning a
// new value to an existing key keeps the key's place; erasing and inserting it again
// moves it to the end.
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <list>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace engine {

template <class K, class V, class Hash = std::hash<K>, class KeyEq = std::equal_to<K>>
class OrderedMap {
 public:
  using key_type = K;
  using mapped_type = V;
  using value_type = std::pair<const K, V>;
  using size_type = std::size_t;
  using iterator = typename std::list<value_type>::iterator;
  using const_iterator = typename std::list<value_type>::const_iterator;
  using reverse_iterator = typename std::list<value_type>::reverse_iterator;
  using const_reverse_iterator = typename std::list<value_type>::const_reverse_iterator;

  OrderedMap() = default;
  OrderedMap(std::initializer_list<value_type> init) {
    for (const auto& entry : init) insert(entry);
  }
  OrderedMap(const OrderedMap& other) : entries_(other.entries_) { Reindex(); }
  OrderedMap(OrderedMap&& other) noexcept = default;
  OrderedMap& operator=(const OrderedMap& other) {
    if (this != &other) {
      OrderedMap copy(other);
      *this = std::move(copy);
    }
    return *this;
  }
  OrderedMap& operator=(OrderedMap&& other) noexcept = default;

  // Iteration, in insertion order.
  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  const_iterator cbegin() const { return entries_.cbegin(); }
  const_iterator cend() const { return entries_.cend(); }
  reverse_iterator rbegin() { return entries_.rbegin(); }
  reverse_iterator rend() { return entries_.rend(); }
  const_reverse_iterator rbegin() const { return entries_.rbegin(); }
  const_reverse_iterator rend() const { return entries_.rend(); }

  size_type size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void clear() {
    index_.clear();
    entries_.clear();
  }

  // Lookup.
  bool contains(const K& key) const { return index_.find(key) != index_.end(); }
  size_type count(const K& key) const { return contains(key) ? 1 : 0; }
  iterator find(const K& key) {
    auto it = index_.find(key);
    return it == index_.end() ? entries_.end() : it->second;
  }
  const_iterator find(const K& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? entries_.cend() : const_iterator(it->second);
  }
  // The value of a key that must be present; a missing key throws std::out_of_range,
  // as the standard maps do. Use find() when absence is a normal outcome.
  V& at(const K& key) {
    auto it = index_.find(key);
    if (it == index_.end()) throw std::out_of_range("OrderedMap::at: key not present");
    return it->second->second;
  }
  const V& at(const K& key) const {
    auto it = index_.find(key);
    if (it == index_.end()) throw std::out_of_range("OrderedMap::at: key not present");
    return it->second->second;
  }
  // The value of the key; a missing key is appended with a default value.
  V& operator[](const K& key) { return try_emplace(key).first->second; }

  // Insertion appends; an existing key is left as it is (second is then false).
  std::pair<iterator, bool> insert(const value_type& entry) {
    return try_emplace(entry.first, entry.second);
  }
  std::pair<iterator, bool> insert(value_type&& entry) {
    return try_emplace(entry.first, std::move(entry.second));
  }
  template <class... Args>
  std::pair<iterator, bool> try_emplace(const K& key, Args&&... args) {
    auto found = index_.find(key);
    if (found != index_.end()) return {found->second, false};
    entries_.emplace_back(std::piecewise_construct, std::forward_as_tuple(key),
                          std::forward_as_tuple(std::forward<Args>(args)...));
    auto it = std::prev(entries_.end());
    try {
      index_.emplace(key, it);
    } catch (...) {
      entries_.pop_back();
      throw;
    }
    return {it, true};
  }
  template <class... Args>
  std::pair<iterator, bool> emplace(const K& key, Args&&... args) {
    return try_emplace(key, std::forward<Args>(args)...);
  }
  // Sets the value; a new key is appended, an existing one keeps its place.
  template <class M>
  std::pair<iterator, bool> insert_or_assign(const K& key, M&& value) {
    auto found = index_.find(key);
    if (found != index_.end()) {
      found->second->second = std::forward<M>(value);
      return {found->second, false};
    }
    return try_emplace(key, std::forward<M>(value));
  }

  // Erase keeps the order of the remaining entries.
  size_type erase(const K& key) {
    auto found = index_.find(key);
    if (found == index_.end()) return 0;
    entries_.erase(found->second);
    index_.erase(found);
    return 1;
  }
  iterator erase(const_iterator pos) {
    index_.erase(pos->first);
    return entries_.erase(pos);
  }
  iterator erase(iterator pos) { return erase(const_iterator(pos)); }

  // Equal when both hold the same entries in the same order.
  friend bool operator==(const OrderedMap& a, const OrderedMap& b) {
    return a.entries_ == b.entries_;
  }

 private:
  void Reindex() {
    index_.clear();
    index_.reserve(entries_.size());
    for (auto it = entries_.begin(); it != entries_.end(); ++it) index_.emplace(it->first, it);
  }

  std::list<value_type> entries_;
  std::unordered_map<K, iterator, Hash, KeyEq> index_;
};

}  // namespace engine

#pragma once
// The framework's tools (not the game's Tool): field-by-field copies between record
// classes, a shared stopwatch, lists as JSON text, and objects as encrypted files.
//
// Clone works over the field lists that record classes declare for the save-file
// serialiser (`fields(io)`). Fields are matched by name: a class names its fields, in
// the order fields() visits them, with
//     static constexpr std::string_view kFieldNames = "id, advSumTime, advTime, parts";
// Two classes without names can be cloned only into each other's own type (the fields
// then match by position). A source field the target does not have, or whose value the
// target field cannot hold, is skipped; a nested record is cloned into the target's own
// object (made when it is empty); an empty optional source empties the target.
//
// Encrypted object files: "CMTF", version 1 (u16), a random 12-byte IV, then the record
// file of the object encrypted with AES-128-GCM and its 16-byte tag (the first 6 bytes
// are the additional data). The key is the 16 ASCII bytes of the key text (the
// deployment setting `toolsKey` by default). A wrong key or a changed byte is refused,
// never decoded. Files are replaced atomically.
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "data/player/ProfileUtils.h"
#include "engine/codec/file_io.h"
#include "engine/codec/json.h"
#include "engine/codec/record.h"
#include "engine/core/log.h"

namespace TorvanFW {

namespace tool_detail {

template <class T>
concept Named = requires {
  { T::kFieldNames } -> std::convertible_to<std::string_view>;
};

// The next name of a class's list ("#<n>" positions when the class names none).
class NameCursor {
 public:
  NameCursor(std::string_view names, bool named) : names_(names), named_(named) {}
  std::string Next() {
    if (!named_) return "#" + std::to_string(index_++);
    ++index_;
    auto sep = [](char c) { return c == ',' || c == ' ' || c == '\t' || c == '\n'; };
    while (at_ < names_.size() && sep(names_[at_])) ++at_;
    std::size_t end = at_;
    while (end < names_.size() && !sep(names_[end])) ++end;
    std::string name(names_.substr(at_, end - at_));
    at_ = end;
    // More fields than names: the rest match by position.
    return name.empty() ? "#" + std::to_string(index_ - 1) : name;
  }

 private:
  std::string_view names_;
  bool named_;
  std::size_t at_ = 0;
  int index_ = 0;
};

template <class T>
NameCursor CursorFor() {
  if constexpr (Named<T>) {
    return NameCursor(T::kFieldNames, true);
  } else {
    return NameCursor({}, false);
  }
}

// Optional and list fields, told apart as the record serialiser does.
using engine::record_detail::IsOptional;
using engine::record_detail::IsVector;

// Writes a record's fields into a JSON object by name.
class NamedWriter {
 public:
  static constexpr bool kReading = false;
  NamedWriter(engine::Json& out, NameCursor names) : out_(out), names_(names) {}

  template <class... Ts>
  NamedWriter& operator()(const Ts&... values) {
    (put(values), ...);
    return *this;
  }
  void fail(const std::string&) {}

  template <class V>
  static engine::Json Value(const V& v) {
    if constexpr (IsOptional<V>::value) {
      return v ? Value(*v) : engine::Json();
    } else if constexpr (IsVector<V>::value) {
      engine::Json a = engine::Json::array();
      for (const auto& e : v) a.push_back(Value(e));
      return a;
    } else if constexpr (engine::record_detail::RecordClass<V>) {
      engine::Json o = engine::Json::object();
      NamedWriter w(o, CursorFor<V>());
      const_cast<V&>(v).fields(w);
      return o;
    } else {
      return engine::Json(v);
    }
  }

 private:
  template <class V>
  void put(const V& v) {
    out_[names_.Next()] = Value(v);
  }
  engine::Json& out_;
  NameCursor names_;
};

// Reads a record's fields from a JSON object by name; a missing name or a value the
// field cannot hold leaves the field as it is.
class NamedReader {
 public:
  static constexpr bool kReading = true;
  NamedReader(const engine::Json& in, NameCursor names) : in_(in), names_(names) {}

  template <class... Ts>
  NamedReader& operator()(Ts&... values) {
    (take(values), ...);
    return *this;
  }
  // A field's own check refused the value: that field keeps what it had (the class
  // decides), the others are still cloned.
  void fail(const std::string&) {}

  template <class V>
  static void Value(const engine::Json& j, V& v) {
    if constexpr (std::is_same_v<V, bool>) {
      if (j.is_boolean()) v = j.get<bool>();
    } else if constexpr (std::is_integral_v<V>) {
      if (j.is_number_integer()) {
        const auto n = j.get<std::int64_t>();
        if constexpr (sizeof(V) < sizeof(std::int64_t)) {
          if (n < std::numeric_limits<V>::min() || n > std::numeric_limits<V>::max()) return;
        }
        v = static_cast<V>(n);
      }
    } else if constexpr (std::is_floating_point_v<V>) {
      if (j.is_number()) v = j.get<V>();
    } else if constexpr (std::is_same_v<V, std::string>) {
      if (j.is_string()) v = j.get<std::string>();
    } else if constexpr (IsOptional<V>::value) {
      if (j.is_null()) {
        v.reset();
      } else {
        if (!v) v.emplace();
        Value(j, *v);
      }
    } else if constexpr (IsVector<V>::value) {
      if (!j.is_array()) return;
      V out;
      for (const auto& e : j) {
        typename V::value_type item{};
        Value(e, item);
        out.push_back(std::move(item));
      }
      v = std::move(out);
    } else if constexpr (engine::record_detail::RecordClass<V>) {
      if (!j.is_object()) return;
      NamedReader r(j, CursorFor<V>());
      v.fields(r);
    } else {
      static_assert(engine::record_detail::kUnsupported<V>, "type not storable in a record");
    }
  }

 private:
  template <class V>
  void take(V& v) {
    const std::string name = names_.Next();
    if (const engine::Json* j = engine::jsonMember(in_, name)) Value(*j, v);
  }
  const engine::Json& in_;
  NameCursor names_;
};

}  // namespace tool_detail

class Tool {
 public:
  // ---- Clone
  template <class S, class T>
  static void Clone(const S& source, T& target) {
    static_assert(engine::record_detail::RecordClass<S> && engine::record_detail::RecordClass<T>,
                  "Clone copies record classes");
    static_assert(std::is_same_v<S, T> || (tool_detail::Named<S> && tool_detail::Named<T>),
                  "cloning into another class matches fields by name: both classes need "
                  "kFieldNames");
    const engine::Json fields = tool_detail::NamedWriter::Value(source);
    tool_detail::NamedReader::Value(fields, target);
  }

  // ---- stopwatch
  // Ends the running interval and starts the next. With a message, gives the interval
  // in milliseconds and, when it is over `cost`, logs the message followed by
  // " total: N ms" (the message is never used as a format); without one gives 0.
  static std::int64_t Watch(const std::optional<std::string>& msg, std::int64_t cost);
  // The stopwatch's clock in milliseconds (tests; none: the steady clock).
  static void SetWatchClockForTest(std::function<std::int64_t()> nowMs);
  static void ResetWatchForTest();

  // ---- lists as JSON: {"target": [...]} through the elements' to_json / from_json
  template <class E>
  static std::string ListToJson(const std::vector<E>& list) {
    SerializableList<E> wrapper(list);
    engine::Json j = engine::Json::object();
    j["target"] = wrapper.target;
    return engine::dumpJson(j);
  }
  // The list of such a text; empty (logged) when the text is not one.
  template <class E>
  static std::vector<E> ListFromJson(const std::string& text) {
    std::optional<engine::Json> j = engine::parseJson(text);
    const engine::Json* target = j ? engine::jsonMember(*j, "target") : nullptr;
    if (!target || !target->is_array()) {
      engine::logError("Tool.ListFromJson: the text is not the JSON of a list");
      return {};
    }
    SerializableList<E> wrapper;
    try {
      wrapper.target = target->get<std::vector<E>>();
    } catch (const std::exception&) {
      engine::logError("Tool.ListFromJson: an element of the list has another type");
      return {};
    }
    return wrapper.ToList();
  }

  // ---- encrypted object files
  template <class T>
  static bool SerializeObjectToFile(const std::string& fileName, const T& obj,
                                    const std::string& keyString, std::string* err = nullptr) {
    std::optional<std::vector<std::uint8_t>> bytes = engine::encodeRecordFile(obj, 1, err);
    if (!bytes) return false;
    std::optional<std::vector<std::uint8_t>> sealed = Seal(*bytes, keyString, err);
    return sealed && engine::writeFileAtomic(fileName, *sealed, err);
  }
  template <class T>
  static bool SerializeObjectToFile(const std::string& fileName, const T& obj) {
    std::string err;
    if (SerializeObjectToFile(fileName, obj, DefaultKey(), &err)) return true;
    engine::logError("Tool.SerializeObjectToFile: " + err);
    return false;
  }
  // The object, or none with the reason in *err (missing file, wrong key, changed or
  // damaged bytes, an object of another type).
  template <class T>
  static std::optional<T> DeserializeObjectFromFile(const std::string& fileName,
                                                    const std::string& keyString,
                                                    std::string* err = nullptr) {
    std::optional<std::vector<std::uint8_t>> bytes = engine::readFile(fileName, 64u << 20, err);
    if (!bytes) return std::nullopt;
    std::optional<std::vector<std::uint8_t>> plain = Open(*bytes, keyString, err);
    if (!plain) return std::nullopt;
    return engine::decodeRecordFile<T>(*plain, err);
  }
  template <class T>
  static std::optional<T> DeserializeObjectFromFile(const std::string& fileName) {
    std::string err;
    std::optional<T> out = DeserializeObjectFromFile<T>(fileName, DefaultKey(), &err);
    if (!out) engine::logError("Tool.DeserializeObjectFromFile: " + err);
    return out;
  }

  // The encrypted form of `plain` and back; none with *err on a bad key (not 16 ASCII
  // characters) or, for Open, bytes that do not authenticate under it.
  static std::optional<std::vector<std::uint8_t>> Seal(const std::vector<std::uint8_t>& plain,
                                                       const std::string& keyString,
                                                       std::string* err);
  static std::optional<std::vector<std::uint8_t>> Open(const std::vector<std::uint8_t>& sealed,
                                                       const std::string& keyString,
                                                       std::string* err);
  // The deployment setting `toolsKey`.
  static std::string DefaultKey();
};

}  // namespace TorvanFW

#pragma once
// Bounded binary records for save files.
//
// A record file is a header (the 8 magic bytes kRecordMagic, then a u32 format version)
// followed by one top record; from version 2 on, an 8-byte trailer follows the record:
// the XXH3-64 digest (little-endian) of every byte before it, header included, so any
// changed, missing or added byte is found before the record is read. Version 1 has no
// trailer and still reads. Every value carries a one-byte tag, all integers are
// little-endian:
//   bool    0x01 u8 (0 or 1)          float   0x04 u32 bits     absent  0x07
//   int32   0x02 i32                  double  0x05 u64 bits     present 0x08 <value>
//   int64   0x03 i64                  string  0x06 u32 n, n bytes of UTF-8
//   list    0x09 u32 count, count values
//   record  0x0A u32 n, n bytes of type name, u32 field count, the fields in order
// Floats and doubles are stored by their bits, so -0.0 and NaN payloads survive.
//
// A game class lists its fields once, in declaration order, and that one list both
// writes and reads it:
//
//   struct Profile {
//     static constexpr std::string_view kRecordType = "Profile";
//     std::int32_t id = 0;
//     bool isLock = false;
//     std::optional<Outfit> outfit;          // a nested record, absent or present
//     std::vector<std::string> names;        // a list with its count
//     template <class IO> void fields(IO& io) { io(id, isLock, outfit, names); }
//   };
//   auto bytes = encodeRecordFile(profile);           // std::optional<std::vector<uint8_t>>
//   auto back = decodeRecordFile<Profile>(*bytes, &err);
//
// Field types: bool, std::int32_t, std::int64_t, float, double, std::string, std::optional<T>,
// std::vector<T> and record classes as above. Other types are refused at compile time (store
// an enumeration by its name or value explicitly). For a field that needs custom handling,
// `if constexpr (IO::kReading)` tells the two directions apart inside fields(). The writer
// calls fields() on a const object through const_cast and only reads the members.
//
// The reader trusts nothing: every length and count is checked against the bytes left
// before anything is allocated, nesting is bounded, a record's field count must match what
// its class reads, and the first error is kept with its byte offset (later reads do nothing).
#include <array>
#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

inline constexpr std::array<std::uint8_t, 8> kRecordMagic = {0x89, 'C', 'M',  'R',
                                                             'E',  'C', '\r', '\n'};
inline constexpr std::size_t kRecordHeaderSize = kRecordMagic.size() + 4;
inline constexpr int kRecordMaxDepth = 64;
// The newest format version, which writers use unless told otherwise, and the first one
// that ends in a digest of kRecordDigestSize bytes.
inline constexpr std::uint32_t kRecordVersion = 2;
inline constexpr std::uint32_t kRecordDigestVersion = 2;
inline constexpr std::size_t kRecordDigestSize = 8;

// The digest a version-2 file carries for `bytes` (XXH3-64, seed 0).
std::uint64_t recordDigest(std::span<const std::uint8_t> bytes);

enum class RecordTag : std::uint8_t {
  Bool = 0x01,
  Int32 = 0x02,
  Int64 = 0x03,
  Float = 0x04,
  Double = 0x05,
  String = 0x06,
  Absent = 0x07,
  Present = 0x08,
  List = 0x09,
  Record = 0x0A,
};

namespace record_detail {
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
concept RecordClass = requires {
  { T::kRecordType } -> std::convertible_to<std::string_view>;
};
template <class>
inline constexpr bool kUnsupported = false;
}  // namespace record_detail

class RecordWriter {
 public:
  static constexpr bool kReading = false;

  explicit RecordWriter(int maxDepth = kRecordMaxDepth) : maxDepth_(maxDepth) {}

  void writeHeader(std::uint32_t version);
  // Ends the file: a file of a version with a digest gets its trailer. Nothing may be
  // written after it.
  void finish();

  void writeBool(bool v);
  void writeInt32(std::int32_t v);
  void writeInt64(std::int64_t v);
  void writeFloat(float v);
  void writeDouble(double v);
  void writeString(std::string_view utf8);  // invalid UTF-8 is an error
  void writeAbsent();
  void writePresent();  // the value follows
  void beginList(std::size_t count);
  void endList();  // error unless exactly `count` values were written
  void beginRecord(std::string_view type);
  void endRecord();

  template <class... Ts>
  RecordWriter& operator()(const Ts&... values) {
    (write(values), ...);
    return *this;
  }

  template <class T>
  void write(const T& v) {
    using namespace record_detail;
    if constexpr (std::is_same_v<T, bool>) {
      writeBool(v);
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
      writeInt32(v);
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
      writeInt64(v);
    } else if constexpr (std::is_same_v<T, float>) {
      writeFloat(v);
    } else if constexpr (std::is_same_v<T, double>) {
      writeDouble(v);
    } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>) {
      writeString(v);
    } else if constexpr (IsOptional<T>::value) {
      if (v) {
        writePresent();
        write(*v);
      } else {
        writeAbsent();
      }
    } else if constexpr (IsVector<T>::value) {
      beginList(v.size());
      for (std::size_t i = 0; i < v.size(); ++i) {
        const typename T::value_type& e = v[i];
        write(e);
      }
      endList();
    } else if constexpr (RecordClass<T>) {
      beginRecord(T::kRecordType);
      const_cast<T&>(v).fields(*this);
      endRecord();
    } else {
      static_assert(kUnsupported<T>, "type not storable in a record");
    }
  }

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  const std::vector<std::uint8_t>& bytes() const { return out_; }
  // True when every list and record begun was ended and no error occurred.
  bool complete() const { return ok() && frames_.empty() && !pendingPresent_; }

 private:
  struct Frame {
    bool isRecord;
    std::size_t countPos;  // record: where the field count goes
    std::uint32_t expected;
    std::uint32_t written;
  };
  bool startValue(RecordTag tag);
  void putU32(std::uint32_t v);
  void putU64(std::uint64_t v);
  void fail(std::string msg);

  std::vector<std::uint8_t> out_;
  std::vector<Frame> frames_;
  bool pendingPresent_ = false;
  bool finished_ = false;
  std::uint32_t version_ = 0;
  int maxDepth_;
  std::string error_;
};

class RecordReader {
 public:
  static constexpr bool kReading = true;

  explicit RecordReader(std::span<const std::uint8_t> bytes, int maxDepth = kRecordMaxDepth)
      : data_(bytes), maxDepth_(maxDepth) {}

  // Checks the magic and accepts versions 1..maxVersion. A file of a version with a
  // digest is checked against it here, before any value is read, and its trailer is then
  // no longer part of the bytes read. A newer version than maxVersion is refused as
  // such ("newer version"), not as damage: an older build cannot read a newer file.
  bool readHeader(std::uint32_t maxVersion);
  std::uint32_t version() const { return version_; }
  // True when the header read but the digest did not match (or had no room): the file
  // is a damaged record file, not a file of another kind.
  bool digestMismatch() const { return digestMismatch_; }

  bool readBool(bool& v);
  bool readInt32(std::int32_t& v);
  bool readInt64(std::int64_t& v);
  bool readFloat(float& v);
  bool readDouble(double& v);
  bool readString(std::string& v);
  bool readPresence(bool& present);  // after `true` the value follows
  bool beginList(std::uint32_t& count);
  bool endList();
  bool beginRecord(std::string_view expectedType);
  bool beginAnyRecord(std::string& type);
  bool endRecord();  // error when the record has fields left unread
  bool expectEnd();  // error when bytes are left after the last value

  template <class... Ts>
  RecordReader& operator()(Ts&... values) {
    (read(values), ...);
    return *this;
  }

  template <class T>
  bool read(T& v) {
    using namespace record_detail;
    if constexpr (std::is_same_v<T, bool>) {
      return readBool(v);
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
      return readInt32(v);
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
      return readInt64(v);
    } else if constexpr (std::is_same_v<T, float>) {
      return readFloat(v);
    } else if constexpr (std::is_same_v<T, double>) {
      return readDouble(v);
    } else if constexpr (std::is_same_v<T, std::string>) {
      return readString(v);
    } else if constexpr (IsOptional<T>::value) {
      bool present = false;
      if (!readPresence(present)) return false;
      if (!present) {
        v.reset();
        return true;
      }
      typename T::value_type inner{};
      if (!read(inner)) return false;
      v = std::move(inner);
      return true;
    } else if constexpr (IsVector<T>::value) {
      std::uint32_t count = 0;
      if (!beginList(count)) return false;
      v.clear();
      v.reserve(count < 256 ? count : 256);  // grows with what actually parses
      for (std::uint32_t i = 0; i < count; ++i) {
        typename T::value_type e{};
        if (!read(e)) return false;
        v.push_back(std::move(e));
      }
      return endList();
    } else if constexpr (RecordClass<T>) {
      if (!beginRecord(T::kRecordType)) return false;
      v.fields(*this);
      return endRecord();
    } else {
      static_assert(kUnsupported<T>, "type not storable in a record");
    }
  }

  // Records a caller's own error (a value out of range, an unknown name) at the offset of
  // the last value read, unless an earlier error is already kept.
  void fail(std::string msg);

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }  // "byte N: message"
  std::size_t errorOffset() const { return errorOffset_; }
  std::size_t offset() const { return pos_; }

 private:
  struct Frame {
    bool isRecord;
    std::string_view type;  // points into the bytes being read
    std::uint32_t expected;
    std::uint32_t consumed;
  };
  bool startValue(RecordTag tag);
  bool need(std::size_t n, const char* what);
  void failNeed(std::size_t n, const char* what);
  bool beginRecordName(std::string_view& type);
  std::uint32_t getU32();
  std::uint64_t getU64();
  bool readCount(std::uint32_t& count, const char* what);
  bool pushFrame(bool isRecord, std::string_view type, std::uint32_t expected);

  std::span<const std::uint8_t> data_;
  std::size_t pos_ = 0;
  std::size_t itemStart_ = 0;
  std::vector<Frame> frames_;
  bool pendingPresent_ = false;
  int maxDepth_;
  std::uint32_t version_ = 0;
  bool digestMismatch_ = false;
  std::string error_;
  std::size_t errorOffset_ = 0;
};

// True when `head` starts like a record file of a version in 1..maxVersion; else false
// with the reason. For checking a file's first kRecordHeaderSize bytes before reading it
// (the digest needs the whole file: readHeader checks it).
bool recordHeaderLooksValid(std::span<const std::uint8_t> head, std::uint32_t maxVersion,
                            std::string* why = nullptr);

// True when `bytes` are a record file of a version with a digest (up to maxVersion) whose
// digest does not match: a damaged record file, as opposed to a good one, a file of
// another kind or of a newer version.
bool recordFileDamaged(std::span<const std::uint8_t> bytes,
                       std::uint32_t maxVersion = kRecordVersion);

// The whole file: header with `version`, then `top` as a record, then (from version 2)
// the digest. Empty on a writer error (invalid UTF-8, a list over 2^32 - 1 elements,
// nesting deeper than kRecordMaxDepth).
template <class T>
std::optional<std::vector<std::uint8_t>> encodeRecordFile(const T& top,
                                                          std::uint32_t version = kRecordVersion,
                                                          std::string* err = nullptr) {
  static_assert(record_detail::RecordClass<T>, "the top of a record file is a record");
  RecordWriter w;
  w.writeHeader(version);
  w.write(top);
  w.finish();
  if (!w.complete()) {
    if (err) *err = w.ok() ? "unfinished record" : w.error();
    return std::nullopt;
  }
  return w.bytes();
}

// Reads a file written by encodeRecordFile whose top record is a T; a file of another
// format, of a newer version than maxVersion, with a digest that does not match, with
// another top record type, damaged or with bytes after the record gives an empty result
// and the first error.
template <class T>
std::optional<T> decodeRecordFile(std::span<const std::uint8_t> bytes, std::string* err = nullptr,
                                  std::uint32_t maxVersion = kRecordVersion) {
  static_assert(record_detail::RecordClass<T>, "the top of a record file is a record");
  RecordReader r(bytes);
  T value{};
  if (r.readHeader(maxVersion) && r.read(value) && r.expectEnd()) return value;
  if (err) *err = r.error();
  return std::nullopt;
}

}  // namespace engine

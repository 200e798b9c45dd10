/*
 * Checks the binary record codec by encoding small structs, damaging or reshaping the bytes, and
 * decoding them again. A struct names its record type and passes its members to one fields()
 * template that serves both writing and reading, so the order of that list is the order in the
 * file. Version 1 carries no digest, so damage to it has to be found by the reader's checks of
 * tags, lengths and counts; sealedAsVersion2 puts bad content behind a matching digest to reach
 * those same checks in version 2. Offsets are computed from the layout: header, record tag, type
 * name, field count, tagged values.
 */
#include "engine/codec/record.h"

#include <gtest/gtest.h>
#include <xxhash.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <vector>

namespace engine {
namespace {

// Used inside Everything both as an optional and as a list element, so a record is also tested as
// a field value. It has to stay an aggregate for the Part{"a", 1, 2} form in sample().
struct Part {
  static constexpr std::string_view kRecordType = "Part";
  std::string spriteName;
  float v3X = 0;
  double colorH = 0;
  template <class IO>
  void fields(IO& io) {
    io(spriteName, v3X, colorH);
  }
};

// Gathers the value kinds under test, keeping absent, present-but-empty and filled forms in
// separate members. A new member must also be added to fields(), or the codec never sees it and it
// comes back with its default.
struct Everything {
  static constexpr std::string_view kRecordType = "Everything";
  bool flag = false;
  std::int32_t i32 = 0;
  std::int64_t i64 = 0;
  float f = 0;
  float fNegZero = 0;
  float fNan = 0;
  double d = 0;
  double dNegZero = 0;
  double dNan = 0;
  double dInf = 0;
  std::string text;
  std::string empty;
  std::optional<std::string> absentText;
  std::optional<std::string> presentEmpty;
  std::optional<Part> absentPart;
  std::optional<Part> presentPart;
  std::vector<std::int32_t> ints;
  std::vector<bool> bools;
  std::vector<std::string> noStrings;
  std::optional<std::vector<std::int32_t>> absentList;
  std::vector<Part> parts;
  std::vector<std::vector<std::int32_t>> grid;
  template <class IO>
  void fields(IO& io) {
    io(flag, i32, i64, f, fNegZero, fNan, d, dNegZero, dNan, dInf, text, empty, absentText,
       presentEmpty, absentPart, presentPart, ints, bools, noStrings, absentList, parts, grid);
  }
};

// EXPECT_EQ on the values would accept 0.0 in place of -0.0 and would reject a NaN compared with
// itself, so the tests compare bit patterns. A 4-byte T becomes a uint32_t and any other size a
// uint64_t, so T must be 4 or 8 bytes wide. memcpy gets the bits without breaking the aliasing
// rules.
template <class T>
auto bitsOf(T v) {
  std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t> b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}
// Makes a float with exactly these bits, such as a NaN with a chosen payload, which a plain
// literal cannot express.
float floatFromBits(std::uint32_t b) {
  float f;
  std::memcpy(&f, &b, sizeof f);
  return f;
}
double doubleFromBits(std::uint64_t b) {
  double d;
  std::memcpy(&d, &b, sizeof d);
  return d;
}

Everything sample() {
  Everything e;
  e.flag = true;
  // The lowest int32. It is written as a subtraction because 2147483648 does not fit an int, so
  // negating that literal would not be an int expression.
  e.i32 = -2147483647 - 1;
  e.i64 = 0x7FFFFFFFFFFFFFFF;
  e.f = 0.1f;
  e.fNegZero = -0.0f;
  // A quiet NaN with payload 0x1234; a codec that replaced NaNs with one standard value would lose
  // the payload and fail the bit comparison.
  e.fNan = floatFromBits(0x7FC01234);
  e.d = 0.1;
  e.dNegZero = -0.0;
  e.dNan = doubleFromBits(0xFFF8000000ABCDEFull);
  e.dInf = -HUGE_VAL;
  e.text = "\xe5\x85\x89\xe5\xbd\xb1\xe6\x95\x88\xe6\x9e\x9c Ridad";  // 光影效果
  e.presentEmpty = "";
  e.presentPart = Part{"\xe5\xa4\xb4\xe5\x8f\x91", -1.5f, 359.99};
  e.ints = {1, -1, 0};
  e.bools = {true, false, true};
  // The second part hides a -0.0 inside a record inside a list, to show that nested doubles keep
  // their sign bit too.
  e.parts = {Part{"a", 1, 2}, Part{"", 0, -0.0}};
  // The first row is empty, so an inner list with no values must still take its place and not be
  // dropped.
  e.grid = {{}, {1, 2}, {3}};
  return e;
}

// Writes version 1 on purpose, so callers can cut or flip bytes without a digest mismatch hiding
// the check they are after. ASSERT macros need a void function, so a failure is recorded with
// EXPECT and an empty vector is returned.
std::vector<std::uint8_t> encodeSample() {
  std::string err;
  auto bytes = encodeRecordFile(sample(), 1, &err);
  EXPECT_TRUE(bytes) << err;
  return bytes.value_or(std::vector<std::uint8_t>{});
}

TEST(Record, RoundTripIsBitExact) {
  const auto bytes = encodeSample();
  std::string err;
  const auto back = decodeRecordFile<Everything>(bytes, &err);
  ASSERT_TRUE(back) << err;
  const Everything e = sample();
  EXPECT_TRUE(back->flag);
  EXPECT_EQ(back->i32, e.i32);
  EXPECT_EQ(back->i64, e.i64);
  EXPECT_EQ(bitsOf(back->f), bitsOf(0.1f));
  EXPECT_EQ(bitsOf(back->fNegZero), 0x80000000u);
  EXPECT_EQ(bitsOf(back->fNan), 0x7FC01234u);
  EXPECT_EQ(bitsOf(back->d), bitsOf(0.1));
  EXPECT_EQ(bitsOf(back->dNegZero), 0x8000000000000000ull);
  EXPECT_EQ(bitsOf(back->dNan), 0xFFF8000000ABCDEFull);
  EXPECT_EQ(back->dInf, -HUGE_VAL);
  EXPECT_EQ(back->text, e.text);
  EXPECT_EQ(back->empty, "");
  EXPECT_FALSE(back->absentText.has_value());
  ASSERT_TRUE(back->presentEmpty.has_value());
  EXPECT_EQ(*back->presentEmpty, "");
  EXPECT_FALSE(back->absentPart.has_value());
  ASSERT_TRUE(back->presentPart.has_value());
  EXPECT_EQ(back->presentPart->spriteName, e.presentPart->spriteName);
  EXPECT_EQ(back->ints, e.ints);
  EXPECT_EQ(back->bools, e.bools);
  EXPECT_TRUE(back->noStrings.empty());
  EXPECT_FALSE(back->absentList.has_value());
  ASSERT_EQ(back->parts.size(), 2u);
  EXPECT_EQ(bitsOf(back->parts[1].colorH), bitsOf(-0.0));
  EXPECT_EQ(back->grid, e.grid);
  // Writing what was read gives the same bytes: nothing was lost or changed.
  EXPECT_EQ(encodeRecordFile(*back, 1), bytes);
  // The newest version holds the same values.
  const auto newest = *encodeRecordFile(*back);
  // This file ends in a digest, so decoding it also shows that the digest bytes are not taken for
  // content after the last value.
  const auto again = decodeRecordFile<Everything>(newest, &err);
  ASSERT_TRUE(again) << err;
  EXPECT_EQ(bitsOf(again->dNan), 0xFFF8000000ABCDEFull);
  EXPECT_EQ(again->grid, e.grid);
  EXPECT_EQ(encodeRecordFile(*again), newest);
}

// Offsets into the file of a record holding a single string.
struct OneString {
  static constexpr std::string_view kRecordType = "S";
  std::string s;
  template <class IO>
  void fields(IO& io) {
    io(s);
  }
};
// The first value's tag sits 10 bytes past the header: 1 for the record tag, 4 for the name
// length, 1 for the name and 4 for the field count. This holds only for types whose kRecordType is
// one letter long.
constexpr std::size_t kStringTagAt = kRecordHeaderSize + 1 + 4 + 1 + 4;  // record tag, name, count
constexpr std::size_t kStringLenAt = kStringTagAt + 1;

struct Ints {
  static constexpr std::string_view kRecordType = "I";
  std::vector<std::int32_t> v;
  template <class IO>
  void fields(IO& io) {
    io(v);
  }
};

// Shares the type name "S" with OneString, so the name check passes and the differing field count
// is what the reader must catch.
struct TwoStrings {
  static constexpr std::string_view kRecordType = "S";
  std::string a, b;
  template <class IO>
  void fields(IO& io) {
    io(a, b);
  }
};

// Also named "S" and has as many fields as TwoStrings, so reading a TwoStrings file into it can
// fail only at the type of the second field.
struct StringThenInt {
  static constexpr std::string_view kRecordType = "S";
  std::string a;
  std::int32_t b = 0;
  template <class IO>
  void fields(IO& io) {
    io(a, b);
  }
};

struct Flag {
  static constexpr std::string_view kRecordType = "F";
  bool b = false;
  template <class IO>
  void fields(IO& io) {
    io(b);
  }
};

// Overwrites four existing bytes with v, lowest byte first, the byte order the codec uses for its
// 32-bit numbers. The vector does not grow, so at + 4 must not pass its end.
void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Dereferences the result unchecked, so pass only records that the encoder accepts.
template <class T>
std::vector<std::uint8_t> version1(const T& record) {
  return *encodeRecordFile(record, 1);
}

// The bytes of a version-1 file as a version-2 file with a matching digest: what the
// reader sees behind the digest when a writer got the content wrong.
std::vector<std::uint8_t> sealedAsVersion2(std::vector<std::uint8_t> v1) {
  // The version must be changed before hashing, because the digest covers the header as well. It
  // is then appended lowest byte first.
  put32(v1, kRecordMagic.size(), 2);
  const std::uint64_t digest = recordDigest(v1);
  for (std::size_t i = 0; i < kRecordDigestSize; ++i)
    v1.push_back(static_cast<std::uint8_t>(digest >> (8 * i)));
  return v1;
}

TEST(Record, LengthOrCountLargerThanInputIsRefused) {
  // In a version-1 file, and behind a matching digest in a version-2 one.
  for (auto form : {+[](std::vector<std::uint8_t> b) { return b; }, &sealedAsVersion2}) {
    auto bytes = version1(OneString{"hello"});
    ASSERT_EQ(bytes[kStringTagAt], static_cast<std::uint8_t>(RecordTag::String));
    // The text is 5 bytes long, so 6 is one too many. In the version-2 form the digest follows the
    // text, and 6 is refused only if the reader leaves those bytes out of what it counts as
    // remaining. The largest values would wrap in a careless 32-bit offset sum.
    for (std::uint32_t len : {6u, 1000u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
      auto bad = bytes;
      put32(bad, kStringLenAt, len);
      std::string err;
      EXPECT_FALSE(decodeRecordFile<OneString>(form(bad), &err)) << len;
      EXPECT_NE(err.find("left"), std::string::npos) << err;
    }
    // A list count, and a record's field count, claiming more values than bytes remain.
    auto list = version1(Ints{{1, 2}});
    auto badList = list;
    put32(badList, kStringLenAt, 0xFFFFFFF0u);  // same layout: the list count follows its tag
    std::string err;
    EXPECT_FALSE(decodeRecordFile<Ints>(form(badList), &err));
    EXPECT_NE(err.find("list count 4294967280 exceeds"), std::string::npos) << err;
    auto badFields = list;
    // The field count is the 4 bytes just before the first value's tag.
    put32(badFields, kStringTagAt - 4, 0xFFFFFFF0u);
    EXPECT_FALSE(decodeRecordFile<Ints>(form(badFields), &err));
    EXPECT_NE(err.find("field count"), std::string::npos) << err;
  }
}

TEST(Record, TruncatedAtEveryOffsetIsRefused) {
  const auto bytes = encodeSample();
  // Stops short of the full size, since the whole file is valid. Starting at n = 0 covers the
  // empty input, and later cuts fall inside the header, names, lengths and values.
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    std::string err;
    EXPECT_FALSE(decodeRecordFile<Everything>(std::span(bytes.data(), n), &err)) << n;
    EXPECT_FALSE(err.empty()) << n;
  }
  auto longer = bytes;
  longer.push_back(0);
  std::string err;
  EXPECT_FALSE(decodeRecordFile<Everything>(longer, &err));
  EXPECT_NE(err.find("after the last value"), std::string::npos) << err;
  // The extra byte is covered by the new digest, so the refusal has to come from the check for
  // trailing content and not from the digest.
  EXPECT_FALSE(decodeRecordFile<Everything>(sealedAsVersion2(longer), &err));
  EXPECT_NE(err.find("after the last value"), std::string::npos) << err;
}

TEST(Record, FlippedBytesNeverCrash) {
  const auto bytes = encodeSample();
  int refused = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Flips the lowest bit, the highest bit and then the whole byte, which gives small and large
    // changes to lengths, tags and values alike.
    for (std::uint8_t x : {0x01, 0x80, 0xFF}) {
      auto bad = bytes;
      bad[i] ^= x;
      // Either refused with a reason, or read as a record that writes back to exactly
      // these bytes (nothing of the damage is silently dropped or invented).
      std::string err;
      const auto back = decodeRecordFile<Everything>(bad, &err);
      if (!back) {
        EXPECT_FALSE(err.empty()) << "byte " << i;
        ++refused;
        continue;
      }
      const auto again = encodeRecordFile(*back, 1);
      ASSERT_TRUE(again) << "byte " << i;
      EXPECT_EQ(*again, bad) << "byte " << i << " ^ " << int{x};
    }
  }
  // The header, the type names and the tags are checked, so most flips are refused.
  EXPECT_GT(refused, static_cast<int>(bytes.size()));
}

TEST(Record, ForeignFilesAndOtherTypesAreRefused) {
  const auto save = encodeSample();
  auto asBytes = [](std::string_view s) { return std::vector<std::uint8_t>(s.begin(), s.end()); };
  auto otherVersion = save;
  // The version is stored lowest byte first, so changing its first byte is enough: kRecordVersion
  // is 2, which gives version 3.
  otherVersion[kRecordMagic.size()] = kRecordVersion + 1;
  auto zeroVersion = save;
  zeroVersion[kRecordMagic.size()] = 0;
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"empty", {}, "bad magic"},
      {"text", asBytes("{\"name\":\"Name1\"}\n"), "bad magic"},
      {"png", asBytes("\x89PNG\r\n\x1a\n\0\0\0\rIHDR"), "bad magic"},
      {"header only, cut", std::vector<std::uint8_t>(save.begin(), save.begin() + 10), "bad magic"},
      {"newer version", otherVersion, "version 3 is a newer version"},
      {"version 0", zeroVersion, "version 0"},
      {"another record type", *encodeRecordFile(OneString{"x"}),
       "expected record 'Everything', found 'S'"},
  };
  for (const Case& c : cases) {
    std::string err;
    EXPECT_FALSE(decodeRecordFile<Everything>(c.bytes, &err)) << c.name;
    EXPECT_NE(err.find(c.error), std::string::npos) << c.name << ": " << err;
  }
  // A reader that knows a newer version still reads the versions before it.
  EXPECT_TRUE(
      decodeRecordFile<Everything>(*encodeRecordFile(sample()), nullptr, kRecordVersion + 1));
  EXPECT_TRUE(decodeRecordFile<Everything>(save, nullptr, kRecordVersion + 1));
}

TEST(Record, Version2EndsInTheDigestOfEverythingBeforeIt) {
  const auto v1 = encodeSample();
  const auto v2 = *encodeRecordFile(sample());
  ASSERT_EQ(kRecordVersion, 2u);
  ASSERT_EQ(v2.size(), v1.size() + kRecordDigestSize);
  auto expected = v1;
  put32(expected, kRecordMagic.size(), 2);
  const std::span<const std::uint8_t> body(v2.data(), v1.size());
  EXPECT_TRUE(std::equal(body.begin(), body.end(), expected.begin()));
  std::uint64_t stored = 0;
  // Rebuilds the number lowest byte first, the reverse of the loop in sealedAsVersion2.
  for (std::size_t i = 0; i < kRecordDigestSize; ++i)
    stored |= static_cast<std::uint64_t>(v2[v1.size() + i]) << (8 * i);
  EXPECT_EQ(stored, recordDigest(body));
  // The digest is the library's reference XXH3-64, whichever vector unit computes it: the
  // empty input's published value, and inputs long enough for the wide loops.
  EXPECT_EQ(recordDigest({}), 0x2D06800538D394C2ull);
  std::vector<std::uint8_t> long_(100'000);
  for (std::size_t i = 0; i < long_.size(); ++i) long_[i] = static_cast<std::uint8_t>(i * 7 + 3);
  // XXH3 switches method above 16 and above 240 bytes, so 17 and 241 sit just past those limits.
  for (std::size_t n : {std::size_t{17}, std::size_t{241}, std::size_t{4099}, long_.size()})
    EXPECT_EQ(recordDigest(std::span(long_).first(n)), XXH3_64bits(long_.data(), n)) << n;
  EXPECT_FALSE(recordFileDamaged(v2));
  EXPECT_FALSE(recordFileDamaged(v1));  // no digest to check: not damage

  auto changed = v2;
  changed[v1.size() / 2] ^= 0x04;
  auto digestChanged = v2;
  digestChanged.back() ^= 0x80;
  auto longer = v2;
  longer.push_back(0);
  const std::vector<std::uint8_t> cut(v2.begin(), v2.end() - 1);
  const std::vector<std::uint8_t> headerOnly(v2.begin(), v2.begin() + kRecordHeaderSize + 4);
  const std::string text = "not a record\n";
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::uint32_t maxVersion;
    const char* error;
    bool damaged;
  };
  // The damaged column separates a file whose digest fails from one that is foreign or too new.
  // The latter two must not be reported as damage, and their messages must not mention it.
  const std::vector<Case> cases = {
      {"a changed value", changed, kRecordVersion, "damaged: the digest does not match", true},
      {"a changed digest", digestChanged, kRecordVersion, "damaged: the digest", true},
      {"a byte added", longer, kRecordVersion, "damaged: the digest", true},
      {"the last byte cut", cut, kRecordVersion, "damaged: the digest", true},
      {"no room for the digest", headerOnly, kRecordVersion, "damaged: no room", true},
      // A build that reads only version 1 says why it cannot read the file.
      {"read by a version-1 reader", v2, 1, "version 2 is a newer version", false},
      {"another kind of file", std::vector<std::uint8_t>(text.begin(), text.end()), kRecordVersion,
       "bad magic", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string err;
    EXPECT_FALSE(decodeRecordFile<Everything>(c.bytes, &err, c.maxVersion));
    EXPECT_NE(err.find(c.error), std::string::npos) << err;
    EXPECT_EQ(recordFileDamaged(c.bytes, c.maxVersion), c.damaged);
    if (!c.damaged) {
      EXPECT_EQ(err.find("damaged"), std::string::npos) << err;
      EXPECT_EQ(err.find("digest"), std::string::npos) << err;
    }
  }
  // The header check before a file is read passes a version-2 header on its own.
  EXPECT_TRUE(recordHeaderLooksValid(std::span(v2).first(kRecordHeaderSize), kRecordVersion));
  std::string why;
  // The same header is fine for a reader of version 2 and too new for a reader limited to version
  // 1.
  EXPECT_FALSE(recordHeaderLooksValid(v2, 1, &why));
  EXPECT_NE(why.find("newer version"), std::string::npos) << why;
}

TEST(Record, FieldMismatchesReportTheFirstErrorWithItsOffset) {
  std::string err;
  // The file has fewer fields than the class reads, or more.
  EXPECT_FALSE(decodeRecordFile<TwoStrings>(*encodeRecordFile(OneString{"x"}), &err));
  EXPECT_NE(err.find("has only 1 fields"), std::string::npos) << err;
  EXPECT_FALSE(decodeRecordFile<OneString>(*encodeRecordFile(TwoStrings{"x", "y"}), &err));
  EXPECT_NE(err.find("has 2 fields, 1 read"), std::string::npos) << err;
  // A field of the wrong type: the error names the offset of the second field's tag.
  const auto two = *encodeRecordFile(TwoStrings{"x", "y"});
  RecordReader r(two);
  StringThenInt out;
  // readHeader has to come first, since read starts where the header ends. The reader is used
  // directly here because decodeRecordFile returns only the message, not the numeric offset.
  EXPECT_FALSE(r.readHeader(kRecordVersion) && r.read(out));
  // From the first string's tag, skip that tag (1), its length (4) and the one byte of "x" to
  // reach the second field's tag.
  EXPECT_EQ(r.errorOffset(), kStringTagAt + 1 + 4 + 1);
  EXPECT_NE(r.error().find("expected int32, found string"), std::string::npos) << r.error();
  // rfind with position 0 can match only at the start, so this tests that the message begins with
  // the offset.
  EXPECT_EQ(r.error().rfind("byte " + std::to_string(r.errorOffset()) + ":", 0), 0u);

  // Bad bool byte and invalid UTF-8 are refused where they stand.
  auto flag = version1(Flag{true});
  // In version 1 nothing follows the last value, so the file's last byte is the bool itself. The
  // string case below relies on the same fact.
  flag.back() = 2;
  EXPECT_FALSE(decodeRecordFile<Flag>(flag, &err));
  EXPECT_NE(err.find("bool value 2"), std::string::npos) << err;
  auto text = version1(OneString{"ab"});
  // 0xC0 can never occur in valid UTF-8.
  text.back() = 0xC0;
  EXPECT_FALSE(decodeRecordFile<OneString>(text, &err));
  EXPECT_NE(err.find("UTF-8"), std::string::npos) << err;
  EXPECT_FALSE(encodeRecordFile(OneString{"\xed\xa0\x80"}, 1, &err));  // a lone surrogate
  EXPECT_NE(err.find("UTF-8"), std::string::npos) << err;
}

enum class Slot { Hair, Eyes };

// An enumeration stored by name, with the reader refusing an unknown name.
struct Slotted {
  static constexpr std::string_view kRecordType = "Slotted";
  Slot slot = Slot::Hair;
  std::int32_t after = 0;
  template <class IO>
  void fields(IO& io) {
    // When writing, this is the value stored; when reading, io(name) replaces it and the block
    // below turns it back into a Slot.
    std::string name = slot == Slot::Eyes ? "Eyes" : "Hair";
    io(name);
    if constexpr (IO::kReading) {
      if (name == "Eyes" || name == "Hair") {
        slot = name == "Eyes" ? Slot::Eyes : Slot::Hair;
      } else {
        io.fail("unknown slot '" + name + "'");
      }
    }
    // Still runs after fail(), so the reader has to keep its first error; the test compares the
    // whole message to prove that it does.
    io(after);
  }
};

TEST(Record, CustomFieldsAndCallerErrors) {
  const auto bytes = version1(Slotted{Slot::Eyes, 7});
  const auto back = decodeRecordFile<Slotted>(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->slot, Slot::Eyes);
  EXPECT_EQ(back->after, 7);
  constexpr std::size_t nameTagAt = kRecordHeaderSize + 1 + 4 + 7 + 4;  // after "Slotted"
  auto bad = bytes;
  bad[nameTagAt + 1 + 4] = 'X';  // "Eyes" -> "Xyes"
  std::string err;
  EXPECT_FALSE(decodeRecordFile<Slotted>(bad, &err));
  // The offset is that of the name's tag, although the reader has already moved past the string
  // when fail() is called.
  EXPECT_EQ(err, "byte " + std::to_string(nameTagAt) + ": unknown slot 'Xyes'");
}

struct Node {
  static constexpr std::string_view kRecordType = "Node";
  // A vector of the still incomplete Node is allowed because fields() is a template, instantiated
  // once Node is complete.
  std::vector<Node> kids;
  template <class IO>
  void fields(IO& io) {
    io(kids);
  }
};

// Builds from the innermost node outwards, moving each finished chain into a new parent. chain(1)
// is a single node without kids, and chain(3) is a node within a node within a node.
Node chain(int depth) {
  Node n;
  for (int i = 1; i < depth; ++i) {
    Node parent;
    parent.kids.push_back(std::move(n));
    n = std::move(parent);
  }
  return n;
}

TEST(Record, NestingDepthIsBounded) {
  // Each Node is a record holding a list: two levels per node.
  std::string err;
  // With a limit of 64, 32 nodes use exactly 64 levels and pass, while 33 would need 66 and are
  // refused by the writer.
  EXPECT_TRUE(decodeRecordFile<Node>(*encodeRecordFile(chain(kRecordMaxDepth / 2)), &err)) << err;
  EXPECT_FALSE(encodeRecordFile(chain(kRecordMaxDepth / 2 + 1), 1, &err));
  EXPECT_NE(err.find("nesting deeper"), std::string::npos) << err;

  // A file nested deeper than the reader allows, written by a more permissive writer.
  RecordWriter w(10000);
  w.writeHeader(1);
  w.write(chain(2000));
  ASSERT_TRUE(w.complete()) << w.error();
  EXPECT_FALSE(decodeRecordFile<Node>(w.bytes(), &err));
  EXPECT_NE(err.find("nesting deeper than 64"), std::string::npos) << err;
}

TEST(Record, LowLevelWriterChecksBalance) {
  RecordWriter w;
  w.beginList(2);
  w.writeInt32(1);
  w.endList();
  EXPECT_FALSE(w.ok());  // one value short
  RecordWriter w2;
  // Opens a record and closes it as a list, so the kinds do not match.
  w2.beginRecord("R");
  w2.endList();
  EXPECT_FALSE(w2.ok());
  RecordWriter w3;
  w3.beginRecord("R");
  // An open record is not an error yet, but the output is not complete until it is closed. Check
  // complete() as well as ok() before using the bytes.
  EXPECT_TRUE(w3.ok());
  EXPECT_FALSE(w3.complete());
}

}  // namespace
}  // namespace engine

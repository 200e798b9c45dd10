// The one UTF-8 rule: validation, decoding with replacement, encoding and counts.
#include "engine/core/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace engine;

struct Utf8Case {
  const char* what;
  std::string bytes;
  bool valid;
  std::u32string decoded;  // each bad byte is one U+FFFD
  std::size_t utf16;
};

TEST(Utf8, OneRuleForValidationDecodingAndCounts) {
  const std::u32string R = U"\uFFFD";
  const Utf8Case cases[] = {
      {"empty", "", true, U"", 0},
      {"ASCII", "abc", true, U"abc", 3},
      {"two, three and four bytes", "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80", true,
       U"\u00E9\u4E2D\U0001F600", 4},
      {"highest code point", "\xF4\x8F\xBF\xBF", true, U"\U0010FFFF", 2},
      {"overlong two-byte", "\xC0\x80", false, R + R, 2},
      {"overlong three-byte", "\xE0\x80\xAF", false, R + R + R, 3},
      {"overlong four-byte", "\xF0\x80\x80\xAF", false, R + R + R + R, 4},
      {"surrogate", "\xED\xA0\x80", false, R + R + R, 3},
      {"above U+10FFFF", "\xF4\x90\x80\x80", false, R + R + R + R, 4},
      {"lead F5", "\xF5\x80", false, R + R, 2},
      {"stray continuation",
       "a\x80"
       "b",
       false, U"a" + R + U"b", 3},
      {"cut four-byte at the end", "\xF0\x9F", false, R + R, 2},
      {"cut three-byte before ASCII",
       "\xE4\xB8"
       "a",
       false, R + R + U"a", 3},
  };
  for (const Utf8Case& c : cases) {
    EXPECT_EQ(isValidUtf8(c.bytes), c.valid) << c.what;
    EXPECT_EQ(decodeUtf8(c.bytes), c.decoded) << c.what;
    EXPECT_EQ(countCodePoints(c.bytes), c.decoded.size()) << c.what;
    EXPECT_EQ(countUtf16Units(c.bytes), c.utf16) << c.what;
    if (c.valid) {
      EXPECT_EQ(encodeUtf8(c.decoded), c.bytes) << c.what << ": round trip";
    }
  }
}

TEST(Utf8, ValidationAcrossTheEightByteAsciiBlocks) {
  // A bad byte at every position of a 75-byte ASCII text, so it falls inside, at the
  // edge of and after the blocks checked 32 and eight bytes at a time; a valid
  // three-byte sequence at every position is accepted.
  const std::string ascii(75, 'x');
  EXPECT_TRUE(isValidUtf8(ascii));
  for (std::size_t at = 0; at < ascii.size(); ++at) {
    std::string s = ascii;
    s[at] = '\xFF';
    EXPECT_FALSE(isValidUtf8(s)) << at;
    s[at] = '\xC3';  // a lead byte whose continuation is missing or ASCII
    EXPECT_FALSE(isValidUtf8(s)) << at;
    if (at + 3 <= ascii.size()) {
      s = ascii;
      s.replace(at, 3, "\xE4\xB8\xAD");
      EXPECT_TRUE(isValidUtf8(s)) << at;
      s[at + 2] = 'x';  // the sequence cut short
      EXPECT_FALSE(isValidUtf8(s)) << at;
    }
  }
  EXPECT_TRUE(isValidUtf8(std::string(13, 'a') + "\xE4\xB8\xAD" + std::string(9, 'b')));
}

TEST(Utf8, EncodingReplacesWhatIsNoCodePoint) {
  std::string out;
  appendUtf8(out, 0xD800);
  appendUtf8(out, 0x110000);
  appendUtf8(out, U'A');
  EXPECT_EQ(out,
            "\xEF\xBF\xBD\xEF\xBF\xBD"
            "A");
}

}  // namespace

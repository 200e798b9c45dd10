/*
 * Checks the Base64 and MD5 helpers against known vectors. Base64 is also taken through a round
 * trip for prefixes of a buffer that holds each byte value, and its decoder is given malformed
 * text that it has to refuse. MD5 is computed through both its text and its byte overloads, which
 * must agree on the same digest.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "engine/codec/base64.h"
#include "engine/codec/md5.h"

namespace engine {
namespace {

std::vector<std::uint8_t> bytesOf(std::string_view s) { return {s.begin(), s.end()}; }

TEST(Base64, KnownVectorsRoundTrip) {
  struct Case {
    std::string plain, encoded;
  };
  // Cases with embedded zero bytes pass an explicit length, since a string built from a bare
  // literal would end at the first zero.
  const std::vector<Case> cases = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {std::string("\xfb\xff", 2), "+/8="},
      {std::string("\0\0\0", 3), "AAAA"},
      {"\xe5\x85\x89\xe5\xbd\xb1", "5YWJ5b2x"},  // UTF-8 text
  };
  for (const Case& c : cases) {
    EXPECT_EQ(base64Encode(c.plain), c.encoded) << c.encoded;
    const auto back = base64Decode(c.encoded);
    ASSERT_TRUE(back) << c.encoded;
    EXPECT_EQ(*back, bytesOf(c.plain)) << c.encoded;
  }
}

TEST(Base64, AllByteValuesAndLengthsRoundTrip) {
  std::vector<std::uint8_t> all(256);
  std::iota(all.begin(), all.end(), 0);
  for (std::size_t n = 0; n <= all.size(); n += 1) {
    const std::span<const std::uint8_t> part(all.data(), n);
    const std::string text = base64Encode(part);
    // Each started group of three bytes gives four characters: n = 4 gives (4 + 2) / 3 * 4 = 8,
    // and n = 0 gives 0.
    EXPECT_EQ(text.size(), (n + 2) / 3 * 4);
    EXPECT_EQ(text.find_first_of("\r\n "), std::string::npos);
    const auto back = base64Decode(text);
    ASSERT_TRUE(back) << n;
    EXPECT_TRUE(std::equal(back->begin(), back->end(), part.begin(), part.end())) << n;
  }
}

TEST(Base64, StrictDecodeRefusesNonCanonicalText) {
  const std::vector<std::string> bad = {
      "Zg",   // missing padding
      "Zg=",  // short padding
      "Z",
      "Zm9vY",  // length not a multiple of four
      "Z===",
      "====",
      "=Zg=",  // padding in a data position
      "Zg=a",
      "Z=g=",      // data after padding
      "Zg==Zg==",  // padding in the middle
      "Zm9v\n",
      " Zm9v",
      "Zm9v ",
      "Zm\r\n9v",
      "Zm9v\tYmFy",  // whitespace
      "Zm-v",
      "Zm_v",
      "Zm9*",
      std::string("Zm\0v", 4),
      "Zm9v\xc3\xa9==",
      "Zh==",  // non-zero bits after the last byte
      "Zm9=",
  };
  // Refusing spare bits keeps one text per byte string. In "Zh==" the h stands for 33, binary
  // 100001, whose last four bits belong to no byte; ignoring them would decode it to "f", the same
  // as "Zg==".
  for (const std::string& s : bad) EXPECT_FALSE(base64Decode(s)) << '"' << s << '"';
}

TEST(Md5, KnownVectors) {
  struct Case {
    std::string text, hex;
  };
  const std::vector<Case> cases = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"1234567890123456789012345678901234567890123456789012345678901234567890123456789"
       "0",
       "57edf4a22be3c955ac49da2e2107b67a"},
      {"\xe6\x96\x87\xe4\xbb\xb6\xe5\x86\x85\xe5\xae\xb9\xe4\xb8\xba\xe7\xa9\xba",  // 文件内容为空
       "aa6673c0ff0d6dbfde456a94a8a2d822"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(md5Hex(c.text), c.hex) << c.text;
    // The temporary vector lives until the end of the full expression, so the span stays valid for
    // the whole call.
    EXPECT_EQ(md5Hex(std::span<const std::uint8_t>(bytesOf(c.text))), c.hex) << c.text;
  }
  std::vector<std::uint8_t> all(256);
  std::iota(all.begin(), all.end(), 0);
  EXPECT_EQ(md5Hex(all), "e2c865db4162bed963bfaa9ef6ac18f0");
}

}  // namespace
}  // namespace engine

/*
 * Checks gzip compression and capped inflation, then form escaping and its inverse. Gzip data goes
 * through a round trip, is cut, altered and extended to see that damage is refused, and is
 * inflated under caps that are exact, one byte short or far too small. The form tables compare
 * escaping in both directions and then unescape input that the escaper itself would not produce.
 */
#include <gtest/gtest.h>

#include <random>

#include "engine/codec/form.h"
#include "engine/codec/gzip.h"

namespace engine {
namespace {

std::string noise(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  // Keeps the low byte of each random number. The seed is fixed, so a failing input is the same on
  // the next run.
  for (char& c : s) c = static_cast<char>(rng());
  return s;
}

TEST(Gzip, RoundTripsAndWritesAGzipHeader) {
  const std::vector<std::string> inputs = {
      "",
      "a",
      std::string("\0\1\2\0", 4),
      std::string(200000, 'z'),
      noise(300000, 7),
      "{\"gamedata_data\":\"\xe5\x85\x89\"}",
  };
  for (const std::string& in : inputs) {
    std::string err;
    const auto gz = gzipCompress(in, -1, &err);
    ASSERT_TRUE(gz) << err;
    // Even empty input needs a 10-byte header and an 8-byte trailer.
    ASSERT_GE(gz->size(), 18u);
    EXPECT_EQ(static_cast<unsigned char>((*gz)[0]), 0x1f);
    EXPECT_EQ(static_cast<unsigned char>((*gz)[1]), 0x8b);
    // The cap equals the exact size, so a perfect fit has to pass, including a cap of 0 for the
    // empty input.
    const auto back = gzipInflate(*gz, in.size(), &err);
    ASSERT_TRUE(back) << err << " (" << in.size() << " bytes)";
    EXPECT_EQ(*back, in);
  }
}

TEST(Gzip, TheCapRefusesOneByteMore) {
  const std::string in(100000, 'q');
  const auto gz = gzipCompress(in, 9);
  ASSERT_TRUE(gz);
  EXPECT_TRUE(gzipInflate(*gz, in.size()));
  std::string err;
  EXPECT_FALSE(gzipInflate(*gz, in.size() - 1, &err));
  EXPECT_NE(err.find("limit"), std::string::npos) << err;
  // A small stream that inflates far past the cap.
  const auto bomb = gzipCompress(std::string(8u << 20, '\0'), 9);
  ASSERT_TRUE(bomb);
  // 8 MiB of zeros shrink to under 20000 bytes, so the compressed size says nothing about the
  // output; the cap has to act while inflating.
  EXPECT_LT(bomb->size(), 20000u);
  EXPECT_FALSE(gzipInflate(*bomb, 1u << 20, &err));
  // A cap of 0 means no output at all, not the absence of a limit.
  EXPECT_FALSE(gzipInflate(*gz, 0));
}

TEST(Gzip, DamagedOrForeignDataIsRefused) {
  const std::string in = noise(5000, 3);
  const auto gz = gzipCompress(in);
  ASSERT_TRUE(gz);
  std::string flipped = *gz;
  // The middle lies well clear of the header and the trailer, so the flipped bit falls in the
  // compressed body.
  flipped[flipped.size() / 2] ^= 0x20;
  std::string badCrc = *gz;
  // The trailer is a 4-byte checksum followed by a 4-byte length, so the sixth byte from the end
  // is part of the checksum.
  badCrc[badCrc.size() - 6] ^= 1;
  const auto second = gzipCompress("tail");
  ASSERT_TRUE(second);
  struct Case {
    const char* what;
    std::string data;
  };
  const std::vector<Case> cases = {
      {"empty", ""},
      {"not gzip", "plain text, not compressed"},
      {"truncated", gz->substr(0, gz->size() - 9)},
      {"header only", gz->substr(0, 10)},
      {"damaged body", flipped},
      {"wrong checksum", badCrc},
      {"garbage after the stream", *gz + "xyz"},
  };
  for (const Case& c : cases) {
    std::string err;
    EXPECT_FALSE(gzipInflate(c.data, 1u << 20, &err)) << c.what;
    EXPECT_FALSE(err.empty()) << c.what;
  }
  // Members written one after another inflate as one stream.
  const auto both = gzipInflate(*gz + *second, 1u << 20);
  ASSERT_TRUE(both);
  EXPECT_EQ(*both, in + "tail");
}

TEST(FormEscape, Table) {
  struct Case {
    std::string plain, escaped;
  };
  const std::vector<Case> cases = {
      {"", ""},
      {"abcXYZ0189", "abcXYZ0189"},
      {"*-._", "*-._"},
      {"a b", "a+b"},
      {"+&=%", "%2B%26%3D%25"},
      {"~!'()", "%7E%21%27%28%29"},
      {"/?#[]@:,;$", "%2F%3F%23%5B%5D%40%3A%2C%3B%24"},
      {"\xe4\xb8\xad\xe6\x96\x87", "%E4%B8%AD%E6%96%87"},
      {std::string("\n\t\0\x7f\xff", 5), "%0A%09%00%7F%FF"},
      {"{\"k\":\"v v\"}", "%7B%22k%22%3A%22v+v%22%7D"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(formEscape(c.plain), c.escaped) << c.escaped;
    EXPECT_EQ(formUnescape(c.escaped), c.plain) << c.escaped;
  }
}

TEST(FormUnescape, LowerCaseHexAndMalformedEscapesKeptLiterally) {
  struct Case {
    std::string escaped, plain;
  };
  // A percent sign without two hex digits after it stays, and scanning goes on at the next
  // character: in "%%41" the first sign is kept and "%41" becomes A. In "50%+off" the plus still
  // turns into a space.
  const std::vector<Case> cases = {
      {"%e4%b8%ad", "\xe4\xb8\xad"},
      {"%4a%4A", "JJ"},
      {"100%", "100%"},
      {"%zz", "%zz"},
      {"%4", "%4"},
      {"%%41", "%A"},
      {"50%+off", "50% off"},
      {"a+%2B+b", "a + b"},
  };
  for (const Case& c : cases) EXPECT_EQ(formUnescape(c.escaped), c.plain) << c.escaped;
}

}  // namespace
}  // namespace engine

/*
 * Measures, checks, decodes, encodes and counts UTF-8 text. One function decides how long the
 * sequence at an index is, and the checker, the decoder and both counters rely on its answer. On a
 * 0 the checker fails, while the decoder and the counters step one byte and count one replacement
 * character, so the counts agree with the decoded text. Nothing is kept between calls.
 */
#include "engine/core/utf8.h"

#include <cstdint>
#include <cstring>

namespace engine {

std::size_t utf8SequenceLength(std::string_view s, std::size_t i) {
  if (i >= s.size()) return 0;
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b0 = byte(i);
  if (b0 < 0x80) return 1;
  std::size_t n;
  if (b0 >= 0xC2 && b0 <= 0xDF)
    n = 2;
  else if (b0 >= 0xE0 && b0 <= 0xEF)
    n = 3;
  else if (b0 >= 0xF0 && b0 <= 0xF4)
    n = 4;
  else
    return 0;  // a continuation byte, an overlong two-byte lead, or above U+10FFFF
  // Runs before any later byte is read, so a sequence cut off by the end of the text gives 0
  // instead of an out-of-range read.
  if (s.size() - i < n) return 0;
  for (std::size_t k = 1; k < n; ++k)
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  const unsigned char b1 = byte(i + 1);
  // The second byte alone settles these cases: E0 9F BF would give U+07FF, which fits in two
  // bytes, and ED A0 80 would give U+D800.
  if (b0 == 0xE0 && b1 < 0xA0) return 0;  // overlong
  if (b0 == 0xED && b1 > 0x9F) return 0;  // surrogate
  if (b0 == 0xF0 && b1 < 0x90) return 0;  // overlong
  if (b0 == 0xF4 && b1 > 0x8F) return 0;  // above U+10FFFF
  return n;
}

bool isValidUtf8(std::string_view s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const std::size_t n = s.size();
  std::size_t i = 0;
  while (i < n) {
    // Plain ASCII (the bulk of Base64 thumbnails) 32 bytes, then eight bytes at a time.
    while (n - i >= 32) {
      std::uint64_t block[4];
      std::memcpy(block, p + i, 32);
      // A set top bit in any of the 32 bytes survives the OR; the narrower loops below then find
      // where it is.
      if ((block[0] | block[1] | block[2] | block[3]) & 0x8080808080808080ull) break;
      i += 32;
    }
    while (n - i >= 8) {
      std::uint64_t block;
      std::memcpy(&block, p + i, 8);
      if (block & 0x8080808080808080ull) break;
      i += 8;
    }
    // The block loops can end exactly at n, where p[i] would be past the end.
    if (i >= n) break;
    if (p[i] < 0x80) {
      ++i;
      continue;
    }
    const std::size_t len = utf8SequenceLength(s, i);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

char32_t decodeUtf8At(std::string_view s, std::size_t& i) {
  const std::size_t len = utf8SequenceLength(s, i);
  const auto b = [&](std::size_t k) {
    return static_cast<char32_t>(static_cast<unsigned char>(s[i + k]));
  };
  char32_t c;
  switch (len) {
    case 1:
      c = b(0);
      break;
    case 2:
      c = ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
      break;
    case 3:
      // E2 82 AC gives 0x2000 | 0x80 | 0x2C = U+20AC.
      c = ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
      break;
    case 4:
      c = ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
      break;
    default:
      // Moving on even here is what lets decodeUtf8's loop end.
      ++i;
      return U'\uFFFD';
  }
  i += len;
  return c;
}

std::u32string decodeUtf8(std::string_view s) {
  std::u32string out;
  // Enough for any input, as each code point uses up at least one byte.
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) out.push_back(decodeUtf8At(s, i));
  return out;
}

void appendUtf8(std::string& out, char32_t c) {
  // Replaced first, so the branches below see only encodable values; U+FFFD itself takes the
  // three-byte one.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = U'\uFFFD';
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string encodeUtf8(std::u32string_view codePoints) {
  std::string out;
  out.reserve(codePoints.size());
  for (char32_t c : codePoints) appendUtf8(out, c);
  return out;
}

std::size_t countCodePoints(std::string_view s) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); ++n) {
    const std::size_t len = utf8SequenceLength(s, i);
    i += len == 0 ? 1 : len;
  }
  return n;
}

std::size_t countUtf16Units(std::string_view s) {
  std::size_t units = 0;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t len = utf8SequenceLength(s, i);
    // An invalid byte (length 0) counts one unit, as U+FFFD does; 61 F0 9F 98 80 gives 1 + 2 = 3.
    units += len == 4 ? 2 : 1;
    i += len == 0 ? 1 : len;
  }
  return units;
}

}  // namespace engine

#pragma once
// UTF-8: one rule for the whole program. A valid sequence is the shortest form of a
// code point up to U+10FFFF that is not a surrogate (U+D800..U+DFFF). Where text is
// decoded rather than checked, each byte that does not start a valid sequence stands
// for one U+FFFD and decoding goes on at the next byte.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The length (1 to 4) of the valid sequence that starts at s[i], or 0.
std::size_t utf8SequenceLength(std::string_view s, std::size_t i);

// Whether all of `s` is valid UTF-8 (plain ASCII is checked eight bytes at a time).
bool isValidUtf8(std::string_view s);

// The code point at s[i], moving i past it (U+FFFD and one byte when invalid).
// i < s.size().
char32_t decodeUtf8At(std::string_view s, std::size_t& i);

// The code points of `s`.
std::u32string decodeUtf8(std::string_view s);

// Appends the encoding of `c`; a surrogate or a value above U+10FFFF appends U+FFFD.
void appendUtf8(std::string& out, char32_t c);
std::string encodeUtf8(std::u32string_view codePoints);

// The number of code points decodeUtf8 gives.
std::size_t countCodePoints(std::string_view s);
// The number of UTF-16 code units of the decoded text (two for code points above
// U+FFFF).
std::size_t countUtf16Units(std::string_view s);

}  // namespace engine

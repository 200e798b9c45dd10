#pragma once
// The JSON text of a reply body turned into its object without copying what is large.
//
// A cloud-save load is one long Base64 string in a small object. Parsed as it stands,
// such a body would be held three times at once (the text, the parser's buffers for
// the string token, the string in the tree). Parse instead takes each string value of
// at least `LongString` bytes out of the text: the rest of the text, with a short
// placeholder in each such string's place, goes through the JSON parser; the long
// strings are checked and unescaped by the parser's own rules (no control character,
// valid escapes and surrogate pairs, valid UTF-8) and put into the tree in their
// placeholders' places, the last of them unescaped inside the text's own buffer, which
// becomes that string. The tree is the one the JSON parser would give for the whole
// text, and a text the parser refuses is refused. (A text with a NUL character escaped in
// one of its other strings, which a placeholder could be mistaken for, is parsed whole.)
#include <cstddef>
#include <optional>
#include <string>

#include "engine/codec/json.h"

class ReplyText {
 public:
  static constexpr std::size_t LongString = 64 * 1024;

  // The value of the JSON text (used up); none when it is not one JSON value.
  // `longString` is the length from which a string is taken out (tests use small ones).
  static std::optional<engine::Json> Parse(std::string text, std::size_t longString = LongString);

  // Unescapes the content of a JSON string literal (without its quotes) into `out`,
  // which is `in` itself, lies before it or does not overlap it (the result is never
  // longer than the content). False for what a JSON parser refuses inside a string.
  static bool Unescape(const char* in, std::size_t size, char* out, std::size_t& written);
};

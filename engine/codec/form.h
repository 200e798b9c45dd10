#pragma once
// Form escaping (application/x-www-form-urlencoded), byte by byte over UTF-8 text.
//
// Escaping keeps ASCII letters, digits and "*-._", turns a space into "+" and every
// other byte (reserved characters, controls, the bytes of non-ASCII characters)
// into "%XX" with upper-case hexadecimal digits.
//
// Unescaping turns "+" into a space and "%XX" (either case) into its byte. A "%"
// that is not followed by two hexadecimal digits is kept literally, with the
// characters after it, so text that was never escaped comes through unchanged.
// The result is bytes: it is valid UTF-8 only when the escaped bytes were.
#include <string>
#include <string_view>

namespace engine {

std::string formEscape(std::string_view text);
std::string formUnescape(std::string_view text);

}  // namespace engine

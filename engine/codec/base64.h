#pragma once
// Base64 with the standard alphabet ("A-Z a-z 0-9 + /") and "=" padding, no line breaks.
// Decoding is strict: anything other than the canonical encoding of some byte string is
// refused (characters outside the alphabet, whitespace, a length that is not a multiple of
// four, misplaced padding, non-zero bits in the last character before the padding).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

std::string base64Encode(std::span<const std::uint8_t> bytes);
std::string base64Encode(std::string_view bytes);

std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text);

}  // namespace engine

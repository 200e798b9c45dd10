#pragma once
// MD5 digests as 32 lower-case hexadecimal digits.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace engine {

std::string md5Hex(std::span<const std::uint8_t> bytes);
std::string md5Hex(std::string_view text);  // digest of the text's bytes (UTF-8 as stored)
// The digest of the parts one after another, as if they were joined (nothing is joined,
// so a large text is never copied to be signed).
std::string md5Hex(std::initializer_list<std::string_view> parts);

}  // namespace engine

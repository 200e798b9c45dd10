#pragma once
// MD5 digests as 32 lower-case hexadecimal digits.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

std::string md5Hex(std::span<const std::uint8_t> bytes);
std::string md5Hex(std::string_view text);  // digest of the text's bytes (UTF-8 as stored)

}  // namespace engine

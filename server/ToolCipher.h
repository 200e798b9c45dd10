#pragma once
// The framework tools' encrypted form of a byte string: "CMTF", version 1 (u16), a
// random 12-byte IV, the bytes encrypted with AES-128-GCM and the 16-byte tag; the
// first 6 bytes are the additional data. The key is the 16 ASCII bytes of a key text.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class ToolCipher {
 public:
  // None with *err on a bad key (not 16 ASCII characters) or, for Open, bytes that do
  // not authenticate under it.
  static std::optional<std::vector<std::uint8_t>> Seal(const std::vector<std::uint8_t>& plain,
                                                       const std::string& keyString,
                                                       std::string* err);
  static std::optional<std::vector<std::uint8_t>> Open(const std::vector<std::uint8_t>& sealed,
                                                       const std::string& keyString,
                                                       std::string* err);
};

#pragma once
// MD5 digests of texts, bytes and streams.
#include <cstdint>
#include <istream>
#include <span>
#include <string>
#include <string_view>

class MD5Utils {
 public:
  // Digest of the text's UTF-8 bytes as 32 lower-case hex digits; a null or empty text
  // logs "文件内容为空" and gives the empty text.
  static std::string GetMD5(std::string_view content);
  static std::string GetMD5(const char* content);
  static std::string GetMD5(const std::string& content) {
    return GetMD5(std::string_view(content));
  }
  // Digest of the bytes (empty bytes included).
  static std::string GetMD5(std::span<const std::uint8_t> data);
  // Digest of what is left to read in the stream.
  static std::string GetMD5(std::istream& stream);
  // True when the two digests differ, ignoring letter case.
  static bool HaveModify(std::string_view curMD5, std::string_view preMD5);
};

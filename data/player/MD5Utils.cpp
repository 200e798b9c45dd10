/*
 * Each overload ends in engine::md5Hex; the text overloads first refuse empty text.
 */
#include "data/player/MD5Utils.h"

#include <algorithm>
#include <array>

#include "engine/codec/md5.h"
#include "engine/core/log.h"

std::string MD5Utils::GetMD5(std::string_view content) {
  if (content.empty()) {
    engine::logError("文件内容为空");
    return {};
  }
  return engine::md5Hex(content);
}

// A null pointer becomes an empty view, so it takes the logged empty path above.
std::string MD5Utils::GetMD5(const char* content) {
  return GetMD5(content ? std::string_view(content) : std::string_view());
}

std::string MD5Utils::GetMD5(std::span<const std::uint8_t> data) { return engine::md5Hex(data); }

std::string MD5Utils::GetMD5(std::istream& stream) {
  std::vector<std::uint8_t> bytes;
  std::array<char, 4096> block;
  // A short last block makes read fail while gcount still reports its bytes: 5000 bytes arrive as
  // 4096, then 904.
  while (stream.read(block.data(), block.size()) || stream.gcount() > 0) {
    bytes.insert(bytes.end(), block.data(), block.data() + stream.gcount());
  }
  return engine::md5Hex(std::span<const std::uint8_t>(bytes));
}

bool MD5Utils::HaveModify(std::string_view curMD5, std::string_view preMD5) {
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  // The four-iterator std::equal also compares lengths, so a prefix counts as modified.
  return !std::equal(curMD5.begin(), curMD5.end(), preMD5.begin(), preMD5.end(),
                     [&](char a, char b) { return lower(a) == lower(b); });
}

/*
 * Looks up interface texts, makes and compares MD5 digests, and copies a file's bytes into a
 * stream. The digest overloads all end in engine::md5Hex, but the text ones refuse empty input
 * while the byte and stream ones hash it. An EncryptStream keeps its path when built, and
 * EncryptFile reads that path again through a second stream.
 */
#include "data/player/ProfileUtils.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <iterator>
#include <sstream>

#include "data/tables/Tables.h"
#include "engine/codec/md5.h"
#include "engine/core/log.h"

std::string GetLanguageByEnum::GetLanguageStr(double id, int curLanguage) {
  const auto& table = LanguageTable::list();
  auto it = table.find(id);
  if (it == table.end()) {
    std::ostringstream message;
    message << "GetLanguageStr: no text with id " << id;
    engine::logError(message.str());
    return {};
  }
  return it->second.TextInLanguage(curLanguage);
}

std::string MD5Utils::GetMD5(std::string_view content) {
  if (content.empty()) {
    engine::logError("文件内容为空");
    return {};
  }
  return engine::md5Hex(content);
}

std::string MD5Utils::GetMD5(const char* content) {
  // Building a string_view from null is undefined, so null becomes an empty view and ends as a log
  // entry and an empty result.
  return GetMD5(content ? std::string_view(content) : std::string_view());
}

std::string MD5Utils::GetMD5(std::span<const std::uint8_t> data) { return engine::md5Hex(data); }

std::string MD5Utils::GetMD5(std::istream& stream) {
  std::vector<std::uint8_t> bytes;
  std::array<char, 4096> block;
  // The last short block sets the fail state yet still delivers bytes, so gcount keeps it in. For
  // 5000 bytes the reads give 4096, 904 and 0.
  while (stream.read(block.data(), block.size()) || stream.gcount() > 0) {
    bytes.insert(bytes.end(), block.data(), block.data() + stream.gcount());
  }
  return engine::md5Hex(std::span<const std::uint8_t>(bytes));
}

// True when the digests differ. ASCII letter case is ignored, so AB12 equals ab12, and a
// difference in length counts as a change.
bool MD5Utils::HaveModify(std::string_view curMD5, std::string_view preMD5) {
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  return !std::equal(curMD5.begin(), curMD5.end(), preMD5.begin(), preMD5.end(),
                     [&](char a, char b) { return lower(a) == lower(b); });
}

EncryptStream::EncryptStream(const std::string& path, std::ios::openmode mode) : path_(path) {
  open(path, mode | std::ios::binary);
}

EncryptStream::EncryptStream(const std::string& path, std::ios::openmode mode,
                             std::ios::openmode access, int /*share*/, int bufferSize,
                             bool /*useAsync*/)
    : path_(path) {
  if (bufferSize > 0) {
    buffer_.resize(static_cast<std::size_t>(bufferSize));
    // The buffer is handed over before open, since a file stream may ignore one set later.
    rdbuf()->pubsetbuf(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
  }
  open(path, mode | access | std::ios::binary);
}

bool EncryptStream::EncryptFile() {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path_, ec);
  std::ifstream source(path_, std::ios::binary);
  if (ec || !source) {
    engine::logError("EncryptFile: cannot read " + path_);
    return false;
  }
  // Only the bytes present now are copied, so writing into the same file cannot make
  // the copy run on.
  std::uintmax_t left = size;
  std::array<char, 4096> block;
  while (left > 0) {
    // A file of 10000 bytes goes in steps of 4096, 4096 and 1808.
    const auto want = static_cast<std::streamsize>(std::min<std::uintmax_t>(left, block.size()));
    source.read(block.data(), want);
    const std::streamsize got = source.gcount();
    if (got <= 0) break;
    write(block.data(), got);
    if (!*this) {
      engine::logError("EncryptFile: cannot write " + path_);
      return false;
    }
    left -= static_cast<std::uintmax_t>(got);
  }
  flush();
  return static_cast<bool>(*this);
}

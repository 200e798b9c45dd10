/*
 * Opens a file stream in binary mode, whichever constructor is used, and keeps the path so that
 * EncryptFile can open the same file again for reading.
 */
#include "data/player/EncryptStream.h"

#include <algorithm>
#include <array>
#include <filesystem>

#include "engine/core/log.h"

EncryptStream::EncryptStream(const std::string& path, std::ios::openmode mode) : path_(path) {
  open(path, mode | std::ios::binary);
}

EncryptStream::EncryptStream(const std::string& path, std::ios::openmode mode,
                             std::ios::openmode access, int /*share*/, int bufferSize,
                             bool /*useAsync*/)
    : path_(path) {
  // The buffer has to be set before open, since a file stream may ignore it afterwards; a size of
  // 0 or less keeps the library's default.
  if (bufferSize > 0) {
    buffer_.resize(static_cast<std::size_t>(bufferSize));
    rdbuf()->pubsetbuf(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
  }
  open(path, mode | access | std::ios::binary);
}

bool EncryptStream::EncryptFile() {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path_, ec);
  std::ifstream source(path_, std::ios::binary);
  // On an error file_size returns the largest value of its type, so size must not be used before
  // ec is checked.
  if (ec || !source) {
    engine::logError("EncryptFile: cannot read " + path_);
    return false;
  }
  // Only the bytes present now are copied, so writing into the same file cannot make
  // the copy run on.
  std::uintmax_t left = size;
  std::array<char, 4096> block;
  while (left > 0) {
    // A file of 10000 bytes is copied as 4096, 4096 and 1808.
    const auto want = static_cast<std::streamsize>(std::min<std::uintmax_t>(left, block.size()));
    source.read(block.data(), want);
    const std::streamsize got = source.gcount();
    // Ends the loop if the file has become shorter, as left would otherwise never reach 0.
    if (got <= 0) break;
    write(block.data(), got);
    if (!*this) {
      engine::logError("EncryptFile: cannot write " + path_);
      return false;
    }
    left -= static_cast<std::uintmax_t>(got);
  }
  // Writes may still sit in the buffer, so a full disk can first show up at this flush.
  flush();
  return static_cast<bool>(*this);
}

#pragma once
// A file stream with two key fields. It reads and writes like the plain file stream.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

class EncryptStream : public std::fstream {
 public:
  EncryptStream(const std::string& path, std::ios::openmode mode);
  // `access` is combined with `mode`; `share` has no meaning for files on this
  // platform; `bufferSize` sizes the stream's buffer; `useAsync` is ignored (all
  // access is synchronous).
  EncryptStream(const std::string& path, std::ios::openmode mode, std::ios::openmode access,
                int share, int bufferSize, bool useAsync);

  // Copies the file's own content, as long as it is when the call starts, into this
  // stream at its write position, reading a second stream on the same path in blocks
  // of 4096 bytes. False when the file cannot be read or a write fails.
  bool EncryptFile();

  const std::string& path() const { return path_; }

  std::uint8_t key = 0;           // one-byte key
  std::vector<std::uint8_t> KEY;  // bytes of a 16-character key

 private:
  std::string path_;
  std::vector<char> buffer_;
};

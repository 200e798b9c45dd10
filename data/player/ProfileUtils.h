#pragma once
// Small utilities kept beside the profile: a text lookup by language, MD5 digests, a
// file stream with key fields, a list wrapper for the JSON utility, and records and a
// component that nothing uses yet.
#include <cstdint>
#include <fstream>
#include <istream>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/object.h"

// A saved-creation bar entry (not used by the game).
struct SaveBarData {
  std::string name;
  std::int32_t character = 0;
  std::string spriteStr;
};

// The fields of a part slot's edit record without its mirror, with doubles in place of
// floats (not used by the game). The player state refers to it as
// PlayerManager::ModelDataToJson.
struct ModelDataToJson {
  double v3X = 0;
  double v3Y = 0;
  double rotationZ = 0;
  double colorH = 0;
  double colorS = 0;
  double colorV = 0;
  std::string spriteName;
  std::int32_t spriteIndex = 0;
  std::int32_t isClose = 0;
  double normalV3X = 0;
  double normalV3Y = 0;
};

// A record around a list, so that a list can pass through the JSON utility, which
// wants a record at the top.
template <class T>
struct SerializableList {
  std::vector<T> target;

  SerializableList() = default;
  explicit SerializableList(std::vector<T> list) : target(std::move(list)) {}
  std::vector<T> ToList() const { return target; }
};

// The text of a LanguageTable row in the column of a language (1 CN, 3 TW, 4 VN, 5 RU,
// 6 KR, 7 ID, 8 DE, 9 TH, 10 JP, any other value EN). An id that the table does not
// hold logs an error and gives the empty text.
class GetLanguageByEnum {
 public:
  static std::string GetLanguageStr(double id, int curLanguage);
};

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

// A file stream with two key fields. It reads and writes like the plain file stream.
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

// A scene component whose hooks do nothing.
class Memento : public engine::Component {
 public:
  void onCreate() override {}
  void onFrame() override {}
};

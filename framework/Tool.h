#pragma once
// The game's static toolbox: the localised-text lookup, plane geometry, dates, text
// measuring, number formatting, validation, shuffling and record files.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/codec/file_io.h"
#include "engine/codec/record.h"
#include "engine/core/log.h"
#include "engine/core/math.h"

namespace engine {
class Canvas;
class Text;
}  // namespace engine

class Tool {
 public:
  // The interface text of a LanguageTable row in the player's language; "" (logged)
  // when the table has no such row.
  static std::string GetLanguageStr(double id);

  // Segment a-b against segment c-d in the x-y plane: 0 when a-b has no length or the
  // lines are parallel, 1 when they cross within both segments (ends included), -1
  // when the lines cross outside them. The crossing point's x and y go to
  // `intersection` (not for 0).
  static int GetIntersection(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, engine::Vec3 d,
                             engine::Vec3& intersection);
  // Whether any edge of one closed polygon crosses any edge of the other.
  static bool GetRectLineIntersect(const std::vector<engine::Vec3>& corners,
                                   const std::vector<engine::Vec3>& corners1);
  // Even-odd test of p against a closed polygon in the x-y plane.
  static bool IsPointInPolygon(engine::Vec3 p, const std::vector<engine::Vec3>& vertexs);

  // A random permutation as a new list: each element, in input order, is inserted at a
  // uniform position from 0 to the new list's length.
  template <class T>
  static std::vector<T> RandomSortList(const std::vector<T>& list) {
    std::vector<T> out;
    out.reserve(list.size());
    for (const T& item : list) {
      std::uniform_int_distribution<std::size_t> pick(0, out.size());
      out.insert(out.begin() + static_cast<std::ptrdiff_t>(pick(Random())), item);
    }
    return out;
  }

  // Dates written "yyyy-MM-dd-HH:mm:ss": whether the day (month) is today's (this
  // month's) local date. False for an empty text and, logged, for one that does not
  // follow the pattern.
  static bool IsToday(const std::string& date);
  static bool IsToMonth(const std::string& date);
  // Now as Unix time in whole seconds.
  static std::int64_t GetDateTimeNow();

  // Regular-expression helpers (Unicode digits and letters).
  static std::string RemoveNumber(const std::string& key);
  static std::string RemoveNotNumber(const std::string& key);
  // Every match of regx in value, in order; nothing when value is empty or white space,
  // nothing matches, or regx is not a valid pattern (logged).
  static std::optional<std::vector<std::string>> GetPathPoint(const std::string& value,
                                                              const std::string& regx);
  static bool CheckEmail(const std::string& Email);
  static bool CheckNickName(const std::string& name);

  // Durations: "H:MM:SS".
  static std::string GetTimeFormat(std::int64_t second);
  // Local "yyyy-MM-dd HH:mm:ss" of a Unix time; "" (logged) when it cannot be shown.
  static std::string ConvertLongToDateTime(std::int64_t timeStamp);
  // The coin reward of a ranking place.
  static int GetRewardCoin(int rank);

  // Record files (the save files' serialiser). Saving replaces the file as a whole;
  // loading gives nothing when there is no file or it is not a T record (logged).
  template <class T>
  static void UniversalSaveDataByBF(const std::string& path, const T& t) {
    std::string err;
    auto bytes = engine::encodeRecordFile(t, engine::kRecordVersion, &err);
    if (!bytes || !engine::writeFileAtomic(path, *bytes, &err)) {
      engine::logError("could not save " + path + ": " + err);
      return;
    }
    engine::logInfo(path);
  }
  template <class T>
  static std::optional<T> UniversalLoadDataByBF(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return std::nullopt;
    std::string err;
    auto bytes = engine::readFile(path, 64u << 20, &err);
    std::optional<T> out;
    if (bytes) out = engine::decodeRecordFile<T>(*bytes, &err);
    if (!out) engine::logError("could not read " + path + ": " + err);
    return out;
  }

  // Text measuring in the element's font at its size: the summed advances of str (the
  // element's own text when str is empty).
  static int GetTextLeng(const engine::Text* text, const std::string& str = {});
  // The longest leading part of the element's text not wider than width.
  static std::string StripLength(const engine::Text* text, int width);
  // The element's text cut to maxWidth with suffix when it is wider, else unchanged.
  static std::string StringEllipsis(const engine::Text* text, int maxWidth,
                                    const std::string& suffix);

  // targetStr split at any of the code points of splits, empty pieces dropped.
  static std::vector<std::string> GetStringSplit(const std::string& targetStr,
                                                 std::u32string_view splits);
  // 999 -> "999", 1500 (1 decimal) -> "1.5K", 2e6 -> "2M", then "B" and "T".
  static std::string GetRewardFormat(double reward, int decimalPlaces);
  // Local day of month of endTime minus that of startTime (Unix seconds).
  static int GetDaysDifference(std::int64_t startTime, std::int64_t endTime);
  // The number in general format, with a "0" in front below 10.
  static std::string NumberFormat(double num);

  // World position of the centre of character charIndex (from 1) of a text element;
  // the element's own position when the index is outside the text.
  static engine::Vec3 GetPosAtText(const engine::Canvas* canvas, const engine::Text* text,
                                   int charIndex);
  // World position of the middle of the first occurrence of strFragment.
  static engine::Vec3 GetPosAtText(const engine::Canvas* canvas, const engine::Text* text,
                                   const std::string& strFragment);

  // The general number format: up to 15 significant digits, no trailing zeros.
  static std::string GeneralFormat(double value);

  // The game's random generator (main thread).
  static std::mt19937& Random();
};

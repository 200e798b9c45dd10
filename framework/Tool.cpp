// Implements the helpers of Tool: random numbers, language texts, plane geometry, dates, text
// measuring, and string and number formatting. Pattern work goes through Regex, which returns
// matches as byte ranges that removeAll and GetPathPoint turn into strings. Widths are sums of
// font advances, while GetPosAtText reads the element's real layout. Bad input is answered with an
// empty string, 0, false or nullopt, in some cases with a log line. The macro must stay above the
// pcre2.h include, because that header uses it to map its generic names to the 8-bit functions.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "framework/Tool.h"

#include <pcre2.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>

#include "data/player/DataManager.h"
#include "data/tables/Tables.h"
#include "engine/core/utf8.h"
#include "engine/render/graphic.h"
#include "engine/render/text.h"
#include "engine/ui/text.h"

namespace {

// A compiled UTF-8 pattern with Unicode classes (\d is any decimal digit).
struct Regex {
  // Owned by this object. Null when the pattern did not compile; matches then finds nothing and
  // removeAll returns its input unchanged.
  pcre2_code* code = nullptr;
  explicit Regex(std::string_view pattern) {
    int errcode = 0;
    PCRE2_SIZE offset = 0;
    // PCRE2_MATCH_INVALID_UTF lets the search go on over a subject with broken UTF-8, where
    // PCRE2_UTF alone would make pcre2_match return an error.
    code =
        pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                      PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF, &errcode, &offset, nullptr);
    if (!code) {
      PCRE2_UCHAR msg[256];
      pcre2_get_error_message(errcode, msg, sizeof msg);
      engine::logError("invalid regular expression (at " + std::to_string(offset) +
                       "): " + reinterpret_cast<const char*>(msg));
    }
  }
  ~Regex() {
    if (code) pcre2_code_free(code);
  }
  // A copy would hold the same pointer, and both destructors would free it.
  Regex(const Regex&) = delete;
  Regex& operator=(const Regex&) = delete;

  // Every match as [start, end) byte ranges, as a .NET-style global scan: after an
  // empty match the scan moves on by one character.
  std::vector<std::pair<std::size_t, std::size_t>> matches(const std::string& s) const {
    std::vector<std::pair<std::size_t, std::size_t>> out;
    if (!code) return out;
    std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> md(
        pcre2_match_data_create_from_pattern(code, nullptr), &pcre2_match_data_free);
    PCRE2_SIZE start = 0;
    // The end position is included, so an empty match at the end of the text, or in an empty text,
    // is still found.
    while (start <= s.size()) {
      int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(s.data()), s.size(), start, 0,
                           md.get(), nullptr);
      // No match and a matching error both end the scan; the matches found so far are kept.
      if (rc < 0) break;
      PCRE2_SIZE* ov = pcre2_get_ovector_pointer(md.get());
      out.emplace_back(ov[0], ov[1]);
      if (ov[1] > ov[0]) {
        start = ov[1];
      } else {
        // Step over one UTF-8 character.
        start = ov[1] + 1;
        while (start < s.size() && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) ++start;
      }
    }
    return out;
  }
  // Copies the gaps between the matches: for "\d" on "a1b2" the ranges [1, 2) and [3, 4) are left
  // out, which gives "ab".
  std::string removeAll(const std::string& s) const {
    std::string out;
    std::size_t pos = 0;
    for (auto [b, e] : matches(s)) {
      // A range that starts inside text already passed is ignored; b - pos is unsigned and would
      // wrap round to a huge length.
      if (b < pos) continue;
      out.append(s, pos, b - pos);
      pos = e;
    }
    out.append(s, pos, std::string::npos);
    return out;
  }
};

bool isUnicodeSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

// "00": at least two digits, sign in front.
std::string twoDigits(long long v) {
  // The sign is added separately because "%02lld" counts it in the width: -5 gives "-05" here, not
  // "-5".
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02lld", v < 0 ? -v : v);
  return (v < 0 ? "-" : "") + std::string(buf);
}

// Converts to the process's local time zone. localtime_r fills the caller's tm and not a shared
// static one; false means the time cannot be represented.
bool localTime(std::int64_t t, std::tm& out) {
  std::time_t tt = static_cast<std::time_t>(t);
  return localtime_r(&tt, &out) != nullptr;
}

// Parses "yyyy-MM-dd-HH:mm:ss" exactly.
bool parseStamp(const std::string& s, int& year, int& month, int& day) {
  // The length and character checks come first, so the stoi calls below see nothing but digits and
  // cannot throw.
  if (s.size() != 19) return false;
  const char* pattern = "dddd-dd-dd-dd:dd:dd";
  for (std::size_t i = 0; i < 19; ++i) {
    if (pattern[i] == 'd' ? (s[i] < '0' || s[i] > '9') : s[i] != pattern[i]) return false;
  }
  auto num = [&](int at, int n) { return std::stoi(s.substr(at, n)); };
  year = num(0, 4);
  month = num(5, 2);
  day = num(8, 2);
  int hour = num(11, 2), minute = num(14, 2), second = num(17, 2);
  static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month is checked before kDays[month - 1] is read, which keeps the index in 0..11. February
  // passes here with 29 days and is narrowed by the leap-year test: 2000 is a leap year, 1900 is
  // not.
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > kDays[month - 1]) return false;
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (month == 2 && day == 29 && !leap) return false;
  return hour <= 23 && minute <= 59 && second <= 59;
}

// Shared by IsToday and IsToMonth. The stamp carries no time zone and is compared with the local
// date. An empty string is quietly false; a malformed one is also logged.
bool sameDate(const std::string& date, bool withDay) {
  if (date.empty()) return false;
  int y = 0, m = 0, d = 0;
  if (!parseStamp(date, y, m, d)) {
    engine::logError("bad date format: " + date);
    return false;
  }
  std::tm now{};
  if (!localTime(Tool::GetDateTimeNow(), now)) return false;
  // tm_year counts from 1900 and tm_mon from 0.
  return y == now.tm_year + 1900 && m == now.tm_mon + 1 && (!withDay || d == now.tm_mday);
}

// The element's font at its size (null when there is no element).
engine::FontPtr fontOf(const engine::Text* text) { return text ? text->effectiveFont() : nullptr; }

// Measures s as one unwrapped run in the element's font and size; without an element or a font the
// width is 0.
float sumAdvances(const engine::Text* text, std::string_view s) {
  auto font = fontOf(text);
  if (!font) return 0;
  float w = 0;
  for (float a : font->advances(s, text->fontSize)) w += a;
  return w;
}

std::string utf8(char32_t c) {
  std::string out;
  engine::appendUtf8(out, c);
  return out;
}

}  // namespace

// The generator is seeded at the first call and then shared by all callers. Drawing from it
// changes its state, so threads must not use it at the same time.
std::mt19937& Tool::Random() {
  static std::mt19937 rng{std::random_device{}()};
  return rng;
}

// Picks the row by its exact id and the text by the player's current language. An unknown id is
// logged and gives an empty string.
std::string Tool::GetLanguageStr(double id) {
  const int lang = DataManager::Instance().playerData.curLanguage;
  const auto& list = LanguageTable::list();
  auto it = list.find(id);
  if (it == list.end()) {
    engine::logError("LanguageTable has no id " + GeneralFormat(id));
    return {};
  }
  return it->second.TextInLanguage(lang);
}

// Intersects the segments ab and cd in x and y; z is ignored. Returns 1 when they meet, -1 when
// just their extended lines do, and 0 when a equals b or the lines are parallel, in which case
// intersection is not written. For (0,0)-(2,2) and (0,2)-(2,0) den is -8 and the result is 1 at
// (1,1).
int Tool::GetIntersection(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, engine::Vec3 d,
                          engine::Vec3& intersection) {
  if (a.x == b.x && a.y == b.y) return 0;
  const float den = (b.y - a.y) * (c.x - d.x) - (b.x - a.x) * (c.y - d.y);
  if (den == 0) return 0;
  const float x = ((b.x - a.x) * (c.x - d.x) * (c.y - a.y) - c.x * (b.x - a.x) * (c.y - d.y) +
                   a.x * (b.y - a.y) * (c.x - d.x)) /
                  den;
  const float y = ((b.y - a.y) * (c.y - d.y) * (c.x - a.x) - c.y * (b.y - a.y) * (c.x - d.x) +
                   a.y * (b.x - a.x) * (c.y - d.y)) /
                  (-den);
  intersection.x = x;
  intersection.y = y;
  // A product of at most 0 means the coordinate lies between the two ends, in either order, so
  // touching an end point counts as meeting.
  if ((x - a.x) * (x - b.x) <= 0 && (x - c.x) * (x - d.x) <= 0 && (y - a.y) * (y - b.y) <= 0 &&
      (y - c.y) * (y - d.y) <= 0)
    return 1;
  return -1;
}

// Tests each edge of one outline against each edge of the other; the modulo joins the last corner
// to the first. Only outlines are compared, so a shape lying wholly inside the other gives false.
bool Tool::GetRectLineIntersect(const std::vector<engine::Vec3>& corners,
                                const std::vector<engine::Vec3>& corners1) {
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const engine::Vec3& a = corners[i];
    const engine::Vec3& b = corners[(i + 1) % corners.size()];
    for (std::size_t j = 0; j < corners1.size(); ++j) {
      engine::Vec3 hit;
      if (GetIntersection(a, b, corners1[j], corners1[(j + 1) % corners1.size()], hit) == 1)
        return true;
    }
  }
  return false;
}

// Counts the edges crossed by a ray from p towards larger x; an odd count means inside. In the
// square (0,0), (4,0), (4,4), (0,4) the point (1,2) crosses just the edge at x = 4, so the count
// is 1.
bool Tool::IsPointInPolygon(engine::Vec3 p, const std::vector<engine::Vec3>& v) {
  int count = 0;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const engine::Vec3& vi = v[i];
    const engine::Vec3& vj = v[(i + 1) % v.size()];
    // Each edge includes its lower end and excludes its upper one, so a corner shared by two edges
    // is not counted twice. Horizontal edges never pass, which keeps the divisor below from being
    // 0.
    if ((p.y >= vi.y && p.y < vj.y) || (p.y < vi.y && p.y >= vj.y)) {
      if (p.x < vi.x + (vj.x - vi.x) * (p.y - vi.y) / (vj.y - vi.y)) ++count;
    }
  }
  return count % 2 == 1;
}

bool Tool::IsToday(const std::string& date) { return sameDate(date, true); }
bool Tool::IsToMonth(const std::string& date) { return sameDate(date, false); }

std::int64_t Tool::GetDateTimeNow() {
  using namespace std::chrono;
  // Whole seconds since the Unix epoch, independent of the time zone; localTime applies the zone.
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::string Tool::RemoveNumber(const std::string& key) {
  static const Regex re("\\d");
  return re.removeAll(key);
}

// Keeps the digits and drops the rest: "a12b" gives "12". The pattern also matches the empty
// string between digits, which removes nothing. Text without digits gives "0", so the result is
// never empty.
std::string Tool::RemoveNotNumber(const std::string& key) {
  static const Regex re("[^\\d]*");
  std::string out = re.removeAll(key);
  return out.empty() ? "0" : out;
}

// Returns the matches in text order. Blank input and a search without matches both give nullopt,
// so a returned list has at least one entry.
std::optional<std::vector<std::string>> Tool::GetPathPoint(const std::string& value,
                                                           const std::string& regx) {
  bool blank = true;
  for (char32_t c : engine::decodeUtf8(value))
    if (!isUnicodeSpace(c)) {
      blank = false;
      break;
    }
  if (blank) return std::nullopt;
  // The pattern comes from the caller and is compiled on each call; an invalid one is logged and
  // ends as nullopt.
  Regex re(regx);
  auto found = re.matches(value);
  if (found.empty()) return std::nullopt;
  std::vector<std::string> out;
  for (auto [b, e] : found) out.push_back(value.substr(b, e - b));
  return out;
}

bool Tool::CheckEmail(const std::string& Email) {
  auto found =
      GetPathPoint(Email, "([a-zA-Z0-9_\\.\\-])+\\@(([a-zA-Z0-9\\-])+\\.)+([a-zA-Z0-9]{2,5})+");
  if (!found) return false;
  for (const auto& m : *found)
    if (m == Email) return true;
  return false;
}

bool Tool::CheckNickName(const std::string& name) {
  // The \x{...} range needs the UTF mode that Regex sets. The + makes an empty name fail.
  static const Regex re("^[\\x{4E00}-\\x{9FA5}A-Za-z0-9]+$");
  return !re.matches(name).empty();
}

// Hours are not padded, minutes and seconds are: 3725 gives 1 hour, 62 % 60 = 2 minutes and 5
// seconds, so "1:02:05".
std::string Tool::GetTimeFormat(std::int64_t second) {
  const float f = static_cast<float>(second);
  long long hours = 0, minutes = 0;
  float seconds = 0;
  if (f < 60) {
    seconds = f;
  } else {
    const long long total = static_cast<long long>(std::trunc(f));
    seconds = std::fmod(f, 60.0f);
    if (total < 3600) {
      minutes = total / 60;
    } else {
      hours = total / 3600;
      minutes = (total / 60) % 60;
    }
  }
  return std::to_string(hours) + ":" + twoDigits(minutes) + ":" +
         twoDigits(static_cast<long long>(std::llround(seconds)));
}

std::string Tool::ConvertLongToDateTime(std::int64_t timeStamp) {
  std::tm tm{};
  if (!localTime(timeStamp, tm)) {
    engine::logError("the timestamp cannot be converted: " + std::to_string(timeStamp));
    return {};
  }
  char buf[64];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

// The order of the tests matters, since each bound relies on the smaller ones having failed: rank
// 15 fails <= 10, meets <= 20 and earns 1000.
int Tool::GetRewardCoin(int rank) {
  if (rank == 1) return 10000;
  if (rank == 2) return 5000;
  if (rank <= 3) return 3000;
  if (rank <= 10) return 1500;
  if (rank <= 20) return 1000;
  if (rank <= 50) return 700;
  if (rank <= 100) return 400;
  if (rank <= 200) return 200;
  if (rank <= 500) return 100;
  if (rank <= 1000) return 50;
  return 0;
}

int Tool::GetTextLeng(const engine::Text* text, const std::string& str) {
  if (!text) return 0;
  // An empty str stands for the element's own text. The fraction of the width is cut off.
  return static_cast<int>(sumAdvances(text, str.empty() ? text->text : str));
}

// Keeps the longest beginning that fits; a total equal to width still fits. With advances of 10
// and a width of 35, three characters remain.
std::string Tool::StripLength(const engine::Text* text, int width) {
  auto font = fontOf(text);
  if (!font) return {};
  const std::u32string cps = engine::decodeUtf8(text->text);
  std::string out;
  float sum = 0;
  for (char32_t c : cps) {
    sum += font->advance(c, text->fontSize);
    if (sum > static_cast<float>(width)) break;
    out += utf8(c);
  }
  return out;
}

std::string Tool::StringEllipsis(const engine::Text* text, int maxWidth,
                                 const std::string& suffix) {
  if (!text) return {};
  // Room for the suffix is taken off first: with maxWidth 80 and a suffix 12 wide, the text is cut
  // to 68. Text that fits is returned without the suffix.
  if (GetTextLeng(text) > maxWidth)
    return StripLength(text, maxWidth - static_cast<int>(sumAdvances(text, suffix))) + suffix;
  return text->text;
}

// Each code point in splits is a separator of its own, and empty pieces are dropped: ",a,,b" split
// at "," gives "a" and "b".
std::vector<std::string> Tool::GetStringSplit(const std::string& targetStr,
                                              std::u32string_view splits) {
  std::vector<std::string> out;
  std::string piece;
  for (char32_t c : engine::decodeUtf8(targetStr)) {
    if (splits.find(c) != std::u32string_view::npos) {
      if (!piece.empty()) out.push_back(std::move(piece));
      // A moved-from string has an unspecified value, so it is cleared before it is filled again.
      piece.clear();
    } else {
      piece += utf8(c);
    }
  }
  if (!piece.empty()) out.push_back(std::move(piece));
  return out;
}

std::string Tool::GeneralFormat(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buf[64];
  // Fifteen significant digits hide binary rounding noise, so 0.1 + 0.2 prints as "0.3"; 1e15
  // turns to exponent form, "1E+15".
  std::snprintf(buf, sizeof buf, "%.15G", value);
  std::string s = buf;
  if (s == "-0") s = "0";
  return s;
}

// Scales by thousands and adds the unit: 1234567 with two decimals becomes 1.234567, then "1.23M".
// Trailing zeros are not printed, because GeneralFormat writes the number.
std::string Tool::GetRewardFormat(double reward, int decimalPlaces) {
  if (decimalPlaces < 0 || decimalPlaces > 15) {
    engine::logWarning("decimal places out of range: " + std::to_string(decimalPlaces));
    decimalPlaces = decimalPlaces < 0 ? 0 : 15;
  }
  // Rounds to the decimals, ties to the even neighbour.
  auto round = [decimalPlaces](double v) {
    // Doubles of this size have no fractional part left to round.
    if (!std::isfinite(v) || std::fabs(v) >= 1e16) return v;
    const double p = std::pow(10.0, decimalPlaces);
    // nearbyint follows the current rounding mode, by default ties to even: 2.5 with no decimals
    // gives 2.
    return std::nearbyint(v * p) / p;
  };
  if (reward < 1000) return GeneralFormat(round(reward));
  if (reward < 1000000) return GeneralFormat(round(reward / 1000)) + "K";
  if (reward < 1e9) return GeneralFormat(round(reward / 1e6)) + "M";
  if (reward < 1e12) return GeneralFormat(round(reward / 1e9)) + "B";
  return GeneralFormat(round(reward / 1e12)) + "T";
}

int Tool::GetDaysDifference(std::int64_t startTime, std::int64_t endTime) {
  std::tm a{}, b{};
  if (!localTime(startTime, a) || !localTime(endTime, b)) {
    engine::logError("the timestamp cannot be converted");
    return 0;
  }
  return b.tm_mday - a.tm_mday;
}

// Puts a zero in front of numbers below 10: 7 gives "07", 12 stays "12".
std::string Tool::NumberFormat(double num) { return (num < 10 ? "0" : "") + GeneralFormat(num); }

// charIndex counts code points from 1. An index outside the text leaves local at zero, so the
// result is the world position of the object's pivot.
engine::Vec3 Tool::GetPosAtText(const engine::Canvas* /*canvas*/, const engine::Text* text,
                                int charIndex) {
  if (!text || !text->object()) return {};
  const engine::SceneObject* o = text->object();
  engine::Vec3 local{0, 0, 0};
  const std::u32string cps = engine::decodeUtf8(text->text);
  if (charIndex >= 1 && static_cast<std::size_t>(charIndex) <= cps.size()) {
    // One quad per code point, in text order; characters the layout does not show
    // (line feeds, cut lines) get an empty quad where the pen stood.
    const engine::TextLayout layout = text->layout();
    const engine::LocalRect r = o->rect();
    std::vector<engine::Vec2> centres(cps.size());
    std::size_t g = 0;
    engine::Vec2 pen{0, 0};
    for (std::size_t i = 0; i < cps.size(); ++i) {
      while (g < layout.glyphs.size() && layout.glyphs[g].index < i) ++g;
      // Glyphs name their code point by index, so g moves along with i and the two stay in step
      // even where code points have no glyph.
      if (g < layout.glyphs.size() && layout.glyphs[g].index == i) {
        const engine::PlacedGlyph& pg = layout.glyphs[g];
        // A glyph without a drawn box, as a space may be, is centred on its advance at the pen
        // position instead.
        const float w = pg.w > 0 ? pg.w : pg.advance;
        const float h = pg.h > 0 ? pg.h : 0;
        const float x = pg.w > 0 ? pg.x : pg.penX;
        const float y = pg.h > 0 ? pg.y : pg.baseline;
        centres[i] = {x + w / 2, y + h / 2};
        // Remembers where this glyph ends, for the code points after it that have none.
        pen = {pg.penX + pg.advance, pg.baseline};
      } else {
        centres[i] = pen;
      }
    }
    int lines = 1;
    for (int i = 0; i < charIndex; ++i)
      if (cps[static_cast<std::size_t>(i)] == U'\n') ++lines;
    const long long quad = static_cast<long long>(charIndex) + lines - 2;
    if (quad >= 0 && static_cast<std::size_t>(quad) < centres.size()) {
      const engine::Vec2 c = centres[static_cast<std::size_t>(quad)];
      // Layout space: top-left origin, y down; local space: pivot origin, y up.
      local = {r.x + c.x, r.y + r.height - c.y, 0};
    }
  }
  return o->worldMatrix().transformPoint(local);
}

engine::Vec3 Tool::GetPosAtText(const engine::Canvas* canvas, const engine::Text* text,
                                const std::string& strFragment) {
  if (!text) return {};
  // Only the first occurrence counts. A fragment that is not found passes -1 below and so yields
  // the pivot position.
  const std::size_t at = text->text.find(strFragment);
  if (at == std::string::npos) return GetPosAtText(canvas, text, -1);
  // Character positions count code points.
  const int i =
      static_cast<int>(engine::decodeUtf8(std::string_view(text->text).substr(0, at)).size());
  const int len = static_cast<int>(engine::decodeUtf8(strFragment).size());
  // i counts from 0 and the other overload from 1: a fragment of three characters at i = 4 asks
  // for characters 5 and 7. The result is the midpoint of their centres.
  const engine::Vec3 first = GetPosAtText(canvas, text, i + 1);
  const engine::Vec3 last = GetPosAtText(canvas, text, i + len);
  return (first + last) * 0.5f;
}

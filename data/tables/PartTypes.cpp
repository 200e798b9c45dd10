/*
 * Converts slots and characters between enum values and their stored names, and part entry ids
 * between text and three numbers. Name lookups scan small constant arrays, and unknown input gives
 * an empty result instead of an error.
 */
#include "data/tables/PartTypes.h"

#include <array>
#include <charconv>

namespace {

// Indexed by enum value, so the order must match PartSpriteType exactly; a swapped pair would
// change how saved names are read.
constexpr std::array<std::string_view, kPartSpriteTypeCount> kPartSpriteTypeNames = {
    "Null", "左手势",  "右手势",  "头饰",     "眼镜",     "脸饰",     "鼻子",
    "前发", "眼罩",    "左高光",  "右高光",   "右发",     "右刘海",   "嘴巴",
    "眉毛", "左眼睛",  "右眼睛",  "左刘海",   "耳钉",     "项链",     "领带",
    "衣服", "左发",    "后发",    "背饰",     "背景纹理", "背景渐变", "背景颜色",
    "身体", "装饰图1", "装饰图2", "对话框大", "对话框小", "光影效果",
};

struct CharacterName {
  std::string_view name;
  CharcterType value;
};

// Declaration order; 0 has two names, and value-to-name takes the first.
constexpr std::array<CharacterName, 7> kCharacterNames = {{
    {"Null", CharcterType::Null},
    {"公共", CharcterType::公共},
    {"Ridad", CharcterType::Ridad},
    {"Zodo", CharcterType::Zodo},
    {"Rerer", CharcterType::Rerer},
    {"Zaza", CharcterType::Zaza},
    {"Vevedu", CharcterType::Vevedu},
}};

// A decimal number without sign and without leading zeros.
std::optional<int> ParseIdNumber(std::string_view text) {
  // Nine digits at most, so the largest value, 999999999, fits an int.
  if (text.empty() || text.size() > 9) return std::nullopt;
  // "0" passes but "05" does not, which leaves one spelling per number.
  if (text.size() > 1 && text[0] == '0') return std::nullopt;
  // Needed because from_chars would accept a leading minus sign.
  for (char ch : text) {
    if (ch < '0' || ch > '9') return std::nullopt;
  }
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::string_view PartSpriteTypeName(PartSpriteType type) {
  const auto value = static_cast<std::int32_t>(type);
  if (value < 0 || value >= kPartSpriteTypeCount) return {};
  return kPartSpriteTypeNames[static_cast<std::size_t>(value)];
}

std::string PartSpriteTypeText(PartSpriteType type) {
  const std::string_view name = PartSpriteTypeName(type);
  return name.empty() ? std::to_string(static_cast<int>(type)) : std::string(name);
}

std::optional<PartSpriteType> ParsePartSpriteType(std::string_view name) {
  for (std::size_t i = 0; i < kPartSpriteTypeNames.size(); ++i) {
    if (kPartSpriteTypeNames[i] == name) return static_cast<PartSpriteType>(i);
  }
  return std::nullopt;
}

std::string_view CharcterTypeName(CharcterType type) {
  // Value 0 matches "Null" first, so "公共" can be parsed but is not returned here.
  for (const auto& entry : kCharacterNames) {
    if (entry.value == type) return entry.name;
  }
  return {};
}

std::optional<CharcterType> ParseCharcterType(std::string_view name) {
  for (const auto& entry : kCharacterNames) {
    if (entry.name == name) return entry.value;
  }
  return std::nullopt;
}

// Does no checking: a negative number yields a text that SplitPartEntryId rejects.
std::string MakePartEntryId(int character, int slot, int item) {
  return std::to_string(character) + "." + std::to_string(slot) + "." + std::to_string(item);
}

// For "2.13.5" the full stops are at 1 and 4, and the pieces are "2", "13" and "5". An empty
// piece, as in "2..5", fails in ParseIdNumber. Ranges are not checked, so "9.99.1" is accepted.
std::optional<PartEntryIdNumbers> SplitPartEntryId(std::string_view id) {
  const auto first = id.find('.');
  if (first == std::string_view::npos) return std::nullopt;
  const auto second = id.find('.', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  if (id.find('.', second + 1) != std::string_view::npos) return std::nullopt;
  const auto c = ParseIdNumber(id.substr(0, first));
  const auto s = ParseIdNumber(id.substr(first + 1, second - first - 1));
  const auto n = ParseIdNumber(id.substr(second + 1));
  if (!c || !s || !n) return std::nullopt;
  return PartEntryIdNumbers{*c, *s, *n};
}

#pragma once
// The vocabulary of a character's outfit: the part slots, the characters, the text
// languages and the part entry id "character.slot.item" (for example "2.13.5").
//
// Member names are stored as text in save files and character templates, so they are
// spelled exactly as below and converted by name with the functions of this header.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// One part slot: one model layer and one chooser tab each.
enum class PartSpriteType : std::int32_t {
  Null = 0,
  左手势 = 1,
  右手势 = 2,
  头饰 = 3,
  眼镜 = 4,
  脸饰 = 5,
  鼻子 = 6,
  前发 = 7,
  眼罩 = 8,
  左高光 = 9,
  右高光 = 10,
  右发 = 11,
  右刘海 = 12,
  嘴巴 = 13,
  眉毛 = 14,
  左眼睛 = 15,
  右眼睛 = 16,
  左刘海 = 17,
  耳钉 = 18,
  项链 = 19,
  领带 = 20,
  衣服 = 21,
  左发 = 22,
  后发 = 23,
  背饰 = 24,
  背景纹理 = 25,
  背景渐变 = 26,
  背景颜色 = 27,
  身体 = 28,
  装饰图1 = 29,
  装饰图2 = 30,
  对话框大 = 31,
  对话框小 = 32,
  光影效果 = 33,
};

// The characters. `公共` (shared) owns the entries every character uses; it has the
// value of `Null`.
enum class CharcterType : std::int32_t {
  Null = 0,
  公共 = 0,
  Ridad = 1,
  Zodo = 2,
  Rerer = 3,
  Zaza = 4,
  Vevedu = 5,
};

// The text languages; the text table has columns for CN to JP, the others read EN.
enum class LanguageType : std::int32_t {
  CN = 1,
  EN = 2,
  TW = 3,
  VN = 4,
  RU = 5,
  KR = 6,
  ID = 7,
  DE = 8,
  TH = 9,
  JP = 10,
  ES = 11,
  PT = 12,
  FR = 13,
};

inline constexpr int kPartSpriteTypeCount = 34;  // values 0 to 33, no gaps
inline constexpr int kCharacterCount = 5;        // Ridad 1 to Vevedu 5

// Member name of a slot ("光影效果" for 33); empty for a value that is not a member.
std::string_view PartSpriteTypeName(PartSpriteType type);
// The same for log lines: the member name, else the value in decimal ("34").
std::string PartSpriteTypeText(PartSpriteType type);
// The slot of an exact, case-sensitive member name; nothing for any other text.
std::optional<PartSpriteType> ParsePartSpriteType(std::string_view name);

// Member name of a character 1 to 5 ("Rerer" for 3); 0 gives "Null", any other value
// the empty text.
std::string_view CharcterTypeName(CharcterType type);
// The character of an exact, case-sensitive member name ("Null" and "公共" give 0);
// nothing for any other text.
std::optional<CharcterType> ParseCharcterType(std::string_view name);

// The three numbers of a part entry id.
struct PartEntryIdNumbers {
  int character = 0;  // the character whose artwork the entry is
  int slot = 0;       // PartSpriteType value
  int item = 0;       // item number within the artwork's character and slot, from 1
  bool operator==(const PartEntryIdNumbers&) const = default;
};

// "c.s.n" from the three numbers.
std::string MakePartEntryId(int character, int slot, int item);
// The three numbers of "c.s.n": exactly three non-negative decimal numbers without
// leading zeros, joined by full stops; nothing for any other text.
std::optional<PartEntryIdNumbers> SplitPartEntryId(std::string_view id);

// The character that owns a slot's entries in the tables: the shared owner 0 for the
// two speech-bubble slots 31 and 32, else the given character.
constexpr CharcterType PartSlotOwner(CharcterType character, PartSpriteType slot) {
  return (slot == PartSpriteType::对话框大 || slot == PartSpriteType::对话框小) ? CharcterType::公共
                                                                                : character;
}

// The interface texts: one row per text id, one column per language.
#include "data/tables/LanguageTable.h"

#include <cstddef>
#include <iterator>
#include <string_view>

namespace {

// One source row, kept as plain pointers so that the whole array can be constexpr and checked at
// compile time. Values are matched by position: two neighbouring strings swapped in a row still
// compile, and show up only as a text in the wrong language. A row must give all its strings,
// since a column left off the end would be a null pointer, from which list() cannot build a
// std::string.
struct LanguageRow {
  // Lookup key. The ids have gaps and are not in order (54 follows 75, and 101 follows 10196), so
  // an id says nothing about a row's position in the array.
  int LanguageID;
  const char* CN;
  const char* TW;
  const char* EN;
  const char* VN;
  const char* RU;
  const char* KR;
  const char* DE;
  const char* TH;
  const char* JP;
  // A text column like the others, not the key, despite its name; language code 7 selects it.
  const char* ID;
};

// Columns: LanguageID, CN, TW, EN, VN, RU, KR, DE, TH, JP, ID.
// clang-format off
constexpr LanguageRow kRows[] = {
    {1, "关卡", "Level", "Level", "Level", "Level", "Level", "Level", "Level", "Level", "Level"},
    {3, "提示", "Hints", "Hints", "Hints", "Hints", "Hints", "Hints", "Hints", "Hints", "Hints"},
    {4, "脑币", "Token", "Token", "Token", "Token", "Token", "Token", "Token", "Token", "Token"},
    {5, "跳过", "Skip", "Skip", "Skip", "Skip", "Skip", "Skip", "Skip", "Skip", "Skip"},
    {6, "下一关", "Next Level", "Next Level", "Next Level", "Next Level", "Next Level", "Next Level", "Next Level", "Next Level", "Next Level"},
    {7, "没有网络", "No network", "No network", "No network", "No network", "No network", "No network", "No network", "No network", "No network"},
    {8, "糟糕，网络走丢了！！！", "opss, lost the network!!!", "opss, lost the network!!!", "opss, lost the network!!!", "opss, lost the network!!!", "opss, lost the network!!!", "opss, lost the network!!!", "opss, lost the network!!!", "opss, lost the network!!!", "opss, lost the network!!!"},
    {9, "重试", "retry", "retry", "retry", "retry", "retry", "retry", "retry", "retry", "retry"},
    {10, "请重新启动游戏", "Please relaunch the game", "Please relaunch the game", "Please relaunch the game", "Please relaunch the game", "Please relaunch the game", "Please relaunch the game", "Please relaunch the game", "Please relaunch the game", "Please relaunch the game"},
    {14, "充值成功", "Purchase succeeded", "Purchase succeeded", "Purchase succeeded", "Purchase succeeded", "Purchase succeeded", "Purchase succeeded", "Purchase succeeded", "Purchase succeeded", "Purchase succeeded"},
    {18, "确定", "Confirm", "Confirm", "Confirm", "Confirm", "Confirm", "Confirm", "Confirm", "Confirm", "Confirm"},
    {20, "设置", "SETTINGS", "SETTINGS", "SETTINGS", "SETTINGS", "SETTINGS", "SETTINGS", "SETTINGS", "SETTINGS", "SETTINGS"},
    {26, "商店", "SHOP", "SHOP", "SHOP", "SHOP", "SHOP", "SHOP", "SHOP", "SHOP", "SHOP"},
    {27, "成为VIP!", "BECOME VIP!", "BECOME VIP!", "BECOME VIP!", "BECOME VIP!", "BECOME VIP!", "BECOME VIP!", "BECOME VIP!", "BECOME VIP!", "BECOME VIP!"},
    {29, "恭喜通关", "Congratulations!", "Congratulations!", "Congratulations!", "Congratulations!", "Congratulations!", "Congratulations!", "Congratulations!", "Congratulations!", "Congratulations!"},
    {33, "恭喜通关", "Congratulations on levels clearance", "Congratulations on levels clearance", "Congratulations on levels clearance", "Congratulations on levels clearance", "Congratulations on levels clearance", "Congratulations on levels clearance", "Congratulations on levels clearance", "Congratulations on levels clearance", "Congratulations on levels clearance"},
    {41, "评论", "comment", "comment", "comment", "comment", "comment", "comment", "comment", "comment", "comment"},
    {42, "提交", "Submit", "Submit", "Submit", "Submit", "Submit", "Submit", "Submit", "Submit", "Submit"},
    {43, "简体中文", "簡體中文", "简体中文", "简体中文", "简体中文", "简体中文", "简体中文", "简体中文", "中国語", "简体中文"},
    {44, "繁體中文", "繁體中文", "繁體中文", "繁體中文", "繁體中文", "繁體中文", "繁體中文", "繁體中文", "台湾語", "繁體中文"},
    {45, "English", "English", "English", "English", "English", "English", "English", "English", "英語", "English"},
    {46, "한어", "한어", "한어", "한어", "한어", "한어", "한어", "한어", "韓国語", "한어"},
    {47, "Tiếng Việt", "Tiếng Việt", "Tiếng Việt", "Tiếng Việt", "Tiếng Việt", "Tiếng Việt", "Tiếng Việt", "Tiếng Việt", "ベトナム語", "Tiếng Việt"},
    {48, "русский", "русский", "русский", "русский", "Русский", "русский", "русский", "русский", "ロシア語", "русский"},
    {49, "Español", "Español", "Español", "Español", "Español", "Español", "Español", "Español", "スペイン語", "Español"},
    {50, "Bahasa Indonesia", "Bahasa Indonesia", "Bahasa Indonesia", "Bahasa Indonesia", "Bahasa Indonesia", "Bahasa Indonesia", "Bahasa Indonesia", "Bahasa Indonesia", "インドネシア語", "Bahasa Indonesia"},
    {51, "Deutsche", "Deutsche", "Deutsche", "Deutsche", "Deutsche", "Deutsche", "Deutsch", "Deutsche", "ドイツ語", "Deutsche"},
    {52, "ไทย", "ไทย", "ไทย", "ไทย", "ไทย", "ไทย", "ไทย", "ไทย", "タイ語", "ไทย"},
    {53, "日本語", "日本語", "日本語", "日本語", "日本語", "日本語", "日本語", "日本語", "日本語", "日本語"},
    {73, "你愿意", "How would you", "How would you", "How would you", "How would you", "How would you", "How would you", "How would you", "How would you", "How would you"},
    {74, "怎样评价", "rate", "rate", "rate", "rate", "rate", "rate", "rate", "rate", "rate"},
    {75, "这款游戏", "this game", "this game", "this game", "this game", "this game", "this game", "this game", "this game", "this game"},
    {54, "Français", "Français", "Français", "Français", "Français", "Français", "Français", "Français", "フランス語", "Français"},
    {537, "恢复购买", "Restore", "Restore", "Restore", "Restore", "Restore", "Restore", "Restore", "Restore", "Restore"},
    {538, "恢复成功", "Restore Successful", "Restore Successful", "Restore Successful", "Restore Successful", "Restore Successful", "Restore Successful", "Restore Successful", "Restore Successful", "Restore Successful"},
    {539, "没有购买记录", "No purchase history", "No purchase history", "No purchase history", "No purchase history", "No purchase history", "No purchase history", "No purchase history", "No purchase history", "No purchase history"},
    {604, "跳过关卡需要消费$a脑币，是否确认跳过？", "You need to consume $a token to skip. Are you sure to skip it?", "You need to consume $a token to skip. Are you sure to skip it?", "You need to consume $a token to skip. Are you sure to skip it?", "You need to consume $a token to skip. Are you sure to skip it?", "You need to consume $a token to skip. Are you sure to skip it?", "You need to consume $a token to skip. Are you sure to skip it?", "You need to consume $a token to skip. Are you sure to skip it?", "You need to consume $a token to skip. Are you sure to skip it?", "You need to consume $a token to skip. Are you sure to skip it?"},
    {605, "查看提示需要消费$a脑币，是否确认查看？", "You need to consume $a token to get the hint. Are you sure?", "You need to consume $a token to get the hint. Are you sure?", "You need to consume $a token to get the hint. Are you sure?", "You need to consume $a token to get the hint. Are you sure?", "You need to consume $a token to get the hint. Are you sure?", "You need to consume $a token to get the hint. Are you sure?", "You need to consume $a token to get the hint. Are you sure?", "You need to consume $a token to get the hint. Are you sure?", "You need to consume $a token to get the hint. Are you sure?"},
    {607, "是否观看一次广告购买50脑币", "Do you want to watch ads to get 50 tokens?", "Do you want to watch ads to get 50 tokens?", "Do you want to watch ads to get 50 tokens?", "Do you want to watch ads to get 50 tokens?", "Do you want to watch ads to get 50 tokens?", "Do you want to watch ads to get 50 tokens?", "Do you want to watch ads to get 50 tokens?", "Do you want to watch ads to get 50 tokens?", "Do you want to watch ads to get 50 tokens?"},
    {609, "成功，你获得了50脑币", "Congrats! you got 50 tokens", "Congrats! you got 50 tokens", "Congrats! you got 50 tokens", "Congrats! you got 50 tokens", "Congrats! you got 50 tokens", "Congrats! you got 50 tokens", "Congrats! you got 50 tokens", "Congrats! you got 50 tokens", "Congrats! you got 50 tokens"},
    {10190, "你愿意怎样评价这款游戏", "How would you rate this game", "How would you rate this game", "How would you rate this game", "How would you rate this game", "How would you rate this game", "How would you rate this game", "How would you rate this game", "How would you rate this game", "How would you rate this game"},
    {10191, "评论", "comment", "comment", "comment", "comment", "comment", "comment", "comment", "comment", "comment"},
    {10192, "提交", "Submit", "Submit", "Submit", "Submit", "Submit", "Submit", "Submit", "Submit", "Submit"},
    {10193, "反馈", "Feedback", "Feedback", "Feedback", "Feedback", "Feedback", "Feedback", "Feedback", "Feedback", "Feedback"},
    {10194, "恢复购买", "Restore", "Restore", "Restore", "Restore", "Restore", "Restore", "Restore", "Restore", "Restore"},
    {10195, "恢复成功", "Restore Successful", "Restore Successful", "Restore Successful", "Restore Successful", "Restore Successful", "Restore Successful", "Restore Successful", "Restore Successful", "Restore Successful"},
    {10196, "没有购买记录", "No purchase history", "No purchase history", "No purchase history", "No purchase history", "No purchase history", "No purchase history", "No purchase history", "No purchase history", "No purchase history"},
    {101, "标题", "标题", "Add 450 Tolbe Series Outfits!!", "", "", "", "", "", "", ""},
    {102, "内容", "内容", "Purchase Girl Moxa to use freely for\nOC,community,SNS header,etc.\n(Considered Commission / Unlimited\nUse)", "", "", "", "", "", "", ""},
    {103, "第二个角色标题", "第二个角色标题", "2title", "", "", "", "", "", "", ""},
    {104, "第二个角色内容", "第二个角色内容", "2content", "", "", "", "", "", "", ""},
};
// clang-format on

constexpr bool KeysUnique() {
  // Compares each row with those after it, so a pair is looked at once. Checking neighbours alone
  // would not do, because the rows are unsorted: a second 54 near the top would sit far from the
  // first. The cost is quadratic, but the static_assert makes the compiler pay it.
  for (std::size_t i = 0; i < std::size(kRows); ++i) {
    for (std::size_t j = i + 1; j < std::size(kRows); ++j) {
      // Only the id counts. Texts may repeat under different ids, as 42 and 10192 do with Submit.
      if (kRows[i].LanguageID == kRows[j].LanguageID) return false;
    }
  }
  return true;
}
// Stops the build on a repeated id. The map holds one row per key, so without this a duplicate
// would leave one of the two rows unreachable.
static_assert(KeysUnique(), "a text id appears twice");

}  // namespace

// Picks the column for a language code. In row 51, code 8 gives Deutsch, code 10 gives ドイツ語 and
// code 3 gives Deutsche. The column is returned as stored: no other language is tried, and the $a
// in row 604 comes back unreplaced. The result refers into this row, so it is valid only while the
// row lives; GetLanguageStr copies it into the string it returns.
const std::string& Class_LanguageTable::TextInLanguage(int curLanguage) const {
  // The codes are a numbering of their own and do not follow the column order of the source rows:
  // ID is the last column there but has code 7, while DE, TH and JP stand before it with codes 8
  // to 10. Moving a column must therefore leave these numbers alone, and a new language needs both
  // a column and a case.
  switch (curLanguage) {
    case 1:
      return CN;
    case 3:
      return TW;
    case 4:
      return VN;
    case 5:
      return RU;
    case 6:
      return KR;
    case 7:
      return ID;
    case 8:
      return DE;
    case 9:
      return TH;
    case 10:
      return JP;
    // Code 2 has no case, so it gets the EN column, as do 0, negative numbers and anything above
    // 10. An unknown language thus still selects a column, unlike an unknown id, which
    // GetLanguageStr logs and answers with an empty string.
    default:
      return EN;
  }
}

const LanguageTable::Dictionary& LanguageTable::list() {
  // A function-local static is built on the first call and once only, even when several threads
  // arrive together. Running the lambda at once lets the map be filled row by row and still be
  // const afterwards.
  static const Dictionary table = [] {
    Dictionary d;
    for (const LanguageRow& r : kRows) {
      // The id goes in twice, as the key and inside the record, so a row found by id still carries
      // it. The braces fill members by position and must follow their declared order. The double
      // cast is explicit because braces reject narrowing from an int known only at run time. The
      // texts become strings here, once, so that TextInLanguage can return references to them.
      d.try_emplace(r.LanguageID, Class_LanguageTable{double(r.LanguageID), r.CN, r.TW, r.EN, r.VN,
                                                      r.RU, r.KR, r.DE, r.TH, r.JP, r.ID});
    }
    return d;
  }();
  return table;
}

#pragma once
// The text of a LanguageTable row in the column of a language (1 CN, 3 TW, 4 VN, 5 RU,
// 6 KR, 7 ID, 8 DE, 9 TH, 10 JP, any other value EN). An id that the table does not
// hold logs an error and gives the empty text.
#include <string>

class GetLanguageByEnum {
 public:
  static std::string GetLanguageStr(double id, int curLanguage);
};

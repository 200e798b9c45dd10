#pragma once
// Interface texts, one column per language.
#include <string>

#include "engine/core/ordered_map.h"

struct Class_LanguageTable {
  double LanguageID = 0;
  std::string CN;
  std::string TW;
  std::string EN;
  std::string VN;
  std::string RU;
  std::string KR;
  std::string DE;
  std::string TH;
  std::string JP;
  std::string ID;

  // The text in the column of a LanguageType value: 1 CN, 3 TW, 4 VN, 5 RU, 6 KR, 7 ID,
  // 8 DE, 9 TH, 10 JP; every other value (EN and the languages without a column) reads EN.
  const std::string& TextInLanguage(int curLanguage) const;
};

class LanguageTable {
 public:
  using Dictionary = engine::OrderedMap<double, Class_LanguageTable>;
  static const Dictionary& list();
};

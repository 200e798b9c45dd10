#pragma once
// Sound effects of the sound component; a clip is found by the member's name.
#include <string>

enum class SoundsEffect : int {
  Heaven = 0,
  BGM = 1,
  CorrectOperation = 2,
  Slap = 3,
  OperationFailed = 4,
  Kiss = 5,
  UniversalBtnClick = 6,
  Hell = 7,
  Applaud = 8,
};

inline std::string SoundsEffectName(SoundsEffect s) {
  static const char* const kNames[] = {"Heaven",          "BGM",  "CorrectOperation",  "Slap",
                                       "OperationFailed", "Kiss", "UniversalBtnClick", "Hell",
                                       "Applaud"};
  const int i = static_cast<int>(s);
  return i >= 0 && i < 9 ? kNames[i] : std::string();
}

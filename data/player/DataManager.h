#pragma once
// The in-memory profile: `DataManager` and its `PlayerData`. It is never written to or
// read from a file; every run starts from the defaults below. The text lookup reads
// the current language from it, the store's token offer the user name and the token
// balance, the main carousel the organic flag.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

class PlayerData {
 public:
  std::int32_t UserId = 0;
  std::string adid;
  bool isOrganic = true;
  std::string chanel;
  std::string UserName;
  std::string Password;
  std::string NickName;
  std::int64_t setUpTime = 0;
  bool isFirstLogin = true;
  bool isFirstLoading = true;
  double brainPower = 0;         // token balance
  std::int32_t curLanguage = 1;  // a LanguageType value; CN
  std::int64_t day_end = 0;
  std::int64_t day_end_last = 0;
  std::int64_t week_end = 0;
  std::int64_t week_end_last = 0;
  float musicVolum = 1;
  float soundVolum = 1;
  double UnlockHightestLevel = 1;
  double EnterHightestLevel = 0;
  double PassHighestLevel = 0;
  bool isVip = false;
  bool isAppReviewed = false;
  bool isVibrate = true;
  std::string ver = "0";
  std::string version = "1.0.1";
  bool IsFirstOpenSelectMode = true;
  double ShowAdsTotalTimes = 0;
  double SuccessiveNoAdsStages = 0;
  double SuccessiveIntAdsTimes = 0;
  bool NoAdsTipsOpend = false;
  double SaveNum = 0;
};

class DataManager {
 public:
  // The single profile holder, made on first use. Main thread only.
  static DataManager& Instance();

  DataManager(const DataManager&) = delete;
  DataManager& operator=(const DataManager&) = delete;

  // "F-" followed by the profile's version text.
  std::string GetVer() const;

  PlayerData playerData;
  engine::Vec2 CurPhoneCanvasPos{0, 0};
  bool isFinshCallBack = false;
  std::int64_t DaysTotalSecond = 86400;
  std::int64_t WeeksTotalSecond = 604800;
  std::int64_t MonthlyCardTotalSecond = 2592000;
  std::vector<double> useTipLevel;
  std::string ver = "0";
  bool isOrganic = true;

 private:
  DataManager() = default;
};

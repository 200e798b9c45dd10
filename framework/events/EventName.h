/*
 * Gives raisers and listeners one shared spelling per event. EventManager matches names by exact
 * text, and a raise that finds no handlers still counts as a success, so a mistyped literal would
 * go unnoticed.
 */
#pragma once
// The names of the event bus's events; each constant is the text of its own name.
#include <string>

class EventName {
 public:
  // The argument types of an event are agreed between its raisers and handlers and are not
  // recorded here. A name queued through MainThreadDispatchEvent is raised without arguments, so a
  // handler taking an int would end that raise with EventArgumentError.
  static inline const std::string OnPlayerDataChange = "OnPlayerDataChange";
  static inline const std::string LevelUp = "LevelUp";
  static inline const std::string RestartGame = "RestartGame";
  static inline const std::string IsOrganic = "IsOrganic";
  static inline const std::string OnOpenUIGameOver = "OnOpenUIGameOver";
  static inline const std::string OnUIGameOverReturnGame = "OnUIGameOverReturnGame";
  static inline const std::string OnUISettingBtnReturnShowInterstitialAd =
      "OnUISettingBtnReturnShowInterstitialAd";
  static inline const std::string CloseOffersLoading = "CloseOffersLoading";
  static inline const std::string OpenOffersReward = "OpenOffersReward";
  static inline const std::string UILoginBtnContinue = "UILoginBtnContinue";
  // AudioSourceManager registers no handler for this name or the next; raising them affects the
  // music only through a handler added elsewhere.
  static inline const std::string PauseBGMusic = "PauseBGMusic";
  static inline const std::string PlayBGMusic = "PlayBGMusic";
  static inline const std::string OnIsConnectInternet = "OnIsConnectInternet";
  static inline const std::string CloseMainBG = "CloseMainBG";
  static inline const std::string OnClickUIMainBtnStart = "OnClickUIMainBtnStart";
  static inline const std::string OnClickUIMainBtnTournament = "OnClickUIMainBtnTournament";
  static inline const std::string SetNickNameSuccess = "SetNickNameSuccess";
  static inline const std::string MovieFinish = "MovieFinish";
  // Each text must stay unique, since two constants with equal text would share one handler list.
  static inline const std::string DestoryGuide = "DestoryGuide";
  static inline const std::string OnCloseUI = "OnCloseUI";
  static inline const std::string ReceiveMail = "ReceiveMail";
  static inline const std::string OnLanguageChange = "OnLanguageChange";
  static inline const std::string GetMonthlyCard = "GetMonthlyCard";
  static inline const std::string LevelSpecialTips = "LevelSpecialTips";
  static inline const std::string StopTipAni = "StopTipAni";
  static inline const std::string ShowAddBrainTips = "ShowAddBrainTips";
  static inline const std::string InitLevelState = "InitLevelState";
  static inline const std::string OnEnterLevel = "OnEnterLevel";
  static inline const std::string RestartLittleLevel = "RestartLittleLevel";
  static inline const std::string SelectCorrect = "SelectCorrect";
  static inline const std::string SelectError = "SelectError";
};

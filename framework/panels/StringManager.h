/*
 * Gives panel names one spelling as compile-time strings; classes such as UINoNetwork take their
 * kPanelName from here, and UIFacade::GetPanel uses it as the lookup key.
 */
#pragma once
// The registered panel names. "UIOpen" names no registered panel.

class StringManager {
 public:
  static constexpr const char* UIPanel = "UIPanel";
  static constexpr const char* ModelPanel = "ModelPanel";
  // UIFacade::Load looks up this panel and ModelPanel with string literals, so a changed value
  // here must be changed there too.
  static constexpr const char* ChosePanel = "ChosePanel";
  static constexpr const char* UISave = "UISave";
  static constexpr const char* UINoADV = "UINoADV";
  static constexpr const char* UIADV = "UIADV";
  static constexpr const char* UINoNetwork = "UINoNetwork";
  static constexpr const char* UIOpen = "UIOpen";
  static constexpr const char* UIPoints = "UIPoints";
  static constexpr const char* UISetting = "UISetting";
  static constexpr const char* UIRate = "UIRate";
  static constexpr const char* UIShop = "UIShop";
  static constexpr const char* UIPrice = "UIPrice";
  static constexpr const char* UICapture = "UICapture";
  static constexpr const char* UIText = "UIText";
  static constexpr const char* UIArchive = "UIArchive";
  static constexpr const char* UICreate = "UICreate";
  static constexpr const char* UIUnlock = "UIUnlock";
  static constexpr const char* UIArchiveChange = "UIArchiveChange";
  static constexpr const char* UICollection = "UICollection";
  static constexpr const char* UIAchievement = "UIAchievement";
  static constexpr const char* UIRangeTips = "UIRangeTips";
  // The class that uses this key is spelled UILoding; the lookup goes by this string, not by the
  // class name.
  static constexpr const char* UILoading = "UILoading";
};

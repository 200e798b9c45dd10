#pragma once
// The random-outfit confirmation ("UIRangeTips"): yes asks the chooser for a random
// outfit (behind a rewarded advertisement); no and close only close.
#include "engine/ui/widgets.h"
#include "framework/panels/BasePanel.h"
#include "framework/panels/StringManager.h"

class UIRangeTips : public BasePanel {
 public:
  static constexpr const char* kPanelName = StringManager::UIRangeTips;
  bool isFirst = true;
  engine::Button* closeButton = nullptr;  // "BG/CloseButton"
  engine::Button* btn_Yes = nullptr;      // "BG/page/btn_Yes"
  engine::Button* btn_No = nullptr;       // "BG/page/btn_No"

  void onCreate() override;
  void InitPanel() override;
  // Shown at once with the enter tween; no network gate, no interstitial.
  void EnterPanel() override;
  void PlayAuidoButtonClick();

  void OnYes();
  void OnNo();
};

void registerUIRangeTips();

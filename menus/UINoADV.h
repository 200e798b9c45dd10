#pragma once
// The no-ads purchase ("UINoADV"): a bought or restored no-ads product (price row
// 51000) makes the player VIP, which removes the banner and the main menu's no-ads
// button. The dialog closes at once; the purchase result applies whenever it comes.
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "framework/panels/BasePanel.h"
#include "framework/panels/StringManager.h"

class UINoADV : public BasePanel {
 public:
  static constexpr const char* kPanelName = StringManager::UINoADV;
  static constexpr double kNoAdsRow = 51000;

  engine::Button* closeButton = nullptr;    // "BG/CloseButton"
  engine::Button* usdButton = nullptr;      // "BG/Panel/USDButton"
  engine::Button* restoreButton = nullptr;  // "BG/Panel/RestoreButton", hidden
  engine::Text* textTitle = nullptr;        // "BG/TxtTitle"
  engine::Text* textOne = nullptr;          // "BG/TextOne"
  engine::Text* textTwo = nullptr;          // "BG/TextTwo"

  void onCreate() override;
  void InitPanel() override;
  // Enter tween, shown, InitPanel: no network gate, no interstitial.
  void EnterPanel() override;

  void OnClose();
  void OnBuy();
  void OnRestore();

 private:
  void BecomeVip();
};

void registerUINoADV();

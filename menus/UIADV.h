#pragma once
// The watch-an-advertisement offer ("UIADV"): view plays a rewarded advertisement and
// then shows the price notice "UIPrice"; cancel closes. No reward is granted.
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "framework/panels/BasePanel.h"
#include "framework/panels/StringManager.h"

class UIADV : public BasePanel {
 public:
  static constexpr const char* kPanelName = StringManager::UIADV;
  engine::Button* viewButton = nullptr;    // "BG/ViewButton"
  engine::Button* cancelButton = nullptr;  // "BG/CancelButton"
  engine::UIImage* advImage = nullptr;     // unassigned
  engine::UIImage* bg = nullptr;           // unassigned
  engine::Text* textOne = nullptr;         // "BG/ADV/TextOne"
  engine::Text* textTwo = nullptr;         // "BG/TextTwo"

  void onCreate() override;
  void InitPanel() override;
  // Shown at once: no network gate, no interstitial.
  void EnterPanel() override;

  void OnView();
  void OnCancel();
};

void registerUIADV();

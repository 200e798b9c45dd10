#pragma once
// The price notice ("UIPrice") shown after the watch-an-advertisement offer: a close
// and a confirm button, both of which close it.
#include "engine/ui/widgets.h"
#include "framework/panels/BasePanel.h"
#include "framework/panels/StringManager.h"

class UIPrice : public BasePanel {
 public:
  static constexpr const char* kPanelName = StringManager::UIPrice;
  engine::Button* closeButton = nullptr;    // "BG/CloseButton"
  engine::Button* confirmButton = nullptr;  // "BG/ConfirmButton"

  void onCreate() override;
  void InitPanel() override;
  void EnterPanel() override;
};

void registerUIPrice();

#pragma once
// The save confirmation ("UISave"): a confirmed save captures the thumbnail, writes
// the slot file, counts the save and may ask for a rating.
#include "framework/panels/BasePanel.h"
#include "framework/panels/StringManager.h"

namespace engine {
class Button;
}

class UISave : public BasePanel {
 public:
  static constexpr const char* kPanelName = StringManager::UISave;
  engine::Button* confirmButton = nullptr;
  engine::Button* closeButton = nullptr;

  void onCreate() override;
  void InitPanel() override;
  void EnterPanel() override;
  void CloseButtonOnClick();
  void ConfirmButtonOnClick();
};

void registerUISave();

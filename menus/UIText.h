#pragma once
// The speech-bubble text dialog ("UIText"): edits the text of the bubble slot the
// model panel opened it for (31 big, 32 small). Confirm stores the text in the
// current save and shows it on the bubble layer.
#include "data/tables/PartTypes.h"
#include "engine/ui/widgets.h"
#include "framework/panels/BasePanel.h"
#include "framework/panels/StringManager.h"

class UIText : public BasePanel {
 public:
  static constexpr const char* kPanelName = StringManager::UIText;
  engine::InputField* inputField = nullptr;  // "BG/InputField"
  engine::Button* btn_Confirm = nullptr;     // "BG/btn_Confirm"
  engine::Button* btn_Cancel = nullptr;      // "BG/btn_Cancel"
  PartSpriteType 当前气泡 = PartSpriteType::Null;

  void onCreate() override;
  void InitPanel() override;
  using BasePanel::EnterPanel;
  // Shown with the bubble's stored text; no network gate, no interstitial.
  void EnterPanel(int partSpriteType);
  void ChangeText();
};

void registerUIText();

#pragma once
// The achievement summary ("UIAchievement"): unlocked parts, random outfits drawn and
// their total. Its left page leads to the collection, its right page to the
// random-outfit confirmation.
#include <string>

#include "framework/panels/BasePanel.h"
#include "framework/panels/StringManager.h"

namespace engine {
class Button;
class Text;
}  // namespace engine
class PlayerManager;

class UIAchievement : public BasePanel {
 public:
  static constexpr const char* kPanelName = StringManager::UIAchievement;
  engine::Button* closeButton = nullptr;
  engine::Button* btn_Right = nullptr;
  engine::Button* btn_Left = nullptr;
  engine::Text* txt_Total = nullptr;
  engine::Text* txt_Left = nullptr;
  engine::Text* txt_Right = nullptr;

  void onCreate() override;
  void InitPanel() override;
  void EnterPanel() override;
  void UpdatePanel() override;
  void Btn_Right();
  void Btn_Left();

  // "Total：" (full-width colon) and the sum.
  static std::string TotalText(int unlocked, int randomOutfits);
};

void registerUIAchievement();

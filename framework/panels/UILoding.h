#pragma once
// The loading cover shown while a new character is built ("UILoading"): "Loading.",
// "Loading.." after 0.2 s, "Loading..." after 0.22 s, then a 0.5 s fade, then hidden.
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/panels/BasePanel.h"
#include "framework/panels/StringManager.h"

class UILoding : public BasePanel {
 public:
  static constexpr const char* kPanelName = StringManager::UILoading;
  engine::UIImage* mask = nullptr;  // the image on the panel's root
  engine::Text* text = nullptr;     // set in the template

  void onCreate() override;
  void InitPanel() override;
  void EnterPanel() override;
};

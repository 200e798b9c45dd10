#pragma once
// A main-menu panel with slide tweens and a quit action.
#include <array>

#include "engine/tween/tween.h"
#include "framework/panels/BasePanel.h"

class MainPanel : public BasePanel {
 public:
  engine::TweenPtr ExitTween;
  std::array<engine::TweenPtr, 2> mainPanelTween;

  void onCreate() override;
  void EnterPanel() override;
  void InitPanel() override { BasePanel::InitPanel(); }
  void ExitGame();
};

#pragma once
// Base of every panel: a component on the root of the panel's template. The default
// entry passes the network gate and an interstitial, then shows the panel with its
// enter tween on the child "BG"; the default exit hides it at once.
#include <functional>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "framework/panels/IBasePanel.h"
#include "framework/panels/UIPanelEnterAnimationType.h"
#include "framework/panels/UIPanelExitAnimationType.h"

class UIFacade;

class BasePanel : public engine::Component, public IBasePanel {
 public:
  BasePanel();

  UIFacade* m_UIFacade = nullptr;
  UIPanelEnterAnimationType uiPanelEnterAnimationType = UIPanelEnterAnimationType::None;
  UIPanelExitAnimationType uiPanelExitAnimationType = UIPanelExitAnimationType::None;
  engine::Vec3 tempPos{0, 0, 0};
  int width = 0;   // screen pixels, read at construction
  int height = 0;  // screen pixels, read at construction
  float AniTime = 0.3f;

  void EnterPanel() override;
  void ExitPanel() override;
  void InitPanel() override {}
  void UpdatePanel() override {}
  // Takes the facade of the running game.
  void onCreate() override;

  void EnterPanelAnimation();
  void ExitPanelAnimation(std::function<void()> callback);

 protected:
  // The child every tween acts on; logged when the template lacks it.
  engine::SceneObject* Background() const;
};

// Registers "BasePanel" (fields uiPanelEnterAnimationType, uiPanelExitAnimationType,
// by member name or number) so that derived panels can inherit its fields.
void registerBasePanel();

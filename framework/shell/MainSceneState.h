#pragma once
// The game's one UI scene state: creates the 22 panels on their canvases, then
// initialises them in registration order.
#include <array>

#include "framework/panels/UIFacade.h"
#include "framework/shell/BaseSceneState.h"

class MainSceneState : public BaseSceneState {
 public:
  using BaseSceneState::BaseSceneState;

  struct PanelRow {
    const char* name;
    UIFacade::CanvasType canvas;
  };
  // The registration list, in order.
  static const std::array<PanelRow, 22>& Panels();

  void EnterScene() override;
  void ExitScene() override;
};

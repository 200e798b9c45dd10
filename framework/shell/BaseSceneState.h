#pragma once
// Base of the UI scene states: entry fills the facade's panel map from the panels
// registered so far, exit returns every panel to the panel pool.
#include "framework/shell/IBaseSceneState.h"

class UIFacade;

class BaseSceneState : public IBaseSceneState {
 public:
  explicit BaseSceneState(UIFacade* uiFacade) : m_UIFacade(uiFacade) {}

  UIFacade* m_UIFacade = nullptr;

  void EnterScene() override;
  void ExitScene() override;
};

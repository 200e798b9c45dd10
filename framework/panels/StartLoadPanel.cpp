/*
 * Schedules a delayed call that installs a new MainSceneState on the facade and runs its scene
 * transition.
 */
#include "framework/panels/StartLoadPanel.h"

#include <memory>

#include "engine/core/log.h"
#include "framework/panels/UIFacade.h"
#include "framework/shell/MainSceneState.h"

void StartLoadPanel::onCreate() {
  BasePanel::onCreate();
  invoke("LoadNextScene", 2.0f);
}

void StartLoadPanel::LoadNextScene() {
  if (!m_UIFacade) {
    engine::logError("StartLoadPanel: no UIFacade");
    return;
  }
  // Same order as UIFacade::ChangeSceneState: the old state must be kept before it is overwritten.
  m_UIFacade->lastSceneState = m_UIFacade->currentSceneState;
  m_UIFacade->currentSceneState = std::make_shared<MainSceneState>(m_UIFacade);
  m_UIFacade->ExitSceneComplete();
}

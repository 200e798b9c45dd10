/*
 * Both hooks pass straight through to the facade's panel map, and only log when the state was
 * built without a facade.
 */
#include "framework/shell/BaseSceneState.h"

#include "engine/core/log.h"
#include "framework/panels/UIFacade.h"

void BaseSceneState::EnterScene() {
  if (!m_UIFacade) {
    engine::logError("BaseSceneState: no UIFacade");
    return;
  }
  m_UIFacade->InitDic();
}

void BaseSceneState::ExitScene() {
  if (!m_UIFacade) {
    engine::logError("BaseSceneState: no UIFacade");
    return;
  }
  m_UIFacade->ClearDic();
}

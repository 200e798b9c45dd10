/*
 * Keeps the scene's panel objects by name and hands them back to the panel factory through
 * GameManager. It owns the facade, which in turn holds a plain pointer back to it.
 */
#include "framework/panels/UIManager.h"

#include <vector>

#include "engine/core/log.h"
#include "framework/panels/UIFacade.h"
#include "framework/shell/GameManager.h"
#include "framework/shell/MainSceneState.h"

UIManager::UIManager() : m_GameManager(SingletonTemplate<GameManager>::_instance) {
  m_UIFacade = std::make_unique<UIFacade>(this);
  m_UIFacade->currentSceneState = std::make_shared<MainSceneState>(m_UIFacade.get());
}

// Defined here because the header only forward-declares UIFacade, and unique_ptr needs the
// complete type to delete it.
UIManager::~UIManager() = default;

void UIManager::ClearDic() {
  // Copy first: pushing re-parents the objects but must not disturb the walk.
  std::vector<engine::SceneObject*> panels;
  for (auto& [name, go] : currentScenePanelDic) panels.push_back(go);
  for (auto* go : panels)
    if (go) PushUIPanel(go->name(), go);
  currentScenePanelDic.clear();
}

void UIManager::PushUIPanel(const std::string& uiPanelName, engine::SceneObject* uiPanelGo) {
  if (!m_GameManager) {
    engine::logError("UIManager: no game manager; cannot return " + uiPanelName);
    return;
  }
  m_GameManager->PushGameObjectToFactory(FactoryType::UIPanelFactory, uiPanelName, uiPanelGo);
}

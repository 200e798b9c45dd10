#pragma once
// The registry of panel objects by registered name, owned by GameManager. Its
// constructor builds the UI facade and makes MainSceneState the current scene state
// (not yet entered).
#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/core/ordered_map.h"

class GameManager;
class UIFacade;

class UIManager {
 public:
  UIManager();
  ~UIManager();
  UIManager(const UIManager&) = delete;
  UIManager& operator=(const UIManager&) = delete;

  std::unique_ptr<UIFacade> m_UIFacade;
  // Registered name -> panel object, in registration order.
  engine::OrderedMap<std::string, engine::SceneObject*> currentScenePanelDic;
  GameManager* m_GameManager = nullptr;

  // Returns every panel object to the panel pool and empties the map.
  void ClearDic();
  void PushUIPanel(const std::string& uiPanelName, engine::SceneObject* uiPanelGo);
};

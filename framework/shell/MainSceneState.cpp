/*
 * Enters the main UI by adding each row of one static table to the facade, then letting the base
 * state initialise what was added. The table decides both the canvas and the order of the panels.
 */
#include "framework/shell/MainSceneState.h"

#include "engine/core/log.h"
#include "framework/panels/StringManager.h"

// Built on the first call and shared afterwards. The size is part of the type: with a row too few
// the last entry would hold a null name, and a row too many does not compile.
const std::array<MainSceneState::PanelRow, 22>& MainSceneState::Panels() {
  using C = UIFacade::CanvasType;
  static const std::array<PanelRow, 22> rows{{
      {StringManager::UIPanel, C::UICanvas},       {StringManager::ModelPanel, C::ModelCanvas},
      {StringManager::ChosePanel, C::ChoseCanvas}, {StringManager::UISave, C::UICanvas},
      {StringManager::UINoADV, C::UICanvas},       {StringManager::UIADV, C::UICanvas},
      {StringManager::UINoNetwork, C::UICanvas},   {StringManager::UIPoints, C::UICanvas},
      {StringManager::UISetting, C::UICanvas},     {StringManager::UIRate, C::UICanvas},
      {StringManager::UIShop, C::UICanvas},        {StringManager::UIPrice, C::UICanvas},
      {StringManager::UICapture, C::UICanvas},     {StringManager::UIText, C::UICanvas},
      {StringManager::UIArchive, C::UICanvas},     {StringManager::UICreate, C::UICanvas},
      {StringManager::UIUnlock, C::UICanvas},      {StringManager::UIArchiveChange, C::UICanvas},
      {StringManager::UICollection, C::UICanvas},  {StringManager::UIAchievement, C::UICanvas},
      {StringManager::UIRangeTips, C::UICanvas},   {StringManager::UILoading, C::UICanvas},
  }};
  return rows;
}

void MainSceneState::EnterScene() {
  if (!m_UIFacade) {
    engine::logError("MainSceneState: no UIFacade");
    return;
  }
  for (const auto& row : Panels()) m_UIFacade->AddPanelToDic(row.name, row.canvas);
  // Comes after the loop because InitDic, called by the base, works on the panels registered so
  // far.
  BaseSceneState::EnterScene();
}

void MainSceneState::ExitScene() { BaseSceneState::ExitScene(); }

/*
 * Asks the player to confirm a save and carries it out. Entry is routed through the ChosePanel,
 * which receives the step that raises the dialog. A confirmed save then runs in a fixed order:
 * write through the facade, possibly prompt for a rating, count, report, close.
 */
#include "menus/UISave.h"

#include "data/player/PlayerManager.h"
#include "editor/ChosePanel.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/ui/widgets.h"
#include "framework/Tool.h"
#include "framework/panels/StringManager.h"
#include "framework/panels/UIFacade.h"
#include "sdk/TorvanApp.h"

void UISave::onCreate() {
  BasePanel::onCreate();
  object()->setActive(false);
  auto button = [this](const char* path) {
    engine::SceneObject* o = object()->find(path);
    auto* b = o ? o->getComponent<engine::Button>() : nullptr;
    if (!b) engine::logError(std::string("UISave: no button ") + path);
    return b;
  };
  confirmButton = button("BG/ConfirmButton");
  closeButton = button("BG/CloseButton");
  if (confirmButton) confirmButton->onClick.addListener([this] { ConfirmButtonOnClick(); });
  if (closeButton) closeButton->onClick.addListener([this] { CloseButtonOnClick(); });
}

void UISave::InitPanel() { object()->setAsLastSibling(); }

void UISave::EnterPanel() {
  auto open = [this] {
    InitPanel();
    BasePanel::EnterPanel();
  };
  auto* chose = m_UIFacade ? m_UIFacade->GetPanel<ChosePanel>() : nullptr;
  if (!chose) {
    engine::logError("UISave: no ChosePanel");
    open();
    return;
  }
  // On this path the dialog is raised and entered only inside `open`, so nothing appears until the
  // chooser calls it.
  chose->GetTabMessage(PartSpriteType::Null, open);
}

void UISave::CloseButtonOnClick() {
  if (m_UIFacade) m_UIFacade->PlayAuidoButtonClick();
  ExitPanel();
}

void UISave::ConfirmButtonOnClick() {
  // With no facade or player data there is nothing to save, so the dialog just closes, without the
  // click sound.
  if (!m_UIFacade || !m_UIFacade->m_PlayerManager) {
    ExitPanel();
    return;
  }
  PlayerManager* player = m_UIFacade->m_PlayerManager;
  m_UIFacade->PlayAuidoButtonClick();
  if (!player->curSave) {
    engine::logError("UISave: no current save");
    ExitPanel();
    return;
  }
  // A failed save (the facade shows the tip) counts nothing and asks for no rating; the
  // dialog stays open.
  if (!m_UIFacade->Save(player->curSave)) return;
  if (player->isOrganic && !player->isAppReviewed)
    if (auto* rate = m_UIFacade->GetPanel<IBasePanel>(StringManager::UIRate)) rate->EnterPanel();
  // The count goes up before it is reported, so a player with 4 earlier saves reports 5. Reaching
  // this line requires a successful save.
  player->saveNum += 1;
  TorvanSDK::TorvanApp::LevelPass(Tool::GeneralFormat(player->saveNum));
  engine::logInfo("存档");
  ExitPanel();
}

void registerUISave() { engine::ComponentRegistry::instance().add<UISave, BasePanel>("UISave"); }

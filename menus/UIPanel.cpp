/*
 * Finds the menu's controls by template path and routes clicks either to a page toggle or to
 * another panel. Dialog buttons go through Bind to a Move method and from there to Open, which
 * looks the panel up in the facade's currentScenePanelDic and enters it. The two toggle buttons
 * only flip objects inside this panel.
 */
#include "menus/UIPanel.h"

#include "data/player/PlayerManager.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "framework/panels/PanelControls.h"
#include "framework/panels/UIFacade.h"

void UIPanel::onCreate() {
  BasePanel::onCreate();
  engine::SceneObject* root = object();
  using M = PanelControls;
  setButton = M::Get<engine::Button>(root, "LeftPage/SetButton");
  nullADVButton = M::Get<engine::Button>(root, "LeftPage/NullADVButton");
  leftButton = M::Get<engine::Button>(root, "LeftButton");
  rightButton = M::Get<engine::Button>(root, "RightButton");
  rightOn = M::Find(root, "RightButton/On");
  leftOff = M::Find(root, "LeftButton/Off");
  leftOn = M::Find(root, "LeftButton/On");
  rightOff = M::Find(root, "RightButton/Off");
  storeButton = M::Get<engine::Button>(root, "RightPage/StoreButton");
  rageButton = M::Get<engine::Button>(root, "LeftPage/RangeButton");
  captureButton = M::Get<engine::Button>(root, "RightPage/CaptureButton");
  saveButton = M::Get<engine::Button>(root, "RightPage/SaveButton");
  createButton = M::Get<engine::Button>(root, "RightPage/CreateButton");
  archiveButton = M::Get<engine::Button>(root, "RightPage/ArchiveButton");
  rightPage = M::Find(root, "RightPage");
  leftPage = M::Find(root, "LeftPage");
  collectionButton = M::Get<engine::Button>(root, "LeftPage/AchievementButton");

  // The lookups above must come first, because Bind reads the button pointer at once and skips a
  // null one.
  Bind(setButton, &UIPanel::MoveSetting);
  Bind(nullADVButton, &UIPanel::MoveNoADV);
  Bind(storeButton, &UIPanel::MoveShop);
  Bind(captureButton, &UIPanel::MoveCapture);
  Bind(saveButton, &UIPanel::MoveSave);
  Bind(createButton, &UIPanel::MoveCreate);
  Bind(archiveButton, &UIPanel::MoveArchive);
  Bind(collectionButton, &UIPanel::MoveAchievement);
  Bind(rageButton, &UIPanel::MoveRage);
  // The toggle listeners play the click themselves, since OpenLeftPage and OpenRightPage make no
  // sound. Buttons set up through Bind get theirs from Open; playing it there as well would double
  // it.
  if (leftButton)
    leftButton->onClick.addListener([this] {
      if (m_UIFacade) m_UIFacade->PlayAuidoButtonClick();
      OpenLeftPage();
    });
  if (rightButton)
    rightButton->onClick.addListener([this] {
      if (m_UIFacade) m_UIFacade->PlayAuidoButtonClick();
      OpenRightPage();
    });

  // isVip is read only once here, so a player who becomes VIP later needs a separate call to
  // HideNullADVButton.
  if (m_UIFacade && m_UIFacade->m_PlayerManager && m_UIFacade->m_PlayerManager->isVip == 1)
    HideNullADVButton();
}

void UIPanel::onStart() {
  if (m_UIFacade) m_UIFacade->CreateBanner();
}

void UIPanel::EnterPanel() {
  if (object()) object()->setActive(true);
}

// Looks the button up by path instead of using nullADVButton, so it does not depend on onCreate
// having filled that field.
void UIPanel::HideNullADVButton() {
  if (!object()) return;
  PanelControls::SetActive(object()->find("LeftPage/NullADVButton"), false);
}

// No open or closed state is stored: the outcome depends on how the template starts, and a second
// call undoes the first. The two marks must start opposite to each other, because flipping both
// keeps their relation.
void UIPanel::OpenLeftPage() {
  PanelControls::Flip(leftOn);
  PanelControls::Flip(leftOff);
  PanelControls::Flip(leftPage);
}

void UIPanel::OpenRightPage() {
  PanelControls::Flip(rightOn);
  PanelControls::Flip(rightOff);
  PanelControls::Flip(rightPage);
}

// The click is played before the lookup, so a name without a panel is still heard. An entry
// holding null is treated like a missing one: a warning, and nothing opens.
void UIPanel::Open(const std::string& name) {
  if (!m_UIFacade) {
    engine::logError("UIPanel: no UIFacade; cannot open " + name);
    return;
  }
  m_UIFacade->PlayAuidoButtonClick();
  auto it = m_UIFacade->currentScenePanelDic.find(name);
  if (it == m_UIFacade->currentScenePanelDic.end() || !it->second) {
    engine::logWarning("UIPanel: no registered panel " + name);
    return;
  }
  it->second->EnterPanel();
}

// The lambda keeps a copy of the member pointer and calls it on this panel, so one helper serves
// handlers that take no arguments.
void UIPanel::Bind(engine::Button* button, void (UIPanel::*handler)()) {
  if (button) button->onClick.addListener([this, handler] { (this->*handler)(); });
}

void registerUIPanel() {
  engine::ComponentRegistry::instance()
      .add<UIPanel, BasePanel>("UIPanel")
      .op("OpenLeftPage", &UIPanel::OpenLeftPage)
      .op("OpenRightPage", &UIPanel::OpenRightPage)
      .op("HideNullADVButton", &UIPanel::HideNullADVButton)
      .op("MoveSetting", &UIPanel::MoveSetting)
      .op("MoveNoADV", &UIPanel::MoveNoADV)
      .op("MoveShop", &UIPanel::MoveShop)
      .op("MoveCapture", &UIPanel::MoveCapture)
      .op("MoveSave", &UIPanel::MoveSave)
      .op("MoveCreate", &UIPanel::MoveCreate)
      .op("MoveArchive", &UIPanel::MoveArchive)
      .op("MoveAchievement", &UIPanel::MoveAchievement)
      .op("MoveRage", &UIPanel::MoveRage)
      .op("MoveADV", &UIPanel::MoveADV)
      .op("MovePoints", &UIPanel::MovePoints)
      .op("MoveOpen", &UIPanel::MoveOpen);
}

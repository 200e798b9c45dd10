/*
 * Switches one tab between its normal, selected and locked looks and passes taps on to the panel.
 * The methods that touch the children call FindChildren first, so they can run in any order, but a
 * tap has no effect until ValueInit has set the panel.
 */
#include "editor/TabController.h"

#include "editor/ChosePanel.h"
#include "engine/core/log.h"

void TabController::FindChildren() {
  if (found_) return;
  // Set before the lookup, so an incomplete template is logged once and the button gets a single
  // listener.
  found_ = true;
  engine::SceneObject* go = object();
  go_Tab = go->findChild("TabItem");
  go_Chose = go->findChild("TabItemChose");
  go_ADV = go->findChild("img_ADV");
  image = go_Tab ? go_Tab->getComponent<engine::UIImage>() : nullptr;
  m_Button = go->getComponent<engine::Button>();
  if (m_Button) m_Button->onClick.addListener([this] { OnClick(); });
  if (!go_Tab || !go_Chose || !go_ADV || !m_Button)
    engine::logError("TabController: the template of the tab " + go->name() + " is incomplete");
}

void TabController::ValueInit(ChosePanel* panel, int id) {
  FindChildren();
  chosePanel = panel;
  object()->setActive(true);
  contentID = id;
}

void TabController::EnterTab() {
  FindChildren();
  if (go_Chose) go_Chose->setActive(true);
  if (go_Tab) go_Tab->setActive(false);
}

void TabController::ExitTab() {
  FindChildren();
  if (go_Chose) go_Chose->setActive(false);
  if (go_Tab) go_Tab->setActive(true);
}

void TabController::ShowADV() {
  FindChildren();
  if (go_ADV) go_ADV->setActive(true);
  isADV = true;
}

void TabController::HideADV() {
  FindChildren();
  if (go_ADV) go_ADV->setActive(false);
  isADV = false;
}

void TabController::OnClick() {
  if (!chosePanel) return;
  const PartSpriteType slot = 部件名;
  if (isADV) {
    ChosePanel* panel = chosePanel;
    // The tab unlocks only when this callback runs; until then isADV stays true and another tap
    // asks again. The slot is a copy taken at the tap, so a later change of the field does not
    // matter.
    panel->PlayADV(image ? image->sprite : nullptr, [this, panel, slot] {
      HideADV();
      panel->ResetPlayADSTime();
      panel->GetTabMessage(slot, nullptr);
      panel->ChangeTabLockData(slot);
    });
    return;
  }
  chosePanel->AddPlayADSTime();
  chosePanel->GetTabMessage(slot, nullptr);
}

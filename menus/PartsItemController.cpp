/*
 * Shows the progress of an ad bundle and advances it when an advertisement ends. The counts live
 * in the PartsData record, not here, so UpdataShop can be called at any time to redraw from them.
 */
#include "menus/PartsItemController.h"

#include "data/player/PlayerManager.h"
#include "framework/panels/PanelControls.h"
#include "menus/UIShop.h"

void PartsItemController::FindInit() {
  found_ = true;
  btn_ADV = PanelControls::Get<engine::Button>(object(), "btn_ADV");
  txt_Watch = PanelControls::Get<engine::Text>(object(), "btn_ADV/txt_Watch");
  if (btn_ADV)
    btn_ADV->onClick.addListener([this] {
      if (uiShop) uiShop->PlayAuidoButtonClick();
      Btn_ADV();
    });
}

void PartsItemController::ValueInit(PartsData& data, PlayerManager* playerManager, UIShop* shop) {
  if (!found_) FindInit();
  partsData = &data;
  m_PlayerManager = playerManager;
  uiShop = shop;
  object()->setActive(true);
  UpdataShop();
}

void PartsItemController::UpdataShop() {
  if (!partsData) return;
  // With 1 of 3 watched the label is "Watch(1/3)"; at 3 of 3 it becomes "Owned" and the button
  // goes dead.
  if (partsData->advTime >= partsData->advSumTime) {
    if (m_PlayerManager) m_PlayerManager->PartsLockDataToDic();
    if (txt_Watch) txt_Watch->setText("Owned");
    if (btn_ADV) btn_ADV->setInteractable(false);
  } else if (txt_Watch) {
    txt_Watch->setText("Watch(" + std::to_string(partsData->advTime) + "/" +
                       std::to_string(partsData->advSumTime) + ")");
  }
}

void PartsItemController::Btn_ADV() {
  if (!uiShop) return;
  int bundle = index;
  uiShop->PlayADV([this, bundle] {
    // The lock data changes first, because UpdataShop reads the record right after it.
    if (m_PlayerManager) m_PlayerManager->ChangePartsLockData(bundle);
    UpdataShop();
    if (uiShop) uiShop->UpdataContentLock();
  });
}

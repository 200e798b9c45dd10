/*
 * Runs the purchase and the restore of one price row, and applies VIP status from the callback
 * passed to the facade. Both paths look the row up in PricingTable, hand it over with a callback
 * ending in BecomeVip, and close the dialog without waiting.
 */
#include "menus/UINoADV.h"

#include "data/player/PlayerManager.h"
#include "data/tables/Tables.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "framework/panels/PanelControls.h"
#include "framework/panels/UIFacade.h"

void UINoADV::onCreate() {
  BasePanel::onCreate();
  engine::SceneObject* root = object();
  root->setActive(false);
  closeButton = PanelControls::Get<engine::Button>(root, "BG/CloseButton");
  usdButton = PanelControls::Get<engine::Button>(root, "BG/Panel/USDButton");
  restoreButton = PanelControls::Get<engine::Button>(root, "BG/Panel/RestoreButton");
  textTitle = PanelControls::Get<engine::Text>(root, "BG/TxtTitle");
  textOne = PanelControls::Get<engine::Text>(root, "BG/TextOne");
  textTwo = PanelControls::Get<engine::Text>(root, "BG/TextTwo");
  // Hidden, but its listener is still attached below, and OnRestore is also registered as an
  // operation.
  if (restoreButton) restoreButton->object()->setActive(false);
  if (closeButton) closeButton->onClick.addListener([this] { OnClose(); });
  if (usdButton) usdButton->onClick.addListener([this] { OnBuy(); });
  if (restoreButton) restoreButton->onClick.addListener([this] { OnRestore(); });
}

void UINoADV::InitPanel() {
  object()->setAsLastSibling();
  engine::logInfo("是否已经去广告");
}

void UINoADV::EnterPanel() {
  EnterPanelAnimation();
  object()->setActive(true);
  InitPanel();
}

void UINoADV::OnClose() {
  if (m_UIFacade) m_UIFacade->PlayAuidoButtonClick();
  ExitPanel();
}

// isVip is set before ToVip, so whatever ToVip triggers already finds the player marked. The value
// 1 is the one UIPanel::onCreate compares with.
void UINoADV::BecomeVip() {
  if (!m_UIFacade) return;
  if (m_UIFacade->m_PlayerManager) m_UIFacade->m_PlayerManager->isVip = 1;
  m_UIFacade->ToVip();
}

void UINoADV::OnBuy() {
  if (m_UIFacade) {
    m_UIFacade->PlayAuidoButtonClick();
    const auto& table = PricingTable::list();
    // A missing row is only logged; no purchase starts, and the dialog still closes.
    if (auto it = table.find(kNoAdsRow); it != table.end())
      m_UIFacade->BuyShop(it->second, [this] { BecomeVip(); });
    else
      engine::logError("UINoADV: no row 51000 in the price table");
  }
  // Closing does not cancel the request. The callback holds this, so the panel object has to
  // outlive the purchase.
  ExitPanel();
}

void UINoADV::OnRestore() {
  if (m_UIFacade) {
    m_UIFacade->PlayAuidoButtonClick();
    const auto& table = PricingTable::list();
    if (auto it = table.find(kNoAdsRow); it != table.end()) {
      // The button is disabled only inside the callback, so a restore that never reports back
      // leaves it usable.
      m_UIFacade->Restor(it->second, [this] {
        BecomeVip();
        if (restoreButton) restoreButton->setInteractable(false);
      });
    } else {
      engine::logError("UINoADV: no row 51000 in the price table");
    }
  }
  ExitPanel();
}

void registerUINoADV() {
  engine::ComponentRegistry::instance()
      .add<UINoADV, BasePanel>("UINoADV")
      .op("OnBuy", &UINoADV::OnBuy)
      .op("OnRestore", &UINoADV::OnRestore)
      .op("OnClose", &UINoADV::OnClose);
}

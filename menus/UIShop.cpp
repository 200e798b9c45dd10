/*
 * Finds the store's items under the scroll content, joins them with their product records and
 * relays their requests to the facade. Creation first indexes the items by character or bundle id,
 * then looks each record's item up in those dictionaries, so the two passes cannot be swapped.
 * ValueInit hands every joined item a pointer to this panel, whose forwarding methods lead on to
 * advertisements, purchases and restores.
 */
#include "menus/UIShop.h"

#include "data/player/PlayerManager.h"
#include "data/tables/Tables.h"
#include "editor/ChosePanel.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "framework/Tool.h"
#include "framework/panels/PanelControls.h"
#include "framework/panels/UIFacade.h"
#include "menus/PartsItemController.h"
#include "menus/ShopItemController.h"

// ---- UIShop

void UIShop::onCreate() {
  BasePanel::onCreate();
  engine::SceneObject* root = object();
  root->setActive(false);
  // try_emplace below keeps an existing entry, so the dictionaries must be empty before the
  // children are indexed.
  shopDic.clear();
  partsDic.clear();
  closeButton = PanelControls::Get<engine::Button>(root, "BG/CloseButton");
  content = PanelControls::Find(root, "BG/Scroll View/Viewport/Content");
  if (closeButton)
    closeButton->onClick.addListener([this] {
      PlayAuidoButtonClick();
      ExitPanel();
    });
  if (!content) return;
  for (engine::SceneObject* child : content->children()) {
    // The pack test comes first, so a child carrying both components is indexed as a pack only.
    // Children with neither are ignored.
    if (auto* pack = child->getComponent<ShopItemController>()) {
      // The first item with a key wins. If two packs name the same character, the second is
      // logged, stays out of shopDic and so receives no product data below.
      if (!shopDic.try_emplace(pack->角色名字, pack).second)
        engine::logError("UIShop: repeated character pack: " + child->name());
    } else if (auto* bundle = child->getComponent<PartsItemController>()) {
      if (!partsDic.try_emplace(bundle->index, bundle).second)
        engine::logError("UIShop: repeated ad bundle: " + child->name());
    }
  }
  PlayerManager* pm = m_UIFacade ? m_UIFacade->m_PlayerManager : nullptr;
  if (!pm) {
    engine::logError("UIShop: no PlayerManager; the products are not set up");
    return;
  }
  // A pack is set up only when it has both an item in the content and a record in shopDataDic; if
  // either is absent, it is passed over without a log.
  for (CharcterType type : pm->GetShopName()) {
    auto item = shopDic.find(type);
    auto data = pm->shopDataDic.find(type);
    if (item != shopDic.end() && data != pm->shopDataDic.end())
      item->second->ValueInit(data->second, this);
  }
  // Here the records lead: a bundle item whose index has no record is not initialised, and a
  // record without an item is skipped.
  for (auto& [id, data] : pm->shopPartLockDataDic) {
    auto item = partsDic.find(id);
    if (item != partsDic.end()) item->second->ValueInit(data, pm, this);
  }
}

void UIShop::InitPanel() { object()->setAsLastSibling(); }

void UIShop::EnterPanel() {
  InitPanel();
  // Items without shopData are left out of the refresh. It runs before the base entry, so the
  // packs are up to date when that begins.
  for (auto& [type, item] : shopDic)
    if (item->shopData) item->Enter();
  BasePanel::EnterPanel();
}

// Without a facade the callback is dropped and never runs, so a caller must not count on it for
// cleanup. BuyShop and Restor behave the same way.
void UIShop::PlayADV(Action callBack) {
  if (m_UIFacade) m_UIFacade->PlayADV(std::move(callBack));
}

void UIShop::BuyShop(const Class_PricingTable& row, Action callBack) {
  if (m_UIFacade) m_UIFacade->BuyShop(row, std::move(callBack));
}

void UIShop::Restor(const Class_PricingTable& row, Action callBack) {
  if (m_UIFacade) m_UIFacade->Restor(row, std::move(callBack));
}

void UIShop::UpdataContentLock() {
  if (auto* chose = m_UIFacade ? m_UIFacade->GetPanel<ChosePanel>() : nullptr)
    chose->UpdataShopContentLock();
}

void UIShop::PlayAuidoButtonClick() {
  if (m_UIFacade) m_UIFacade->PlayAuidoButtonClick();
}

void registerUIShop() {
  auto& reg = engine::ComponentRegistry::instance();
  reg.add<UIShop, BasePanel>("UIShop").op("UpdataContentLock", &UIShop::UpdataContentLock);
  reg.add<ShopItemController>("ShopItemController")
      .enumField("角色名字", &ShopItemController::角色名字,
                 {"Null", "Ridad", "Zodo", "Rerer", "Zaza", "Vevedu"})
      .op("Btn_Dollar", &ShopItemController::Btn_Dollar)
      .op("Btn_Restor", &ShopItemController::Btn_Restor);
  reg.add<PartsItemController>("PartsItemController")
      .field("index", &PartsItemController::index)
      .op("Btn_ADV", &PartsItemController::Btn_ADV);
}

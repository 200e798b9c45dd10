#include "menus/UIShop.h"

#include "data/player/PlayerManager.h"
#include "data/tables/Tables.h"
#include "editor/ChosePanel.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "framework/Tool.h"
#include "framework/panels/UIFacade.h"
#include "framework/panels/PanelControls.h"
#include "menus/PartsItemController.h"
#include "menus/ShopItemController.h"

// ---- UIShop

void UIShop::onCreate() {
  BasePanel::onCreate();
  engine::SceneObject* root = object();
  root->setActive(false);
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
    if (auto* pack = child->getComponent<ShopItemController>()) {
      if (!shopDic.try_emplace(pack->角色名字, pack).second)
        engine::logError("UIShop: 角色礼包重复: " + child->name());
    } else if (auto* bundle = child->getComponent<PartsItemController>()) {
      if (!partsDic.try_emplace(bundle->index, bundle).second)
        engine::logError("UIShop: 广告礼包重复: " + child->name());
    }
  }
  PlayerManager* pm = m_UIFacade ? m_UIFacade->m_PlayerManager : nullptr;
  if (!pm) {
    engine::logError("UIShop: 没有 PlayerManager, 商品未初始化");
    return;
  }
  for (CharcterType type : pm->GetShopName()) {
    auto item = shopDic.find(type);
    auto data = pm->shopDataDic.find(type);
    if (item != shopDic.end() && data != pm->shopDataDic.end())
      item->second->ValueInit(data->second, this);
  }
  for (auto& [id, data] : pm->shopPartLockDataDic) {
    auto item = partsDic.find(id);
    if (item != partsDic.end()) item->second->ValueInit(data, pm, this);
  }
}

void UIShop::InitPanel() { object()->setAsLastSibling(); }

void UIShop::EnterPanel() {
  InitPanel();
  for (auto& [type, item] : shopDic)
    if (item->shopData) item->Enter();
  BasePanel::EnterPanel();
}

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
  if (auto* chose = m_UIFacade ? m_UIFacade->GetPanel<ChosePanel>("ChosePanel") : nullptr)
    chose->UpdataShopContentLock();
}

void UIShop::PlayAuidoButtonClick() {
  if (m_UIFacade) m_UIFacade->PlayAuidoButtonClick();
}

// ---- ShopItemController

void ShopItemController::FindInit() {
  found_ = true;
  engine::SceneObject* root = object();
  btn_Dollar = PanelControls::Get<engine::Button>(root, "ButPage/btn_Buy");
  btn_Restor = PanelControls::Get<engine::Button>(root, "ButPage/btn_Restor");
  txt_Dollar = PanelControls::Get<engine::Text>(root, "ButPage/btn_Buy/Money");
  if (btn_Dollar)
    btn_Dollar->onClick.addListener([this] {
      if (uiShop) uiShop->PlayAuidoButtonClick();
      Btn_Dollar();
    });
  if (btn_Restor) {
    btn_Restor->onClick.addListener([this] { Btn_Restor(); });
    btn_Restor->object()->setActive(false);
  }
}

void ShopItemController::ValueInit(ShopData& data, UIShop* shop) {
  if (!found_) FindInit();
  object()->setActive(true);
  shopData = &data;
  uiShop = shop;
  UpdataShop();
}

void ShopItemController::UpdataShop() {
  if (!shopData) return;
  if (shopData->isLock != 0) {
    if (txt_Dollar) txt_Dollar->setText("$" + Tool::GeneralFormat(shopData->dollar));
  } else {
    if (txt_Dollar) txt_Dollar->setText("Owned");
    if (btn_Dollar) btn_Dollar->setInteractable(false);
  }
}

namespace {
const Class_PricingTable* PriceRow(const ShopData* data) {
  if (!data) return nullptr;
  const auto& table = PricingTable::list();
  auto it = table.find(static_cast<double>(data->shopID));
  return it == table.end() ? nullptr : &it->second;
}
}  // namespace

void ShopItemController::Btn_Dollar() {
  const Class_PricingTable* row = PriceRow(shopData);
  if (!row || !uiShop) return;
  ShopData* data = shopData;
  uiShop->BuyShop(*row, [this, data] {
    data->isLock = 0;
    UpdataShop();
  });
}

void ShopItemController::Btn_Restor() {
  const Class_PricingTable* row = PriceRow(shopData);
  if (!row || !uiShop) return;
  ShopData* data = shopData;
  uiShop->Restor(*row, [this, data] {
    data->isLock = 0;
    UpdataShop();
    if (btn_Restor) btn_Restor->setInteractable(false);
  });
}

// ---- PartsItemController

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
    if (m_PlayerManager) m_PlayerManager->ChangePartsLockData(bundle);
    UpdataShop();
    if (uiShop) uiShop->UpdataContentLock();
  });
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

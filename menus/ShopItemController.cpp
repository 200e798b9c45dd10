/*
 * Shows a pack's price or ownership and starts its purchase or restore through the shop. The
 * record's isLock drives the display: a successful answer sets it to 0, and UpdataShop redraws
 * from it. ValueInit must run first, since both actions need the record and the shop.
 */
#include "menus/ShopItemController.h"

#include "data/tables/Tables.h"
#include "framework/Tool.h"
#include "framework/panels/PanelControls.h"
#include "menus/UIShop.h"

namespace {

// Null covers both a missing record and a shopID without a price row, so callers need one check.
const Class_PricingTable* PriceRow(const ShopData* data) {
  if (!data) return nullptr;
  const auto& table = PricingTable::list();
  auto it = table.find(static_cast<double>(data->shopID));
  return it == table.end() ? nullptr : &it->second;
}

}  // namespace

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
    // Hidden after its listener is added; Btn_Restor works as soon as something shows the button.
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
    // Nothing in this class enables the button again, so it stays off after the pack is owned.
    if (btn_Dollar) btn_Dollar->setInteractable(false);
  }
}

void ShopItemController::Btn_Dollar() {
  const Class_PricingTable* row = PriceRow(shopData);
  if (!row || !uiShop) return;
  // The callback keeps this pointer, so it unlocks the pack that was ordered even if ValueInit has
  // since bound another.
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

/*
 * Shows one price row and runs its purchase from order to grant. SetData must supply the row
 * before Buy can do anything. Buy fills an order and passes it to the SDK with a listener, whose
 * success callback reaches OnPayed. OnPayed compares the products and queues the change of the
 * balance.
 */
#include "menus/ItemBrainCoin.h"

#include "data/player/DataManager.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "framework/Tool.h"
#include "framework/events/EventManager.h"
#include "framework/events/EventName.h"
#include "framework/panels/PanelControls.h"
#include "sdk/OnPayListener.h"
#include "sdk/Order.h"
#include "sdk/TorvanApp.h"

void ItemBrainCoin::onCreate() {
  txtNum = PanelControls::Get<engine::Text>(object(), "txtNum");
  btnBuy = PanelControls::Get<engine::Button>(object(), "btnBuy");
  txtCost = PanelControls::Get<engine::Text>(object(), "btnBuy/txtCost");
}

void ItemBrainCoin::onStart() {
  if (btnBuy) btnBuy->onClick.addListener([this] { Buy(); });
}

void ItemBrainCoin::SetData(const Class_PricingTable& row) {
  // Stores a copy, so the item does not depend on the caller's row afterwards.
  classPricingTable = row;
  if (txtNum) txtNum->setText("X" + Tool::GeneralFormat(row.Rewards));
  if (txtCost) txtCost->setText("$" + Tool::GeneralFormat(row.Price));
}

void ItemBrainCoin::Buy() {
  if (!classPricingTable) {
    engine::logWarning("ItemBrainCoin: no price row; nothing can be bought");
    return;
  }
  TorvanSDK::Order order;
  order.productId = classPricingTable->itemAndID;
  order.user = DataManager::Instance().playerData.UserName;
  order.devOrderCode = TorvanSDK::TorvanApp::GenerateOrderNo();
  order.devParams = "";
  // Product and reward are copied into the callback, so a later SetData cannot change what a
  // running order grants.
  std::string ordered = order.productId;
  double reward = classPricingTable->Rewards;
  // The member keeps a reference to the listener after Buy returns; the next purchase replaces it.
  listener_ = TorvanSDK::OnPayListener::Make(
      [ordered, reward](const std::string& orderCode, const std::string& productId) {
        OnPayed(ordered, reward, orderCode, productId);
      },
      [](int /*errorCode*/, const std::string& /*errorMsg*/) {});
  TorvanSDK::TorvanApp::Pay(order, listener_);
}

// Static, so the answer uses just the values it was given and no state of the item.
void ItemBrainCoin::OnPayed(const std::string& orderedProduct, double reward,
                            const std::string& /*orderCode*/, const std::string& productId) {
  engine::logInfo("ordered product " + orderedProduct + ", paid product " + productId);
  if (productId != orderedProduct) return;
  // The balance is changed inside the queued function, not on the SDK's thread.
  EventManager::Dispatch([reward] {
    engine::logInfo("交易成功");
    DataManager::Instance().playerData.brainPower += reward;
    // Sent after the addition, so handlers that read the balance find the new value.
    EventManager::DispatchEvent(EventName::OnPlayerDataChange);
  });
}

void registerItemBrainCoin() {
  engine::ComponentRegistry::instance()
      .add<ItemBrainCoin>("ItemBrainCoin")
      .op("Buy", &ItemBrainCoin::Buy);
}

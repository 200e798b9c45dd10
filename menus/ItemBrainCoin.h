#pragma once
// A coin-pack purchase item: buys coins of the player profile through the native
// payment. The payment answer arrives on the SDK's thread; only a payment of the
// ordered product queues the grant for the main thread.
#include <memory>
#include <optional>
#include <string>

#include "data/tables/Tables.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"

namespace TorvanSDK {
class OnPayListener;
}

class ItemBrainCoin : public engine::Component {
 public:
  engine::Text* txtNum = nullptr;    // "txtNum"
  engine::Button* btnBuy = nullptr;  // "btnBuy"
  engine::Text* txtCost = nullptr;   // "btnBuy/txtCost"
  std::optional<Class_PricingTable> classPricingTable;

  void onCreate() override;
  void onStart() override;
  // The row of the coin pack: "X<reward>" and "$<price>".
  void SetData(const Class_PricingTable& row);
  // The purchase of the row's product.
  void Buy();
  // The payment answer for an order of `orderedProduct` (any thread).
  static void OnPayed(const std::string& orderedProduct, double reward,
                      const std::string& orderCode, const std::string& productId);

 private:
  std::shared_ptr<TorvanSDK::OnPayListener> listener_;
};

void registerItemBrainCoin();

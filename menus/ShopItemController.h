#pragma once
// A character pack of the store: its price, or "Owned" once bought or restored.
#include "data/player/PlayerRecords.h"
#include "data/tables/PartTypes.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"

class UIShop;

class ShopItemController : public engine::Component {
 public:
  CharcterType 角色名字 = CharcterType::Null;  // set in the template
  engine::Text* txt_Dollar = nullptr;          // "ButPage/btn_Buy/Money"
  engine::Button* btn_Dollar = nullptr;        // "ButPage/btn_Buy"
  ShopData* shopData = nullptr;                // the player state's record of the pack
  UIShop* uiShop = nullptr;
  engine::Button* btn_Restor = nullptr;  // "ButPage/btn_Restor", hidden

  void ValueInit(ShopData& data, UIShop* shop);
  // "$<price>" while the pack is locked, else "Owned" with the buy button disabled.
  void UpdataShop();
  void Enter() { UpdataShop(); }
  void Btn_Dollar();
  void Btn_Restor();

 private:
  void FindInit();
  bool found_ = false;
};

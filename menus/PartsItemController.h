#pragma once
// An ad bundle of the store: "Watch(<watched>/<needed>)" until enough rewarded
// advertisements are watched, then "Owned" and its parts lose their store lock.
#include "data/player/PlayerRecords.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"

class PlayerManager;
class UIShop;

class PartsItemController : public engine::Component {
 public:
  int index = 0;                      // the ad-bundle id, set in the template
  engine::Text* txt_Watch = nullptr;  // "btn_ADV/txt_Watch"
  PlayerManager* m_PlayerManager = nullptr;
  engine::Button* btn_ADV = nullptr;  // "btn_ADV"
  PartsData* partsData = nullptr;     // the player state's record of the bundle
  UIShop* uiShop = nullptr;

  void ValueInit(PartsData& data, PlayerManager* playerManager, UIShop* shop);
  void UpdataShop();
  void Enter() { UpdataShop(); }
  void Btn_ADV();

 private:
  void FindInit();
  bool found_ = false;
};

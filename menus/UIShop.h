#pragma once
// The store ("UIShop"): the character packs (bought in-app) and the ad bundles (opened
// by watching rewarded advertisements). Its items are children of
// "BG/Scroll View/Viewport/Content" in the template, one per pack and per bundle.
#include <functional>

#include "data/player/PlayerRecords.h"
#include "data/tables/PartTypes.h"
#include "engine/core/ordered_map.h"
#include "engine/ui/widgets.h"
#include "framework/panels/BasePanel.h"
#include "framework/panels/StringManager.h"

class ShopItemController;
class PartsItemController;
struct Class_PricingTable;

class UIShop : public BasePanel {
 public:
  static constexpr const char* kPanelName = StringManager::UIShop;
  using Action = std::function<void()>;

  engine::Button* closeButton = nullptr;  // "BG/CloseButton"
  engine::OrderedMap<CharcterType, ShopItemController*> shopDic;
  engine::OrderedMap<int, PartsItemController*> partsDic;  // by ad-bundle id
  engine::SceneObject* content = nullptr;                  // "BG/Scroll View/Viewport/Content"

  void onCreate() override;
  void InitPanel() override;
  // Pack items refreshed, then the default entry.
  void EnterPanel() override;

  void PlayADV(Action callBack);
  void BuyShop(const Class_PricingTable& row, Action callBack);
  void Restor(const Class_PricingTable& row, Action callBack);
  // The chooser re-marks its content items after an ad-bundle step.
  void UpdataContentLock();
  void PlayAuidoButtonClick();
};

void registerUIShop();

#pragma once
// The points store ("UIPoints"): the character packs priced in points. Its items are
// children of "BG/Scroll View/Viewport/Content" in the template, one per pack.
#include <vector>

#include "data/tables/PartTypes.h"
#include "engine/core/ordered_map.h"
#include "engine/ui/widgets.h"
#include "framework/panels/BasePanel.h"
#include "framework/panels/StringManager.h"

class PointItemController;

class UIPoints : public BasePanel {
 public:
  static constexpr const char* kPanelName = StringManager::UIPoints;
  engine::Button* closeButton = nullptr;    // "BG/CloseButton"
  std::vector<engine::Button*> shopButton;  // unused
  engine::OrderedMap<CharcterType, PointItemController*> pointDic;
  engine::SceneObject* content = nullptr;  // "BG/Scroll View/Viewport/Content"

  void onCreate() override;
  void InitPanel() override;
  // Every item refreshed, then shown: no network gate, no interstitial, no tween.
  void EnterPanel() override;
};

void registerUIPoints();

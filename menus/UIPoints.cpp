/*
 * Collects the pack items under the content object into pointDic by character and gives each its
 * shop record. Setup happens once in onCreate; each EnterPanel then refreshes the items through
 * the same map before showing the panel.
 */
#include "menus/UIPoints.h"

#include "data/player/PlayerManager.h"
#include "data/tables/Tables.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "framework/Tool.h"
#include "framework/panels/PanelControls.h"
#include "framework/panels/UIFacade.h"
#include "menus/PointItemController.h"

// ---- UIPoints

void UIPoints::onCreate() {
  BasePanel::onCreate();
  engine::SceneObject* root = object();
  root->setActive(false);
  pointDic.clear();
  closeButton = PanelControls::Get<engine::Button>(root, "BG/CloseButton");
  content = PanelControls::Find(root, "BG/Scroll View/Viewport/Content");
  if (closeButton)
    closeButton->onClick.addListener([this] {
      if (m_UIFacade) m_UIFacade->PlayAuidoButtonClick();
      ExitPanel();
    });
  if (!content) return;
  // try_emplace keeps the first pack of a character. A repeated one is logged and stays out of
  // pointDic, so neither ValueInit nor the refresh in EnterPanel reaches it.
  for (engine::SceneObject* child : content->children())
    if (auto* pack = child->getComponent<PointItemController>())
      if (!pointDic.try_emplace(pack->角色名字, pack).second)
        engine::logError("UIPoints: repeated character pack: " + child->name());
  PlayerManager* pm = m_UIFacade ? m_UIFacade->m_PlayerManager : nullptr;
  if (!pm) {
    engine::logError("UIPoints: no PlayerManager; the products are not set up");
    return;
  }
  // A pack needs both an item and a shop record; a character lacking either is passed over.
  for (CharcterType type : pm->GetShopName()) {
    auto item = pointDic.find(type);
    auto data = pm->shopDataDic.find(type);
    if (item != pointDic.end() && data != pm->shopDataDic.end())
      item->second->ValueInit(data->second, pm);
  }
}

void UIPoints::InitPanel() { object()->setAsLastSibling(); }

void UIPoints::EnterPanel() {
  // Items without a player manager are skipped, so Init runs only where there is player data to
  // read.
  for (auto& [type, item] : pointDic)
    if (item->m_PlayerManager) item->Init();
  object()->setActive(true);
  InitPanel();
}

void registerUIPoints() {
  auto& reg = engine::ComponentRegistry::instance();
  reg.add<UIPoints, BasePanel>("UIPoints");
  reg.add<PointItemController>("PointItemController")
      .enumField("角色名字", &PointItemController::角色名字,
                 {"Null", "Ridad", "Zodo", "Rerer", "Zaza", "Vevedu"})
      .op("Btn_Dollar", &PointItemController::Btn_Dollar)
      .op("Btn_Seedetails", &PointItemController::Btn_Seedetails)
      .op("Btn_Close", &PointItemController::Btn_Close);
}

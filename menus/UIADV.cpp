/*
 * Wires the two buttons of an advertisement offer that starts hidden and comes up above its
 * sibling panels. Viewing hands the facade a callback, and that callback closes the offer first
 * and then enters the panel named "UIPrice". Cancelling only closes the offer.
 */
#include "menus/UIADV.h"

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "framework/panels/PanelControls.h"
#include "framework/panels/UIFacade.h"

void UIADV::onCreate() {
  BasePanel::onCreate();
  engine::SceneObject* root = object();
  root->setActive(false);
  viewButton = PanelControls::Get<engine::Button>(root, "BG/ViewButton");
  cancelButton = PanelControls::Get<engine::Button>(root, "BG/CancelButton");
  textOne = PanelControls::Get<engine::Text>(root, "BG/ADV/TextOne");
  textTwo = PanelControls::Get<engine::Text>(root, "BG/TextTwo");
  if (viewButton) viewButton->onClick.addListener([this] { OnView(); });
  if (cancelButton) cancelButton->onClick.addListener([this] { OnCancel(); });
}

void UIADV::InitPanel() {
  object()->setAsLastSibling();
  engine::logInfo("给商品赋值");
}

// Activates the object directly instead of calling BasePanel::EnterPanel, so whatever the base
// does on entry is skipped. InitPanel then moves the panel to the front.
void UIADV::EnterPanel() {
  object()->setActive(true);
  InitPanel();
}

void UIADV::OnView() {
  engine::logInfo("激励广告");
  if (!m_UIFacade) return;
  m_UIFacade->PlayADV([this] {
    ExitPanel();
    if (IBasePanel* price = m_UIFacade->GetPanel<IBasePanel>("UIPrice"))
      price->EnterPanel();
    else
      engine::logError("UIADV: no UIPrice panel");
    engine::logInfo("得到奖励");
  });
}

void UIADV::OnCancel() {
  engine::logInfo("插屏广告");
  ExitPanel();
}

void registerUIADV() {
  engine::ComponentRegistry::instance()
      .add<UIADV, BasePanel>("UIADV")
      .op("OnView", &UIADV::OnView)
      .op("OnCancel", &UIADV::OnCancel);
}

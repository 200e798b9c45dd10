/*
 * Asks for a yes or no and passes a yes on to ChosePanel::Range. Both answers end the same way,
 * with ExitPanel and then the click sound, and nothing is reported back to whoever opened the
 * panel.
 */
#include "menus/UIRangeTips.h"

#include "editor/ChosePanel.h"
#include "engine/core/registry.h"
#include "framework/panels/PanelControls.h"
#include "framework/panels/UIFacade.h"

void UIRangeTips::onCreate() {
  BasePanel::onCreate();
  engine::SceneObject* root = object();
  closeButton = PanelControls::Get<engine::Button>(root, "BG/CloseButton");
  btn_Yes = PanelControls::Get<engine::Button>(root, "BG/page/btn_Yes");
  btn_No = PanelControls::Get<engine::Button>(root, "BG/page/btn_No");
  root->setActive(false);
  if (btn_Yes) btn_Yes->onClick.addListener([this] { OnYes(); });
  if (btn_No) btn_No->onClick.addListener([this] { OnNo(); });
  // Closing counts as a no, so both buttons share one handler.
  if (closeButton) closeButton->onClick.addListener([this] { OnNo(); });
}

void UIRangeTips::InitPanel() { object()->setAsLastSibling(); }

void UIRangeTips::EnterPanel() {
  InitPanel();
  object()->setActive(true);
  EnterPanelAnimation();
}

void UIRangeTips::PlayAuidoButtonClick() {
  if (m_UIFacade) m_UIFacade->PlayAuidoButtonClick();
}

void UIRangeTips::OnYes() {
  // The chooser is fetched at the moment of the click, not kept from onCreate. If there is none,
  // the error is logged and the dialog still closes.
  if (auto* chose = m_UIFacade ? m_UIFacade->GetPanel<ChosePanel>() : nullptr)
    chose->Range();
  else
    engine::logError("UIRangeTips: no ChosePanel; no random outfit");
  ExitPanel();
  PlayAuidoButtonClick();
}

void UIRangeTips::OnNo() {
  ExitPanel();
  PlayAuidoButtonClick();
}

void registerUIRangeTips() {
  engine::ComponentRegistry::instance()
      .add<UIRangeTips, BasePanel>("UIRangeTips")
      .op("OnYes", &UIRangeTips::OnYes)
      .op("OnNo", &UIRangeTips::OnNo);
}

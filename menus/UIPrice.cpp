#include "menus/UIPrice.h"

#include "engine/core/registry.h"
#include "framework/UIFacade.h"
#include "menus/MenuControls.h"

void UIPrice::onCreate() {
  BasePanel::onCreate();
  engine::SceneObject* root = object();
  root->setActive(false);
  closeButton = MenuControls::Get<engine::Button>(root, "BG/CloseButton");
  confirmButton = MenuControls::Get<engine::Button>(root, "BG/ConfirmButton");
  if (closeButton)
    closeButton->onClick.addListener([this] {
      if (m_UIFacade) m_UIFacade->PlayAuidoButtonClick();
      ExitPanel();
    });
  if (confirmButton)
    confirmButton->onClick.addListener([this] {
      ExitPanel();
      if (m_UIFacade) m_UIFacade->PlayAuidoButtonClick();
    });
}

void UIPrice::InitPanel() { object()->setAsLastSibling(); }

void UIPrice::EnterPanel() {
  object()->setActive(true);
  InitPanel();
}

void registerUIPrice() { engine::ComponentRegistry::instance().add<UIPrice, BasePanel>("UIPrice"); }

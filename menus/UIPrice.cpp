/*
 * Finds its two buttons, starts hidden, and shows itself on EnterPanel without an enter tween.
 * Both listeners do the same two things, the click sound and ExitPanel, so confirming carries no
 * result to any other code.
 */
#include "menus/UIPrice.h"

#include "engine/core/registry.h"
#include "framework/panels/PanelControls.h"
#include "framework/panels/UIFacade.h"

void UIPrice::onCreate() {
  BasePanel::onCreate();
  engine::SceneObject* root = object();
  root->setActive(false);
  closeButton = PanelControls::Get<engine::Button>(root, "BG/CloseButton");
  confirmButton = PanelControls::Get<engine::Button>(root, "BG/ConfirmButton");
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

// Moves the panel behind its siblings in order, which draws it on top of them.
void UIPrice::InitPanel() { object()->setAsLastSibling(); }

void UIPrice::EnterPanel() {
  object()->setActive(true);
  InitPanel();
}

void registerUIPrice() { engine::ComponentRegistry::instance().add<UIPrice, BasePanel>("UIPrice"); }

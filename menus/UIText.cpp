/*
 * Edits the text of one speech bubble. Entering remembers the slot and loads its stored text;
 * confirming writes the field back to that same slot and to the model panel, while cancelling
 * writes nothing. The remembered slot links the two steps, so ChangeText belongs after an entry
 * that names a slot.
 */
#include "menus/UIText.h"

#include "data/player/PlayerManager.h"
#include "editor/ModelPanel.h"
#include "engine/core/registry.h"
#include "framework/panels/PanelControls.h"
#include "framework/panels/UIFacade.h"

void UIText::onCreate() {
  BasePanel::onCreate();
  engine::SceneObject* root = object();
  inputField = PanelControls::Get<engine::InputField>(root, "BG/InputField");
  btn_Confirm = PanelControls::Get<engine::Button>(root, "BG/btn_Confirm");
  btn_Cancel = PanelControls::Get<engine::Button>(root, "BG/btn_Cancel");
  if (btn_Confirm)
    btn_Confirm->onClick.addListener([this] {
      if (m_UIFacade) m_UIFacade->PlayAuidoButtonClick();
      ChangeText();
    });
  if (btn_Cancel)
    btn_Cancel->onClick.addListener([this] {
      if (m_UIFacade) m_UIFacade->PlayAuidoButtonClick();
      ExitPanel();
    });
  root->setActive(false);
}

void UIText::InitPanel() { object()->setAsLastSibling(); }

void UIText::EnterPanel(int partSpriteType) {
  auto part = static_cast<PartSpriteType>(partSpriteType);
  PlayerManager* pm = m_UIFacade ? m_UIFacade->m_PlayerManager : nullptr;
  // Without player data the field is emptied, so text from an earlier slot cannot linger. Filling
  // it before activation means the dialog appears with the right text.
  if (inputField) inputField->setText(pm ? pm->GetText(part) : std::string());
  当前气泡 = part;
  object()->setActive(true);
  EnterPanelAnimation();
  InitPanel();
}

void UIText::ChangeText() {
  std::string text = inputField ? inputField->text() : std::string();
  if (m_UIFacade) {
    // Storing and showing are independent: without a ModelPanel the text is still saved. An empty
    // field is stored as an empty text.
    if (m_UIFacade->m_PlayerManager) m_UIFacade->m_PlayerManager->SetText(当前气泡, text);
    if (auto* model = m_UIFacade->GetPanel<ModelPanel>()) model->ChangeText(text);
  }
  ExitPanel();
}

void registerUIText() {
  engine::ComponentRegistry::instance()
      .add<UIText, BasePanel>("UIText")
      .op("EnterPanel", &UIText::EnterPanel)
      .op("ChangeText", &UIText::ChangeText);
}

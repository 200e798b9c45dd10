/*
 * Runs a dialog for one save, held in the save field from the moment the panel is entered with it.
 * The buttons play the click sound, do their work through the facade and end in ExitPanel, which
 * is where an edited name is checked, stored and, if the write fails, taken back. The order of
 * work before ExitPanel therefore decides what happens to a pending rename.
 */
#include "menus/UIArchiveChange.h"

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/utf8.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "framework/panels/UIFacade.h"

std::size_t UIArchiveChange::Utf16Length(std::string_view utf8) {
  return engine::countUtf16Units(utf8);
}

bool UIArchiveChange::AcceptsName(const std::string& typed, const std::string& old) {
  // Counting UTF-16 units means a single Latin letter (1 unit) is refused, while a single emoji
  // beyond the basic plane (2 units) is accepted.
  return Utf16Length(typed) > 1 && typed != old;
}

void UIArchiveChange::onCreate() {
  BasePanel::onCreate();
  object()->setActive(false);
  engine::SceneObject* root = object();
  auto button = [root](const char* path) {
    engine::SceneObject* o = root->find(path);
    auto* b = o ? o->getComponent<engine::Button>() : nullptr;
    if (!b) engine::logError(std::string("UIArchiveChange: no button ") + path);
    return b;
  };
  btn_Set = button("BG/btn_Set");
  btn_De = button("BG/btn_De");
  closeButton = button("BG/CloseButton");
  engine::SceneObject* name = root->find("BG/txt_Name");
  txt_Name = name ? name->getComponent<engine::Text>() : nullptr;
  engine::SceneObject* field = name ? name->find("btn_SetName") : nullptr;
  btn_SetName = field ? field->getComponent<engine::InputField>() : nullptr;
  engine::SceneObject* picture = root->find("BG/BG/item");
  item = picture ? picture->getComponent<engine::UIImage>() : nullptr;
  if (!txt_Name || !btn_SetName || !item)
    engine::logError("UIArchiveChange: the template lacks BG/txt_Name, btn_SetName or BG/BG/item");
  if (closeButton) closeButton->onClick.addListener([this] { CloseButtonOnClick(); });
  if (btn_Set) btn_Set->onClick.addListener([this] { SetButtonOnClick(); });
  if (btn_De) btn_De->onClick.addListener([this] { DeButtonOnClick(); });
}

void UIArchiveChange::InitPanel() { object()->setAsLastSibling(); }

void UIArchiveChange::EnterPanel() {
  EnterPanelAnimation();
  object()->setActive(true);
  InitPanel();
}

// Sets the field text and the stored save together, because ExitPanel compares the two to detect a
// rename. A null save gives an empty field and no rename on closing.
void UIArchiveChange::EnterPanel(const PlayerManager::SavePtr& shown,
                                 const engine::SpritePtr& sprite) {
  EnterPanel();
  if (btn_SetName) btn_SetName->setText(shown ? shown->name : std::string());
  save = shown;
  if (item) item->sprite = sprite;
}

void UIArchiveChange::ExitPanel() {
  if (save && btn_SetName && AcceptsName(btn_SetName->text(), save->name)) {
    const std::string oldName = save->name;
    // The new name goes into the save before SaveName is called, since the facade is given only
    // the save itself.
    save->name = btn_SetName->text();
    // The working copy of the same slot carries the new name too, so a later save of it
    // does not write the old one back.
    PlayerManager* player = m_UIFacade ? m_UIFacade->m_PlayerManager : nullptr;
    PlayerManager::SavePtr working;
    // A second object needs renaming only when curSave is a different object with the same
    // pathName; if it is the same object, it already has the new name.
    if (player && player->curSave && player->curSave != save &&
        player->curSave->pathName == save->pathName)
      working = player->curSave;
    if (working) working->name = save->name;
    if (m_UIFacade && !m_UIFacade->SaveName(save)) {
      // Not written (the facade shows the tip): the old name stays everywhere.
      save->name = oldName;
      if (working) working->name = oldName;
    }
  }
  BasePanel::ExitPanel();
}

void UIArchiveChange::CloseButtonOnClick() {
  if (m_UIFacade) m_UIFacade->PlayAuidoButtonClick();
  ExitPanel();
}

void UIArchiveChange::SetButtonOnClick() {
  if (m_UIFacade) m_UIFacade->PlayAuidoButtonClick();
  // Load comes before ExitPanel, so the rename there works with curSave as it stands after the
  // load.
  if (m_UIFacade && save) m_UIFacade->Load(save);
  ExitPanel();
}

void UIArchiveChange::DeButtonOnClick() {
  if (m_UIFacade) m_UIFacade->PlayAuidoButtonClick();
  if (m_UIFacade && save) m_UIFacade->DeledeSave(save);
  // Clearing the pointer keeps ExitPanel from applying a typed name to the save just deleted and
  // writing it through SaveName.
  save = nullptr;
  ExitPanel();
}

void registerUIArchiveChange() {
  engine::ComponentRegistry::instance().add<UIArchiveChange, BasePanel>("UIArchiveChange");
}

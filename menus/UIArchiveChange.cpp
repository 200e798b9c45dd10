#include "menus/UIArchiveChange.h"

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "framework/panels/UIFacade.h"

std::size_t UIArchiveChange::Utf16Length(std::string_view utf8) {
  std::size_t units = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    std::size_t len = c < 0x80           ? 1
                      : (c >> 5) == 0x6  ? 2
                      : (c >> 4) == 0xE  ? 3
                      : (c >> 3) == 0x1E ? 4
                                         : 1;
    if (i + len > utf8.size()) len = 1;
    units += len == 4 ? 2 : 1;
    i += len;
  }
  return units;
}

bool UIArchiveChange::AcceptsName(const std::string& typed, const std::string& old) {
  return Utf16Length(typed) > 1 && typed != old;
}

void UIArchiveChange::onCreate() {
  BasePanel::onCreate();
  object()->setActive(false);
  engine::SceneObject* root = object();
  auto button = [root](const char* path) {
    engine::SceneObject* o = root->find(path);
    auto* b = o ? o->getComponent<engine::Button>() : nullptr;
    if (!b) engine::logError(std::string("UIArchiveChange: 没有按钮 ") + path);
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
    engine::logError("UIArchiveChange: 模板缺少 BG/txt_Name、btn_SetName 或 BG/BG/item");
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

void UIArchiveChange::EnterPanel(const PlayerManager::SavePtr& shown,
                                 const engine::SpritePtr& sprite) {
  EnterPanel();
  if (btn_SetName) btn_SetName->setText(shown ? shown->name : std::string());
  save = shown;
  if (item) item->sprite = sprite;
}

void UIArchiveChange::ExitPanel() {
  if (save && btn_SetName && AcceptsName(btn_SetName->text(), save->name)) {
    save->name = btn_SetName->text();
    // The working copy of the same slot carries the new name too, so a later save of it
    // does not write the old one back.
    PlayerManager* player = m_UIFacade ? m_UIFacade->m_PlayerManager : nullptr;
    if (player && player->curSave && player->curSave != save &&
        player->curSave->pathName == save->pathName)
      player->curSave->name = save->name;
    if (m_UIFacade) m_UIFacade->SaveName(save);
  }
  BasePanel::ExitPanel();
}

void UIArchiveChange::CloseButtonOnClick() {
  if (m_UIFacade) m_UIFacade->PlayAuidoButtonClick();
  ExitPanel();
}

void UIArchiveChange::SetButtonOnClick() {
  if (m_UIFacade) m_UIFacade->PlayAuidoButtonClick();
  if (m_UIFacade && save) m_UIFacade->Load(save);
  ExitPanel();
}

void UIArchiveChange::DeButtonOnClick() {
  if (m_UIFacade) m_UIFacade->PlayAuidoButtonClick();
  if (m_UIFacade && save) m_UIFacade->DeledeSave(save);
  save = nullptr;
  ExitPanel();
}

void registerUIArchiveChange() {
  engine::ComponentRegistry::instance().add<UIArchiveChange, BasePanel>("UIArchiveChange");
}

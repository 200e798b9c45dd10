#include "menus/ArchiveItemController.h"

#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "menus/UIArchive.h"

void ArchiveItemController::ValueInit(UIArchive* archive, const engine::SpritePtr& sprite,
                                      const PlayerManager::SavePtr& itemSave) {
  if (!found_) {
    found_ = true;
    engine::SceneObject* root = object();
    engine::SceneObject* name = root->find("Name");
    engine::SceneObject* picture = root->find("CharacterBG/Character");
    txt_Name = name ? name->getComponent<engine::Text>() : nullptr;
    img_Character = picture ? picture->getComponent<engine::UIImage>() : nullptr;
    m_Button = root->getComponent<engine::Button>();
    if (!txt_Name || !img_Character || !m_Button)
      engine::logError("ArchiveItemController: 模板缺少 Name、CharacterBG/Character 或按钮");
    if (m_Button)
      m_Button->onClick.addListener([this] {
        if (uiArchive) uiArchive->PlayAuidoButtonClick();
        SaveButtonOnClick();
      });
  }
  uiArchive = archive;
  save = itemSave;
  SetSprite(sprite);
  if (save) SetName(save->name);
}

void ArchiveItemController::SetName(const std::string& name) {
  if (txt_Name) txt_Name->text = name;
}

void ArchiveItemController::SetSprite(const engine::SpritePtr& sprite) {
  if (img_Character) img_Character->sprite = sprite;
}

void ArchiveItemController::SaveButtonOnClick() {
  if (!uiArchive || !save) return;
  uiArchive->ToUIArchiveChange(save, img_Character ? img_Character->sprite : nullptr);
}

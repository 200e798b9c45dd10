#pragma once
// One saved creation in the saved-creations list: its thumbnail and name; a tap opens
// the detail dialog.
#include <string>

#include "data/player/PlayerManager.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"

namespace engine {
class Button;
class Text;
class UIImage;
}  // namespace engine
class UIArchive;

class ArchiveItemController : public engine::Component {
 public:
  engine::Text* txt_Name = nullptr;
  UIArchive* uiArchive = nullptr;
  engine::UIImage* img_Character = nullptr;
  engine::Button* m_Button = nullptr;
  PlayerManager::SavePtr save;

  void ValueInit(UIArchive* archive, const engine::SpritePtr& sprite,
                 const PlayerManager::SavePtr& itemSave);
  void SetName(const std::string& name);
  void SetSprite(const engine::SpritePtr& sprite);
  void SaveButtonOnClick();

 private:
  bool found_ = false;
};

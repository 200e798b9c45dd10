#pragma once
// The new-creation picker ("UICreate"): one button per character. On a fresh
// installation it is the first screen and cannot be closed until a character exists.
#include "data/tables/PartTypes.h"
#include "engine/core/ordered_map.h"
#include "framework/panels/BasePanel.h"
#include "framework/panels/StringManager.h"

namespace engine {
class Button;
}
class CreateItemController;

class UICreate : public BasePanel {
 public:
  static constexpr const char* kPanelName = StringManager::UICreate;
  bool isFirst = true;  // no creation since a start without a current save
  engine::Button* closeButton = nullptr;
  engine::SceneObject* content = nullptr;
  engine::OrderedMap<CharcterType, CreateItemController*> characterDic;

  void onCreate() override;
  void InitPanel() override;
  void EnterPanel() override;

  void GetChoseCharacterGoToShopMessage();
  void Create(int character);
  void PlayAuidoButtonClick();
};

// Registers UICreate and CreateItemController (template field 角色名字, by name).
void registerUICreate();

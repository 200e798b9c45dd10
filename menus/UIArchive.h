#pragma once
// The saved-creations list ("UIArchive"): one item per save with its thumbnail and
// name, built once from the saves loaded at start and kept in step by the facade's
// save, rename and delete.
#include "data/player/PlayerManager.h"
#include "engine/core/ordered_map.h"
#include "engine/render/sprite.h"
#include "framework/panels/BasePanel.h"
#include "framework/panels/StringManager.h"

namespace engine {
class Button;
}
class ArchiveItemController;

class UIArchive : public BasePanel {
 public:
  static constexpr const char* kPanelName = StringManager::UIArchive;
  engine::Button* closeButton = nullptr;
  engine::SceneObject* saveContent = nullptr;
  engine::OrderedMap<PlayerManager::SavePtr, ArchiveItemController*> archiveItemDic;

  void onCreate() override;
  void InitPanel() override;
  void EnterPanel() override;

  void CreateAllSave();
  void ToUIArchiveChange(const PlayerManager::SavePtr& save, const engine::SpritePtr& sprite);
  // After every save: refreshes the item of the save's slot file, or adds one.
  void AddSave(const PlayerManager::SavePtr& save);
  void SaveName(const PlayerManager::SavePtr& save);
  void DeledeSave(const PlayerManager::SavePtr& save);
  void PlayAuidoButtonClick();

 private:
  ArchiveItemController* NewItem();
};

// Registers UIArchive and ArchiveItemController.
void registerUIArchive();

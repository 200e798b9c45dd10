/*
 * Keeps a scrolling list of item objects in step with the player's saves. archiveItemDic maps each
 * save pointer to its item: CreateAllSave fills it when the panel is created, and AddSave,
 * SaveName and DeledeSave adjust single entries afterwards. ToUIArchiveChange hands one save over
 * to the detail dialog and hides the list.
 */
#include "menus/UIArchive.h"

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/ui/widgets.h"
#include "framework/panels/UIFacade.h"
#include "menus/ArchiveItemController.h"
#include "menus/UIArchiveChange.h"

void UIArchive::onCreate() {
  BasePanel::onCreate();
  object()->setActive(false);
  archiveItemDic.clear();
  engine::SceneObject* close = object()->find("BG/CloseButton");
  closeButton = close ? close->getComponent<engine::Button>() : nullptr;
  saveContent = object()->find("BG/Scroll View/Viewport/Content");
  if (!closeButton) engine::logError("UIArchive: no BG/CloseButton");
  if (!saveContent) engine::logError("UIArchive: no BG/Scroll View/Viewport/Content");
  if (closeButton)
    closeButton->onClick.addListener([this] {
      ExitPanel();
      PlayAuidoButtonClick();
    });
  // Must come after saveContent is looked up, since NewItem returns null without a parent for the
  // items.
  CreateAllSave();
}

ArchiveItemController* UIArchive::NewItem() {
  if (!m_UIFacade || !saveContent) return nullptr;
  engine::SceneObject* go = m_UIFacade->CreateUI("ArchiveItem", saveContent);
  auto* item = go ? go->getComponent<ArchiveItemController>() : nullptr;
  if (go && !item) engine::logError("UIArchive: the ArchiveItem has no ArchiveItemController");
  if (item) go->setAsLastSibling();
  return item;
}

void UIArchive::CreateAllSave() {
  if (!m_UIFacade || !m_UIFacade->m_PlayerManager) return;
  PlayerManager* player = m_UIFacade->m_PlayerManager;
  for (const auto& save : player->saveList) {
    // Null saves and saves already in the map are passed over, so a second call adds no duplicate
    // items.
    if (!save || archiveItemDic.contains(save)) continue;
    ArchiveItemController* item = NewItem();
    // The first failed creation ends the whole fill; the remaining saves get no item from this
    // call.
    if (!item) return;
    archiveItemDic[save] = item;
    item->ValueInit(this, nullptr, save);  // the thumbnail decodes when first drawn
  }
}

void UIArchive::InitPanel() { object()->setAsLastSibling(); }

void UIArchive::EnterPanel() {
  InitPanel();
  BasePanel::EnterPanel();
}

void UIArchive::ToUIArchiveChange(const PlayerManager::SavePtr& save,
                                  const engine::SpritePtr& sprite) {
  if (auto* change = m_UIFacade ? m_UIFacade->GetPanel<UIArchiveChange>() : nullptr)
    change->EnterPanel(save, sprite);
  else
    engine::logError("UIArchive: no UIArchiveChange");
  object()->setActive(false);
}

// The map is keyed by pointer, but a slot is recognised by pathName. If a different save object
// for the same slot arrives, its existing item is reused and shows the new object, so the slot
// does not appear twice.
void UIArchive::AddSave(const PlayerManager::SavePtr& save) {
  if (!save || !m_UIFacade || !m_UIFacade->m_PlayerManager) return;
  const engine::SpritePtr sprite;  // the save's own thumbnail, decoded when drawn
  for (auto it = archiveItemDic.begin(); it != archiveItemDic.end(); ++it) {
    if (!it->first || it->first->pathName != save->pathName) continue;
    ArchiveItemController* item = it->second;
    item->ValueInit(this, sprite, save);
    if (it->first != save) {
      // Erasing invalidates the iterator, so item was copied out beforehand and the loop is left
      // by the return right after the re-insertion.
      archiveItemDic.erase(it);
      archiveItemDic[save] = item;
    }
    return;
  }
  ArchiveItemController* item = NewItem();
  if (!item) return;
  archiveItemDic[save] = item;
  item->ValueInit(this, sprite, save);
}

void UIArchive::SaveName(const PlayerManager::SavePtr& save) {
  // Looks up by pointer: another save object for the same slot is not found here, unlike in
  // AddSave.
  auto it = archiveItemDic.find(save);
  if (it == archiveItemDic.end()) {
    engine::logError("UIArchive.SaveName: the save is not in the list");
    return;
  }
  it->second->SetName(save->name);
}

void UIArchive::DeledeSave(const PlayerManager::SavePtr& save) {
  auto it = archiveItemDic.find(save);
  if (it == archiveItemDic.end()) {
    engine::logError("UIArchive.DeledeSave: the save is not in the list");
    return;
  }
  // The object is read before the erase invalidates the iterator, and the entry goes before the
  // object is destroyed, so the map never holds a pointer to a destroyed item.
  engine::SceneObject* go = it->second->object();
  archiveItemDic.erase(it);
  if (go && go->scene()) go->scene()->destroy(go);
}

void UIArchive::PlayAuidoButtonClick() {
  if (m_UIFacade) m_UIFacade->PlayAuidoButtonClick();
}

void registerUIArchive() {
  auto& reg = engine::ComponentRegistry::instance();
  reg.add<UIArchive, BasePanel>("UIArchive");
  reg.add<ArchiveItemController>("ArchiveItemController");
}

/*
 * Indexes the character items under the content object, joins each to its shop record, and turns a
 * chosen character into a new save. onCreate fills characterDic first, then walks the player's
 * shop names to call ValueInit; EnterPanel later calls Enter on the same items. isFirst is shared
 * state: it blocks the way to the shop until a save exists or a creation succeeds.
 */
#include "menus/UICreate.h"

#include "data/player/PlayerManager.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/ui/widgets.h"
#include "framework/animation/TweenExt.h"
#include "framework/panels/StringManager.h"
#include "framework/panels/UIFacade.h"
#include "menus/CreateItemController.h"

void UICreate::onCreate() {
  BasePanel::onCreate();
  engine::SceneObject* root = object();
  engine::SceneObject* close = root->find("BG/CloseButton");
  closeButton = close ? close->getComponent<engine::Button>() : nullptr;
  content = root->find("BG/Scroll View/Viewport/Content");
  if (!closeButton) engine::logError("UICreate: no BG/CloseButton");
  if (!content) engine::logError("UICreate: no BG/Scroll View/Viewport/Content");
  characterDic.clear();

  PlayerManager* player = m_UIFacade ? m_UIFacade->m_PlayerManager : nullptr;
  // With a current save the picker starts hidden, and only EnterPanel brings it up.
  if (player && player->curSave) {
    isFirst = false;
    root->setActive(false);
  } else if (close) {
    // Nothing to edit yet: the picker stays and cannot be dismissed.
    close->setActive(false);
  }
  if (closeButton)
    closeButton->onClick.addListener([this] {
      ExitPanel();
      PlayAuidoButtonClick();
    });
  // insert_or_assign lets a later child replace an earlier one with the same character.
  if (content)
    for (engine::SceneObject* child : content->children())
      if (auto* item = child->getComponent<CreateItemController>())
        characterDic.insert_or_assign(item->角色名字, item);
  if (!player) return;
  for (CharcterType character : player->GetShopName()) {
    auto item = characterDic.find(character);
    auto shop = player->shopDataDic.find(character);
    // An item is set up only when the character has both an entry in characterDic and a shop
    // record; otherwise it is skipped.
    if (item == characterDic.end() || shop == player->shopDataDic.end()) continue;
    item->second->ValueInit(this, shop->second, player);
  }
}

void UICreate::InitPanel() { object()->setAsLastSibling(); }

void UICreate::EnterPanel() {
  InitPanel();
  BasePanel::EnterPanel();
  for (auto& [character, item] : characterDic) item->Enter();
}

void UICreate::GetChoseCharacterGoToShopMessage() {
  if (isFirst) return;
  object()->setActive(false);
  if (auto* shop = m_UIFacade ? m_UIFacade->GetPanel<IBasePanel>(StringManager::UIShop) : nullptr)
    shop->EnterPanel();
}

void UICreate::Create(int character) {
  if (!m_UIFacade) return;
  if (auto* loading = m_UIFacade->GetPanel<IBasePanel>(StringManager::UILoading))
    loading->EnterPanel();
  // The creation waits 0.02 s, so the loading panel has been entered before it runs.
  TweenExt::DoDelay(object(), 0.02f)->onComplete([this, character] {
    // A creation that got no file (the facade shows the tip) leaves the picker as it was.
    PlayerManager* player = m_UIFacade->m_PlayerManager;
    const PlayerManager::SavePtr before = player ? player->curSave : nullptr;
    // A false result alone does not mean failure: if curSave differs from the one held in before,
    // the creation still counts. Without a player there is nothing to compare, so false ends it.
    if (!m_UIFacade->Create(character) && (!player || player->curSave == before)) return;
    isFirst = false;
    object()->setActive(false);
    // Brings back the close button that onCreate hid when there was no save.
    if (closeButton && !closeButton->object()->activeSelf()) closeButton->object()->setActive(true);
  });
}

void UICreate::PlayAuidoButtonClick() {
  if (m_UIFacade) m_UIFacade->PlayAuidoButtonClick();
}

void registerUICreate() {
  auto& reg = engine::ComponentRegistry::instance();
  reg.add<UICreate, BasePanel>("UICreate");
  reg.add<CreateItemController>("CreateItemController")
      .enumField("角色名字", &CreateItemController::角色名字,
                 {"Null", "Ridad", "Zodo", "Rerer", "Zaza", "Vevedu"});
}

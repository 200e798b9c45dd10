/*
 * Turns an unlock request into a rewarded advertisement and applies the reward from the
 * advertisement's callback. Both entries with arguments request the advertisement and then exit,
 * so the reward may arrive after the panel has closed. For a content item, the entry's name,
 * position and tab are copied into a request, which ApplyUnlock compares with the chooser's state
 * at reward time. A match runs the item's own steps; otherwise the captured values are used.
 */
#include "menus/UIUnlock.h"

#include <algorithm>

#include "data/player/PlayerManager.h"
#include "editor/ChosePanel.h"
#include "editor/ContentController.h"
#include "editor/TabController.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "framework/panels/PanelControls.h"
#include "framework/panels/UIFacade.h"

void UIUnlock::onCreate() {
  BasePanel::onCreate();
  engine::SceneObject* root = object();
  root->setActive(false);
  using M = PanelControls;
  closeButton = M::Get<engine::Button>(root, "BG/CloseButton");
  page_Watch = M::Find(root, "BG/page_Watch");
  page_TryOn = M::Find(root, "BG/page_TryOn");
  page_GiveUp = M::Find(root, "BG/page_GiveUp");
  btn_Watch = M::Get<engine::Button>(root, "BG/page_Watch/btn_Watch");
  btn_TryOn = M::Get<engine::Button>(root, "BG/page_TryOn/btn_TryOn");
  btn_UnLock = M::Get<engine::Button>(root, "BG/page_TryOn/btn_UnLock");
  btn_GiveUp = M::Get<engine::Button>(root, "BG/page_GiveUp/btn_GiveUp");
  btn_UnLock2 = M::Get<engine::Button>(root, "BG/page_GiveUp/btn_UnLock");
  item = M::Get<engine::UIImage>(root, "BG/BG/img_Item");
  mask = M::Get<engine::UIImage>(root, "BG/BG/img_Mask");
  text = M::Get<engine::Text>(root, "BG/Text");
  // No entry shows the pages, so their buttons only close the dialog.
  for (engine::Button* b : {closeButton, btn_Watch, btn_TryOn, btn_UnLock, btn_GiveUp, btn_UnLock2})
    if (b)
      b->onClick.addListener([this] {
        if (m_UIFacade) m_UIFacade->PlayAuidoButtonClick();
        ExitPanel();
      });
}

void UIUnlock::InitPanel() { object()->setAsLastSibling(); }

void UIUnlock::EnterPanel() {
  InitPanel();
  object()->setActive(true);
}

void UIUnlock::ExitPanel() {
  BasePanel::ExitPanel();
  if (item) item->sprite = nullptr;
}

void UIUnlock::EnterPanel(engine::SpritePtr /*sprite*/, Action backAction) {
  if (m_UIFacade) {
    // The action is captured by value, so it outlives this call. It is tested because calling an
    // empty std::function throws.
    m_UIFacade->PlayADV([backAction] {
      if (backAction) backAction();
    });
  } else {
    engine::logError("UIUnlock: no UIFacade; no advertisement can play");
  }
  ExitPanel();
}

void UIUnlock::EnterPanel(ContentController* controller, Mode /*mode*/, Action /*back*/) {
  if (!controller) {
    engine::logError("UIUnlock: no part to unlock");
    return;
  }
  // Name and position are copied as values because the controller may show another entry by the
  // time the reward arrives. Without a chooser the tab stays Null, which later rules out choosing
  // the part.
  UnlockRequest request;
  request.item = controller;
  request.spriteName = controller->spriteName;
  request.id = controller->id;
  if (auto* chose = m_UIFacade ? m_UIFacade->GetPanel<ChosePanel>() : nullptr)
    request.tab = chose->curTab;
  if (m_UIFacade)
    m_UIFacade->PlayADV([this, request] { ApplyUnlock(request); });
  else
    engine::logError("UIUnlock: no UIFacade; no advertisement can play");
  ExitPanel();
}

void UIUnlock::ApplyUnlock(const UnlockRequest& request) {
  if (!m_UIFacade) return;
  auto* chose = m_UIFacade->GetPanel<ChosePanel>();
  if (!chose) {
    // With no chooser the unlock is still written to the player's data, so the reward is kept
    // although nothing gets chosen.
    if (m_UIFacade->m_PlayerManager)
      m_UIFacade->m_PlayerManager->ChangePartLockData(request.spriteName);
    engine::logError("UIUnlock: no ChosePanel; only unlocking " + request.spriteName);
    return;
  }
  // The item still stands for the entry: the chooser's own unlock steps.
  const auto& list = chose->contentList;
  // Membership is tested by pointer value alone, and `listed` must stay first in the condition
  // below: short-circuiting then keeps request.item from being dereferenced unless the chooser
  // still lists it. An item asked for at id 4 that now shows id 9 fails the test and takes the
  // captured path.
  bool listed = std::find(list.begin(), list.end(), request.item) != list.end();
  if (listed && chose->curTab == request.tab && request.item->spriteName == request.spriteName &&
      request.item->id == request.id) {
    request.item->HideADV();
    request.item->ChangePartLockData();
    request.item->GetContentMessage();
    request.item->DeTabTryOnContent();
    return;
  }
  // The player has moved on: unlock the captured entry, choose it in its own slot when
  // that slot still offers it at the same position, and re-mark what the list shows.
  chose->ChangePartLockData(request.spriteName);
  // Looks up what the captured tab and position hold now. If position 3 held the requested part
  // but now holds another, the names differ and the part is unlocked without being chosen.
  PlayerManager::ResourceIDStruct entry =
      m_UIFacade->GetResourceIDStructByIndex(request.tab, request.id, 0);
  if (request.tab != PartSpriteType::Null && entry.contentID == request.spriteName) {
    // When the captured tab is open, the chooser makes the choice itself. Otherwise the model is
    // changed directly, and that tab's contentID is set to the same position so that the two
    // agree.
    if (chose->curTab == request.tab) {
      chose->GetContentMessage(request.id, false);
    } else {
      m_UIFacade->ShowModel(request.tab, request.id, false);
      if (auto tab = chose->tabDic.find(request.tab); tab != chose->tabDic.end() && tab->second)
        tab->second->contentID = request.id;
    }
  } else {
    engine::logWarning("UIUnlock: " + request.spriteName +
                       " is no longer among the current character's parts; only unlocked");
  }
  // Runs whether or not the part could be chosen, because the unlock alone already changes which
  // items count as locked.
  chose->tryContentItem = nullptr;
  chose->UpdataShopContentLock();
}

void registerUIUnlock() {
  engine::ComponentRegistry::instance().add<UIUnlock, BasePanel>("UIUnlock");
}

/*
 * Runs the part chooser: it shows one tab per slot, fills a reused list of content items for the
 * open tab, and passes choices on to the model through UIFacade. A tab switch goes from
 * GetTabMessage through SwitchTo to ChangeNave, which refills the list, moves the selection frame
 * and only then updates curTab. An item tap arrives in GetContentMessage, which records the
 * position in the open tab's contentID. Position -1 stands for the remove item throughout, and
 * other positions index contentList. UpdatePanel has to run with a current save before tabs and
 * items show anything useful.
 */
#include "editor/ChosePanel.h"

#include "editor/ColorPageController.h"
#include "editor/ContentController.h"
#include "editor/MovePageController.h"
#include "editor/TabController.h"
#include "engine/core/log.h"
#include "framework/audio/AudioSourceManager.h"
#include "framework/panels/PanelControls.h"
#include "framework/panels/UIFacade.h"
#include "menus/UIRate.h"
#include "menus/UIShop.h"
#include "menus/UIUnlock.h"

namespace {

// Accepts null, so template objects that were not found in onCreate can be passed without a check
// at each call.
void SetActive(engine::SceneObject* go, bool on) {
  if (go) go->setActive(on);
}

}  // namespace

void ChosePanel::onCreate() {
  BasePanel::onCreate();
  engine::SceneObject* root = object();
  auto need = [root](const char* path) { return PanelControls::Find(root, path); };
  engine::SceneObject* contentScroll = need("BG/ContentScroll");
  engine::SceneObject* tabScroll = need("BG/TabScroll");
  engine::SceneObject* colorGo = need("BG/ColorButton");
  engine::SceneObject* moveGo = need("BG/MoveButton");
  movePage = need("BG/MovePage");
  colorPage = need("BG/ColorPage");
  tabItemContent = need("BG/TabScroll/Viewport/Content");
  contentItemContent = need("BG/ContentScroll/Viewport/Content");
  contentScrollRect = contentScroll ? contentScroll->getComponent<engine::ScrollRect>() : nullptr;
  tabScrollRect = tabScroll ? tabScroll->getComponent<engine::ScrollRect>() : nullptr;
  colorButton = colorGo ? colorGo->getComponent<engine::Button>() : nullptr;
  moveButton = moveGo ? moveGo->getComponent<engine::Button>() : nullptr;
  colorButtonOff = colorGo ? colorGo->findChild("Off") : nullptr;
  colorButtonOn = colorGo ? colorGo->findChild("On") : nullptr;
  moveButtonOff = moveGo ? moveGo->findChild("Off") : nullptr;
  moveButtonOn = moveGo ? moveGo->findChild("On") : nullptr;
  contentItemClose =
      contentItemContent ? contentItemContent->findChild("ContentItemClose") : nullptr;
  contentItemCloseCS =
      contentItemClose ? contentItemClose->getComponent<ContentController>() : nullptr;
  if (contentItemCloseCS) {
    // The remove item belongs to the template and never enters contentList. Its id of -1 makes its
    // taps arrive in GetContentMessage as the position that empties the slot.
    contentItemCloseCS->ValueInit(-1, this);
  } else {
    engine::logError("ChosePanel: the template lacks the remove item ContentItemClose");
  }
  tabDic.clear();
  contentList.clear();
  if (colorButton)
    colorButton->onClick.addListener([this] {
      // The click sound is played here and not in ColorButtonOnClick, because ChangeContentByTab
      // and the colour page's Save also call that method to close the page. The move button
      // follows the same split.
      PlayAuidoButtonClick();
      ColorButtonOnClick();
    });
  if (moveButton)
    moveButton->onClick.addListener([this] {
      PlayAuidoButtonClick();
      MoveButtonOnClick();
    });
  if (tabItemContent) {
    for (engine::SceneObject* child : tabItemContent->children()) {
      auto* tab = child->getComponent<TabController>();
      if (!tab) continue;
      // Each slot gets one tab, and the first child that claims it wins. Since Null is refused
      // here, Tab(Null) returns null, which UpdatePanel relies on when it sets curTab to Null.
      if (tab->部件名 == PartSpriteType::Null || tabDic.contains(tab->部件名)) {
        engine::logError("ChosePanel: the tab " + child->name() + " has the part slot " +
                         PartSpriteTypeText(tab->部件名) + ", which is invalid or taken");
        continue;
      }
      tabDic[tab->部件名] = tab;
    }
  }
}

// Without a save the first build is left to a later EnterPanel or UpdatePanel.
void ChosePanel::onStart() {
  if (HasCurrentSave()) UpdatePanel();
}

void ChosePanel::EnterPanel() {
  object()->setActive(true);
  UpdatePanel();
}

// A true result also proves that m_UIFacade and m_PlayerManager are set, so UpdatePanel uses both
// unchecked after this test.
bool ChosePanel::HasCurrentSave() const {
  return m_UIFacade && m_UIFacade->m_PlayerManager && m_UIFacade->m_PlayerManager->curSave;
}

TabController* ChosePanel::Tab(PartSpriteType tab) const {
  auto it = tabDic.find(tab);
  return it == tabDic.end() ? nullptr : it->second;
}

// Entry 0 speaks for the whole slot: its canColor, canMove and canClose decide which buttons and
// whether the remove item appear. Without a facade the result is a default struct.
PlayerManager::ResourceIDStruct ChosePanel::FirstEntry(PartSpriteType tab) const {
  return m_UIFacade ? m_UIFacade->GetResourceIDStructByIndex(tab, 0, 0)
                    : PlayerManager::ResourceIDStruct{};
}

// The button's On child is the only record of whether the page is open, so whatever opens or
// closes a page must switch that child too.
bool ChosePanel::IsColorPageOpen() const { return colorButtonOn && colorButtonOn->activeSelf(); }

bool ChosePanel::IsMovePageOpen() const { return moveButtonOn && moveButtonOn->activeSelf(); }

// Clears the panel completely before it looks for a save, so with no save the tabs and items of
// the previous one are gone as well. With a save it sets up the tabs, applies their locks and
// opens the body tab.
void ChosePanel::UpdatePanel() {
  for (auto& [slot, tab] : tabDic) {
    tab->object()->setActive(false);
    tab->HideADV();
  }
  for (ContentController* item : contentList) {
    // Items go back to the factory and are reused, so the selection frame is switched off first;
    // otherwise it could reappear on another entry.
    item->HideChoseImage();
    if (m_UIFacade)
      m_UIFacade->PushGameObjectToFactory(FactoryType::UIFactory, "ContentItem", item->object());
  }
  if (TabController* open = Tab(curTab)) open->ExitTab();
  SetActive(colorButton ? colorButton->object() : nullptr, false);
  SetActive(moveButton ? moveButton->object() : nullptr, false);
  if (contentScrollRect) contentScrollRect->setVerticalNormalizedPosition(0);
  if (tabScrollRect) tabScrollRect->setHorizontalNormalizedPosition(0);
  if (contentItemCloseCS) contentItemCloseCS->HideChoseImage();
  SetActive(contentItemClose, false);
  contentList.clear();
  // With curTab at Null, ExitCurContent finds no tab below and hides nothing, which is right
  // because the list starts empty.
  curTab = PartSpriteType::Null;
  if (!HasCurrentSave()) return;

  PlayerManager* player = m_UIFacade->m_PlayerManager;
  for (PartSpriteType slot : m_UIFacade->GetCharcterAllPartType(0)) {
    TabController* tab = Tab(slot);
    auto record = player->modelDataDic.find(slot);
    // A slot needs both a tab in the template and a record in the save; a slot lacking either is
    // skipped and its tab is not initialised.
    if (!tab || record == player->modelDataDic.end() || !record->second) continue;
    tab->ValueInit(this, record->second->spriteIndex);
  }
  if (const auto* locks = player->GetTabLockDataDic()) {
    for (const auto& [slot, lock] : *locks) {
      // Lock type 0 needs no work, since HideADV has already run for each tab above.
      if (lock.lockType == 0) continue;
      if (TabController* tab = Tab(slot)) tab->ShowADV();
    }
  }
  ChangeTabChose(PartSpriteType::身体);
  CreateAllContentPrefab(PartSpriteType::身体);
  ChangeContentByTab(PartSpriteType::身体);
  curTab = PartSpriteType::身体;
}

// A tap on the open tab ends here. Null gets past this test while a tab is open and then stands
// for that tab, so a dialog can run its own action through the same gate.
void ChosePanel::GetTabMessage(PartSpriteType tab, Action action) {
  if (tab == curTab) return;
  const PartSpriteType target = tab == PartSpriteType::Null ? curTab : tab;
  if (!action) action = [this, target] { SwitchTo(target); };
  // The action is held back only while the item being tried on is still locked and still the open
  // tab's choice. If item 5 is on trial and contentID is 5, the unlock dialog receives the action;
  // if the user has since chosen item 2, the action runs at once.
  if (tryContentItem && m_UIFacade && m_UIFacade->m_PlayerManager &&
      m_UIFacade->m_PlayerManager->curPartAllLockDic.contains(tryContentItem->spriteName)) {
    TabController* open = Tab(curTab);
    if (open && open->contentID == tryContentItem->id) {
      m_UIFacade->PlayADVByUIUnlock(tryContentItem, UIUnlock::Mode::GiveUp, action);
      return;
    }
  }
  action();
}

void ChosePanel::SwitchTo(PartSpriteType tab) {
  if (!Tab(tab)) {
    engine::logError("ChosePanel: no tab for the part slot " + PartSpriteTypeText(tab));
    return;
  }
  ChangeTabChose(tab);
  // Counts 0 to 3 switch directly, and from 4 on the switch waits for the advertisement callback.
  // The count is reset inside that callback, so if it does not run, the next switch asks again.
  if (playADSTime < 4) {
    ChangeNave(tab);
    return;
  }
  if (!m_UIFacade) return;
  m_UIFacade->PlayNoSaveADV([this, tab] {
    playADSTime = 0;
    ChangeNave(tab);
  });
}

void ChosePanel::ChangeTabChose(PartSpriteType tab) {
  // A switch that the network gate held back leaves its tab highlighted beside the open
  // one; the next switch clears every highlight but its own, so one tab shows as chosen.
  for (auto& [slot, other] : tabDic)
    if (other && slot != tab) other->ExitTab();
  if (TabController* next = Tab(tab)) next->EnterTab();
  // The buttons follow the target slot already here, before the list is refilled, while curTab
  // still names the previous tab.
  const auto entry = FirstEntry(tab);
  SetActive(colorButton ? colorButton->object() : nullptr, entry.canColor == 1);
  SetActive(moveButton ? moveButton->object() : nullptr, entry.canMove == 1);
}

// The order matters: the list is refilled for the new tab first, then the frame moves, and curTab
// changes last because ExitCurContent finds the old position through it.
void ChosePanel::ChangeNave(PartSpriteType tab) {
  CreateAllContentPrefab(tab);
  PlayAuidoButtonClick();
  PlayerManager* player = m_UIFacade ? m_UIFacade->m_PlayerManager : nullptr;
  if (player && !player->isOrganic && !player->isAppReviewed) {
    if (auto* rate = m_UIFacade->GetPanel<UIRate>()) rate->EnterPanel();
  }
  ChangeContentByTab(tab);
  // ChangeContentByTab closes the page only if the button's On child is active; this also hides a
  // page that is active without it.
  if (movePage && movePage->activeSelf()) movePage->setActive(false);
  curTab = tab;
}

// Opens the body content without the click sound, the rating dialog or a change of tab highlight,
// so a caller that needs the highlight moved must call ChangeTabChose itself.
void ChosePanel::ChangeNave() {
  CreateAllContentPrefab(PartSpriteType::身体);
  ChangeContentByTab(PartSpriteType::身体);
  curTab = PartSpriteType::身体;
}

// Resizes the list to the slot's entry count and rebinds each item instead of rebuilding it. Going
// from 12 entries to 8 returns the last four items to the factory and gives the first eight new
// icons; a slot with no entries empties the list.
void ChosePanel::CreateAllContentPrefab(PartSpriteType tab) {
  if (!m_UIFacade) return;
  const auto* entries = m_UIFacade->GetAllResourceIDStruct(tab, 0);
  const std::size_t n = entries ? entries->size() : 0;
  while (contentList.size() < n) {
    engine::SceneObject* go = m_UIFacade->CreateUI("ContentItem", contentItemContent);
    auto* item = go ? go->getComponent<ContentController>() : nullptr;
    if (!item) {
      engine::logError("ChosePanel: cannot create a ContentItem");
      // Stopping here leaves the list shorter than n. The loops below run over contentList.size(),
      // so they handle only items that exist.
      break;
    }
    contentList.push_back(item);
  }
  while (contentList.size() > n) {
    ContentController* item = contentList.back();
    // The old selection may sit on an item that is dropped here, and HideFrame could no longer
    // reach it once the list has shrunk.
    item->HideChoseImage();
    m_UIFacade->PushGameObjectToFactory(FactoryType::UIFactory, "ContentItem", item->object());
    contentList.pop_back();
  }
  for (std::size_t i = 0; i < contentList.size(); ++i)
    contentList[i]->ValueInit(static_cast<int>(i), this);
  SetActive(contentItemClose, FirstEntry(tab).canClose != 0);
  for (std::size_t i = 0; i < contentList.size(); ++i) {
    ContentController* item = contentList[i];
    const auto entry = m_UIFacade->GetResourceIDStructByIndex(tab, static_cast<int>(i), 0);
    // An entry without an icon still takes its id and state; it shows no icon.
    item->SetSprite(
        m_UIFacade->GetSpriteByAtlas(entry.contentID, SpriteFactory::AtlasType::Content),
        entry.contentID);
    // DecideState looks up the locks by spriteName, so it must follow SetSprite; before it, a
    // reused item still carries its previous entry id.
    DecideState(item);
  }
}

// Starts from the free look so that a reused item keeps no old badge or grey. The advertisement
// lock wins over the shop lock: lock 4 with showADS on gives the badge, while lock 4 with showADS
// off falls through and is greyed if the shop lock is 1.
void ChosePanel::DecideState(ContentController* item) const {
  item->HideADV();
  if (!m_UIFacade) return;
  const int lock = m_UIFacade->GetPartIsLock(item->spriteName);
  const bool ads = m_UIFacade->m_PlayerManager && m_UIFacade->m_PlayerManager->showADS;
  if (lock == 1 || (lock == 4 && ads)) {
    item->ShowADV();
  } else if (m_UIFacade->GetShopPartIsLock(item->spriteName) == 1) {
    item->ShowADVColor();
  }
}

void ChosePanel::UpdataShopContentLock() {
  for (ContentController* item : contentList) DecideState(item);
}

void ChosePanel::ChangeContentByTab(PartSpriteType tab) {
  // Both click handlers are toggles, so they are called only when their page is open; otherwise
  // they would open it.
  if (IsMovePageOpen()) MoveButtonOnClick();
  if (IsColorPageOpen()) ColorButtonOnClick();
  // Hiding comes before showing because both tabs may have chosen the same position. If both are
  // at 3, the reverse order would leave item 3 without a frame.
  ExitCurContent();
  EnterContent(tab);
}

void ChosePanel::HideFrame(int position) {
  if (position == -1) {
    if (contentItemCloseCS) contentItemCloseCS->HideChoseImage();
    return;
  }
  // An old position can lie beyond a list that has just shrunk, so it is ignored without a log
  // entry.
  if (position < 0 || position >= static_cast<int>(contentList.size())) return;
  contentList[position]->HideChoseImage();
}

// Returns false if no item stands at the position. Position -1 also ends up there when the
// template has no remove item, because it then fails the range check.
bool ChosePanel::ShowFrame(int position, const std::string& what) {
  if (position == -1 && contentItemCloseCS) {
    contentItemCloseCS->ShowChoseImage();
    return true;
  }
  if (position < 0 || position >= static_cast<int>(contentList.size())) {
    engine::logError("尝试显示部件 " + what + " 选择框");
    return false;
  }
  contentList[position]->ShowChoseImage();
  return true;
}

void ChosePanel::ExitCurContent() {
  if (TabController* open = Tab(curTab)) HideFrame(open->contentID);
}

void ChosePanel::EnterContent(PartSpriteType tab) {
  TabController* next = Tab(tab);
  if (!next) return;
  ShowFrame(next->contentID, PartSpriteTypeText(tab));
}

void ChosePanel::GetContentMessage(int contentID, bool isTry) {
  TabController* open = Tab(curTab);
  if (!open || !m_UIFacade) return;
  // Choosing the current item again does nothing, so lastContentID keeps the choice before it.
  if (contentID == open->contentID) return;
  // Kept for ChangeLastContentMessage. Going from 2 to 5 stores 2; going back then stores 5, so a
  // second call returns to 5.
  lastContentID = open->contentID;
  HideFrame(open->contentID);
  open->contentID = contentID;
  if (!ShowFrame(contentID, std::to_string(contentID))) return;
  if (contentID == -1) {
    // Removing a part closes the slot's layer and plays no dressing sound.
    m_UIFacade->CloseModel(curTab);
    return;
  }
  if (m_UIFacade->m_AudioSourceManager)
    m_UIFacade->m_AudioSourceManager->PlayEffectMusic(m_UIFacade->GetAudioSource("换装"));
  m_UIFacade->ShowModel(curTab, contentID, isTry);
}

// The outfit changes only inside the advertisement callback. The old frame is hidden while
// contentID still holds the old position, then the tabs take their positions from the save records
// and the new frame is shown. The list stays as it is, since the open tab does not change.
void ChosePanel::Range() {
  if (!m_UIFacade) return;
  m_UIFacade->PlayADV([this] {
    ExitCurContent();
    m_UIFacade->ChangeAllModelByRange(0);
    PlayerManager* player = m_UIFacade->m_PlayerManager;
    if (!player) return;
    for (auto& [slot, tab] : tabDic) {
      auto record = player->modelDataDic.find(slot);
      if (record != player->modelDataDic.end() && record->second)
        tab->contentID = record->second->spriteIndex;
    }
    EnterContent(curTab);
    player->rangeTime += 1;
  });
}

void ChosePanel::EenterCapture() {
  SetActive(colorButton ? colorButton->object() : nullptr, false);
  SetActive(moveButton ? moveButton->object() : nullptr, false);
}

// Undoes EenterCapture by asking the entry flags again, so a button that the slot does not offer
// stays hidden.
void ChosePanel::ExitCapture() {
  if (curTab == PartSpriteType::Null) return;
  const auto entry = FirstEntry(curTab);
  if (entry.canColor == 1) SetActive(colorButton ? colorButton->object() : nullptr, true);
  if (entry.canMove == 1) SetActive(moveButton ? moveButton->object() : nullptr, true);
}

void ChosePanel::ColorButtonOnClick() {
  // At most one page is open. The two handlers call each other, but the recursion ends after one
  // step, because each calls the other only if the other's page is open.
  if (IsMovePageOpen()) MoveButtonOnClick();
  auto* page = colorPage ? colorPage->getComponent<ColorPageController>() : nullptr;
  if (!IsColorPageOpen()) {
    SetActive(colorButtonOff, false);
    SetActive(colorButtonOn, true);
    // The page takes the place of the item list, which is hidden while the page is open and shown
    // again on closing.
    SetActive(contentItemContent, false);
    if (page) page->EnterPage(curTab, m_UIFacade, this);
  } else {
    SetActive(colorButtonOff, true);
    SetActive(colorButtonOn, false);
    // ExitPage puts the stored tint back, so slider changes that were not saved are lost on
    // closing.
    if (page) page->ExitPage();
    SetActive(contentItemContent, true);
  }
}

void ChosePanel::MoveButtonOnClick() {
  if (IsColorPageOpen()) ColorButtonOnClick();
  auto* page = movePage ? movePage->getComponent<MovePageController>() : nullptr;
  if (!IsMovePageOpen()) {
    SetActive(moveButtonOff, false);
    SetActive(moveButtonOn, true);
    SetActive(movePage, true);
    SetActive(contentItemContent, false);
    // The move page shows the icon of the chosen item. It stays null if the tab's position matches
    // no item in the list.
    engine::SpritePtr icon;
    if (TabController* open = Tab(curTab)) {
      const int pos = open->contentID;
      if (pos == -1 && contentItemCloseCS) {
        icon = contentItemCloseCS->GetSprite();
      } else if (pos >= 0 && pos < static_cast<int>(contentList.size())) {
        icon = contentList[pos]->GetSprite();
      }
    }
    if (page) page->SetItem(m_UIFacade, curTab, icon, this);
  } else {
    SetActive(moveButtonOff, true);
    SetActive(moveButtonOn, false);
    SetActive(movePage, false);
    SetActive(contentItemContent, true);
    if (page) page->Exit();
  }
}

void ChosePanel::ToShop() {
  if (auto* shop = m_UIFacade ? m_UIFacade->GetPanel<UIShop>() : nullptr) shop->EnterPanel();
}

// A result of -1 has two meanings: the slot has no tab, or its remove item is chosen.
int ChosePanel::GetTabContentID(PartSpriteType tab) const {
  TabController* t = Tab(tab);
  return t ? t->contentID : -1;
}

void ChosePanel::PlayAuidoButtonClick() {
  if (m_UIFacade) m_UIFacade->PlayAuidoButtonClick();
}

void ChosePanel::PlayADV(engine::SpritePtr sprite, Action action) {
  if (m_UIFacade) m_UIFacade->PlayADVByUIUnlock(std::move(sprite), std::move(action));
}

// Passes no follow-up action; the dialog gets the item itself and can act through the item's own
// hooks, such as GetTryOnMessage.
void ChosePanel::PlayADV(ContentController* item) {
  if (m_UIFacade) m_UIFacade->PlayADVByUIUnlock(item, UIUnlock::Mode::TryOn, nullptr);
}

void ChosePanel::PlayADV(Action action) {
  if (m_UIFacade) m_UIFacade->PlayADV(std::move(action));
}

void ChosePanel::ChangeTabLockData(PartSpriteType part) {
  if (m_UIFacade && m_UIFacade->m_PlayerManager)
    m_UIFacade->m_PlayerManager->ChangeTabLockData(part);
}

void ChosePanel::ChangePartLockData(const std::string& id) {
  if (m_UIFacade && m_UIFacade->m_PlayerManager)
    m_UIFacade->m_PlayerManager->ChangePartLockData(id);
}

/*
 * Shows the lockable parts of one character type per page, with unlocked counts for the page and
 * overall. UpdatePanel rebuilds a page from the facade's lock tables, reusing a pool of icons in
 * contentList, and contentDic finds the icon for a part id. TurnPage changes the page, refills the
 * icons and scrolls the page strip with input switched off. inputLocked_ records that this panel
 * switched it off, and completion, a new turn, a killed tween, disabling and destruction all
 * release it through EndPageTurn.
 */
#include "menus/UICollection.h"

#include "data/player/PlayerManager.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/scroll.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "framework/factories/FactoryType.h"
#include "framework/panels/StringManager.h"
#include "framework/panels/UIFacade.h"
#include "menus/CollectionItemController.h"
#include "menus/CollectionPageController.h"
#include "sdk/TorvanApp.h"

int UICollection::AllNum(const PlayerManager& player) {
  return static_cast<int>(player.staticPartAllLockDic.size());
}

int UICollection::CurAllNum(const PlayerManager& player) {
  // curPartAllLockDic is taken as the parts still locked, so the rest are unlocked: 120 parts with
  // 45 left in it give 75.
  return AllNum(player) - static_cast<int>(player.curPartAllLockDic.size());
}

void UICollection::onCreate() {
  BasePanel::onCreate();
  engine::SceneObject* root = object();
  auto button = [root](const char* path) {
    engine::SceneObject* o = root->find(path);
    auto* b = o ? o->getComponent<engine::Button>() : nullptr;
    if (!b) engine::logError(std::string("UICollection: no button ") + path);
    return b;
  };
  btn_Left = button("BG/BG/btn_Left");
  btn_Right = button("BG/BG/btn_Right");
  closeButton = button("BG/CloseButton");
  engine::SceneObject* all = root->find("BG/BG/txt_AllNum");
  txt_AllNum = all ? all->getComponent<engine::Text>() : nullptr;
  content = root->find("BG/ContentScroll/Viewport/Content");
  engine::SceneObject* grid = root->find("BG/ContentScroll");
  contentScrollRect = grid ? grid->getComponent<engine::ScrollRect>() : nullptr;
  engine::SceneObject* strip = root->find("BG/BG/Scroll View");
  pageScrollRect = strip ? strip->getComponent<engine::ScrollRect>() : nullptr;
  pageContent = root->find("BG/BG/Scroll View/Viewport/Content");
  if (!txt_AllNum || !content || !pageScrollRect || !pageContent)
    engine::logError("UICollection: the template lacks txt_AllNum, the icon list or the page list");
  contentDic.clear();
  contentList.clear();
  allPartIsLock.clear();
  SetAllNum();
  contentPageList.clear();
  // Pages are taken in child order, and index points into this list, so the order of the children
  // is the order of turning.
  if (pageContent)
    for (engine::SceneObject* page : pageContent->children())
      if (auto* c = page->getComponent<CollectionPageController>()) contentPageList.push_back(c);
  if (closeButton)
    closeButton->onClick.addListener([this] {
      PlayAuidoButtonClick();
      ExitPanel();
    });
  if (btn_Left)
    btn_Left->onClick.addListener([this] {
      PlayAuidoButtonClick();
      Btn_Left();
    });
  if (btn_Right)
    btn_Right->onClick.addListener([this] {
      PlayAuidoButtonClick();
      Btn_Right();
    });
  root->setActive(false);
}

void UICollection::EnterPanel() {
  object()->setActive(true);
  UpdatePanel();
}

// Gives null when index lies outside the page list, as with a template without pages, so callers
// must check.
CollectionPageController* UICollection::CurrentPage() const {
  if (index < 0 || index >= static_cast<int>(contentPageList.size())) return nullptr;
  return contentPageList[static_cast<std::size_t>(index)];
}

void UICollection::UpdatePanel() {
  if (!m_UIFacade || !m_UIFacade->m_PlayerManager) return;
  PlayerManager* player = m_UIFacade->m_PlayerManager;
  const int character = static_cast<int>(charcterType);
  curNum = 0;

  // The lockable parts of the page, slot by slot in table order.
  allPartIsLock.clear();
  for (PartSpriteType slot : m_UIFacade->GetCharcterAllPartType(character))
    if (const auto* locks = m_UIFacade->GetLockDic(character, slot))
      for (const auto& [id, lock] : *locks) allPartIsLock.insert_or_assign(id, lock);

  // As many pooled icons as parts.
  const std::size_t want = allPartIsLock.size();
  while (contentList.size() < want) {
    engine::SceneObject* go = content ? m_UIFacade->CreateUI("CollectionItem", content) : nullptr;
    auto* item = go ? go->getComponent<CollectionItemController>() : nullptr;
    if (!item) {
      engine::logError("UICollection: cannot create a CollectionItem");
      // Stops growing the pool after a failure; the page then shows fewer icons than parts.
      break;
    }
    contentList.push_back(item);
  }
  // Surplus icons leave the list before going back to the factory, so contentList never keeps an
  // icon the factory may hand out again.
  while (contentList.size() > want) {
    CollectionItemController* item = contentList.back();
    contentList.pop_back();
    m_UIFacade->PushGameObjectToFactory(FactoryType::UIFactory, "CollectionItem", item->object());
  }

  contentDic.clear();
  // Icons and parts advance in step. The loops above leave at most as many icons as parts, so the
  // iterator is not dereferenced past the end: with 10 parts and 7 icons, the last 3 parts go
  // without.
  auto part = allPartIsLock.begin();
  for (CollectionItemController* item : contentList) {
    item->ValueInit(this);
    contentDic.insert_or_assign(part->first, item);
    ++part;
  }
  for (auto& [id, item] : contentDic)
    item->SetSprite(m_UIFacade->GetSpriteByAtlas(id, SpriteFactory::AtlasType::Content), id);

  for (auto& [id, item] : contentDic) {
    const int lock = player->GetPartIsLock(id);
    // State 1 marks the icon, and state 4 does so only while showADS is set; other states count
    // towards curNum. Each marked icon is moved to the very front, so marked icons come first, in
    // the reverse of contentDic's order.
    if (lock == 1 || (lock == 4 && player->showADS)) {
      item->HideADV();
      item->ShowADV();
      item->object()->setAsFirstSibling();
    } else {
      ++curNum;
      item->HideADV();
    }
  }
  if (auto* page = CurrentPage()) page->SetNum(curNum, static_cast<int>(allPartIsLock.size()));
  SetAllNum();
}

void UICollection::SetAllNum() {
  PlayerManager* player = m_UIFacade ? m_UIFacade->m_PlayerManager : nullptr;
  if (!player) return;
  allNum = AllNum(*player);
  curAllNum = CurAllNum(*player);
  // Reads as unlocked over total, for example "75/120".
  if (txt_AllNum) txt_AllNum->text = std::to_string(curAllNum) + "/" + std::to_string(allNum);
}

void UICollection::Btn_Right() { TurnPage(1); }
void UICollection::Btn_Left() { TurnPage(-1); }

void UICollection::TurnPage(int step) {
  const int pages = static_cast<int>(contentPageList.size());
  if (pages == 0) {
    engine::logError("UICollection: no pages");
    return;
  }
  // A turn still running ends here, lock and all.
  if (pageTween_ && pageTween_->isAlive()) pageTween_->kill();
  EndPageTurn();
  // Wraps at both ends. The inner remainder can be negative, so the page count is added before the
  // second one: with 5 pages, stepping back from 0 gives -1, then 4, and stepping on from 4 gives
  // 0.
  index = ((index + step) % pages + pages) % pages;
  charcterType = contentPageList[static_cast<std::size_t>(index)]->charcterType;
  UpdatePanel();
  if (!m_UIFacade || !pageScrollRect) return;
  m_UIFacade->NoEventSystem();
  inputLocked_ = true;
  // The scroll position runs from 0 to 1 across the pages: page index 2 of 5 lies at 0.5. A single
  // page would divide by zero, so it uses 0.
  const float target = pages > 1 ? static_cast<float>(index) / static_cast<float>(pages - 1) : 0.0f;
  pageTween_ = engine::scrollHorizontalTo(pageScrollRect, target, 0.2f);
  pageTween_->setEase(engine::Ease::Linear);
  pageTween_->onComplete([this] { EndPageTurn(); });
  // If the tween is no longer alive at this point, input is released now; a second call has no
  // effect.
  if (!pageTween_->isAlive()) EndPageTurn();
}

void UICollection::EndPageTurn() {
  // The flag makes repeated calls harmless and pairs each ActiveEventSystem with one earlier
  // NoEventSystem, so input switched off by other code is not turned on from here.
  if (!inputLocked_) return;
  inputLocked_ = false;
  if (m_UIFacade) m_UIFacade->ActiveEventSystem();
}

void UICollection::onFrame() {
  // A page tween killed from elsewhere never completes: the lock goes with it.
  if (inputLocked_ && (!pageTween_ || !pageTween_->isAlive())) EndPageTurn();
}

// Ends a running turn when the panel is hidden, for example by ToShop, so that input does not stay
// off behind it.
void UICollection::onDisable() {
  if (pageTween_ && pageTween_->isAlive()) pageTween_->kill();
  EndPageTurn();
}

// The tween's callback captures this, so a turn still running must be killed before the panel goes
// away.
void UICollection::onDestroy() {
  if (pageTween_ && pageTween_->isAlive()) pageTween_->kill();
  EndPageTurn();
}

void UICollection::PlayADV(const engine::SpritePtr& sprite, Action callBack) {
  if (m_UIFacade) m_UIFacade->PlayADVByUIUnlock(sprite, std::move(callBack));
}

void UICollection::ChangePartLockData(const std::string& part) {
  if (m_UIFacade && m_UIFacade->m_PlayerManager)
    m_UIFacade->m_PlayerManager->ChangePartLockData(part);
}

void UICollection::ChangeTabLockData(PartSpriteType part) {
  if (m_UIFacade && m_UIFacade->m_PlayerManager)
    m_UIFacade->m_PlayerManager->ChangeTabLockData(part);
}

void UICollection::AddNum() {
  ++curNum;
  // Recounts from the player's lock data, so that data must already be changed, as UnlockPart
  // does. LevelPass below then reports the new overall count.
  SetAllNum();
  if (auto* page = CurrentPage()) page->SetNum(curNum, static_cast<int>(allPartIsLock.size()));
  TorvanSDK::TorvanApp::LevelPass(std::to_string(curAllNum));
}

void UICollection::UnlockPart(CollectionItemController* item, const std::string& part) {
  ChangePartLockData(part);
  auto shown = contentDic.find(part);
  // The page count rises only if the same icon still shows this part and is still marked. Icons
  // are pooled, so after a page turn the same item may stand for another part; the isADV test
  // keeps a part from being counted twice.
  if (item && shown != contentDic.end() && shown->second == item && item->spriteName == part &&
      item->isADV) {
    item->HideADV();
    AddNum();
  } else {
    // The player has moved on: the page shown is not the part's.
    SetAllNum();
    TorvanSDK::TorvanApp::LevelPass(std::to_string(curAllNum));
  }
  PlayAuidoButtonClick();
}

void UICollection::ToShop() {
  if (auto* shop = m_UIFacade ? m_UIFacade->GetPanel<IBasePanel>(StringManager::UIShop) : nullptr)
    shop->EnterPanel();
  object()->setActive(false);
}

void UICollection::PlayAuidoButtonClick() {
  if (m_UIFacade) m_UIFacade->PlayAuidoButtonClick();
}

// Registers the page and icon components along with the panel, because onCreate and UpdatePanel
// look them up on their objects by type.
void registerUICollection() {
  auto& reg = engine::ComponentRegistry::instance();
  reg.add<UICollection, BasePanel>("UICollection");
  reg.add<CollectionPageController>("CollectionPageController")
      .enumField("charcterType", &CollectionPageController::charcterType,
                 {"Null", "Ridad", "Zodo", "Rerer", "Zaza", "Vevedu"});
  reg.add<CollectionItemController>("CollectionItemController");
}

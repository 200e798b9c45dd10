/*
 * Shows two counts and their sum, and leads on to two other panels. onCreate looks up the controls
 * once by path and connects the buttons; UpdatePanel then reads the figures from the facade's
 * player manager, at creation and again on each entry. The count of unlocked parts comes from
 * UICollection::CurAllNum, so both panels agree on it.
 */
#include "menus/UIAchievement.h"

#include "data/player/PlayerManager.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "framework/panels/StringManager.h"
#include "framework/panels/UIFacade.h"
#include "menus/UICollection.h"

// The colon is written as escaped UTF-8 bytes, so it does not depend on the encoding of the source
// file. With 12 unlocked and 3 outfits the number after it is 15.
std::string UIAchievement::TotalText(int unlocked, int randomOutfits) {
  return "Total\xEF\xBC\x9A" + std::to_string(unlocked + randomOutfits);
}

void UIAchievement::onCreate() {
  BasePanel::onCreate();
  engine::SceneObject* root = object();
  root->setActive(false);
  // A missing control is logged and stays null, so each later use of these pointers has its own
  // null check.
  auto button = [root](const char* path) {
    engine::SceneObject* o = root->find(path);
    auto* b = o ? o->getComponent<engine::Button>() : nullptr;
    if (!b) engine::logError(std::string("UIAchievement: no button ") + path);
    return b;
  };
  auto text = [root](const char* path) {
    engine::SceneObject* o = root->find(path);
    auto* t = o ? o->getComponent<engine::Text>() : nullptr;
    if (!t) engine::logError(std::string("UIAchievement: no text ") + path);
    return t;
  };
  closeButton = button("BG/CloseButton");
  btn_Right = button("BG/page_Right/btn_Right");
  btn_Left = button("BG/page_Left/btn_Left");
  txt_Total = text("BG/img_Total/txt_Total");
  txt_Left = text("BG/page_Left/txt_Left");
  txt_Right = text("BG/page_Right/txt_Right");
  // The listeners copy this lambda, because the local is gone by the time a button is clicked.
  auto click = [this] {
    if (m_UIFacade) m_UIFacade->PlayAuidoButtonClick();
  };
  if (closeButton)
    closeButton->onClick.addListener([this, click] {
      click();
      ExitPanel();
    });
  if (btn_Right)
    btn_Right->onClick.addListener([this, click] {
      click();
      Btn_Right();
    });
  if (btn_Left)
    btn_Left->onClick.addListener([this, click] {
      click();
      Btn_Left();
    });
  UpdatePanel();
}

void UIAchievement::InitPanel() { object()->setAsLastSibling(); }

void UIAchievement::EnterPanel() {
  InitPanel();
  BasePanel::EnterPanel();
  UpdatePanel();
}

void UIAchievement::UpdatePanel() {
  PlayerManager* player = m_UIFacade ? m_UIFacade->m_PlayerManager : nullptr;
  if (!player) return;
  const int unlocked = UICollection::CurAllNum(*player);
  if (txt_Left) txt_Left->text = std::to_string(unlocked);
  if (txt_Right) txt_Right->text = std::to_string(player->rangeTime);
  if (txt_Total) txt_Total->text = TotalText(unlocked, player->rangeTime);
}

// The panel hides itself through setActive, not ExitPanel, and does so even when the target panel
// is not found. Btn_Left works the same way.
void UIAchievement::Btn_Right() {
  if (auto* tips =
          m_UIFacade ? m_UIFacade->GetPanel<IBasePanel>(StringManager::UIRangeTips) : nullptr)
    tips->EnterPanel();
  object()->setActive(false);
}

void UIAchievement::Btn_Left() {
  if (auto* collection =
          m_UIFacade ? m_UIFacade->GetPanel<IBasePanel>(StringManager::UICollection) : nullptr)
    collection->EnterPanel();
  object()->setActive(false);
}

void registerUIAchievement() {
  engine::ComponentRegistry::instance().add<UIAchievement, BasePanel>("UIAchievement");
}

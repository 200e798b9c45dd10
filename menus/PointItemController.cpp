/*
 * Shows a pack in one of two views and marks it as owned. ValueInit fills the texts and ends in
 * the collapsed view; the details and close buttons then switch between Seedetails and Close.
 * Ownership is held twice, in isPurchased for the display and in the player's ShopData for the
 * lock, and Init brings the first in line with the second.
 */
#include "menus/PointItemController.h"

#include "data/player/PlayerManager.h"
#include "data/tables/Tables.h"
#include "engine/core/log.h"
#include "framework/Tool.h"
#include "framework/panels/PanelControls.h"

void PointItemController::FindInit() {
  found_ = true;
  engine::SceneObject* root = object();
  using M = PanelControls;
  title = M::Get<engine::Text>(root, "Title");
  explain = M::Get<engine::Text>(root, "Explain");
  // "Money" is looked up twice because the one object carries both the price text and the buy
  // button.
  txt_Points = M::Get<engine::Text>(root, "Money");
  btn_Points = M::Get<engine::Button>(root, "Money");
  btn_Seedetails = M::Get<engine::Button>(root, "Seedetails");
  btn_Close = M::Get<engine::Button>(root, "Close");
  go_Purchased = M::Find(root, "Purchased");
  go_ShopEnd = M::Find(root, "Img_ShopEnd");
  if (btn_Points) btn_Points->onClick.addListener([this] { Btn_Dollar(); });
  if (btn_Seedetails) btn_Seedetails->onClick.addListener([this] { Btn_Seedetails(); });
  if (btn_Close) btn_Close->onClick.addListener([this] { Btn_Close(); });
}

std::string PointItemController::EnglishText(int textID) {
  const auto& table = LanguageTable::list();
  auto it = table.find(static_cast<double>(textID));
  if (it == table.end()) {
    engine::logWarning("PointItemController: no row in the text table: " + std::to_string(textID));
    return {};
  }
  return it->second.EN;
}

void PointItemController::ValueInit(const ShopData& shopData, PlayerManager* playerManager) {
  if (!found_) FindInit();
  m_PlayerManager = playerManager;
  if (title) title->setText(EnglishText(shopData.titleID));
  if (explain) explain->setText(EnglishText(shopData.explainID));
  if (txt_Points) txt_Points->setText(Tool::GeneralFormat(shopData.points) + " Points");
  object()->setActive(true);
  // The flag is only ever raised in this class, so an item that has shown an owned pack stays
  // owned when it is set up again.
  if (shopData.isLock == 0) isPurchased = true;
  Init();
}

// Returns a pointer into the player's own map, so a write through it changes the player state.
// Null means no manager or no record for this character.
ShopData* PointItemController::PackData() const {
  if (!m_PlayerManager) return nullptr;
  auto it = m_PlayerManager->shopDataDic.find(角色名字);
  return it == m_PlayerManager->shopDataDic.end() ? nullptr : &it->second;
}

// Also returns to the collapsed view, so calling it closes open details.
void PointItemController::Init() {
  if (ShopData* data = PackData(); data && data->isLock == 0) isPurchased = true;
  Close();
}

void PointItemController::Close() {
  using M = PanelControls;
  M::SetActive(btn_Seedetails ? btn_Seedetails->object() : nullptr, true);
  M::SetActive(btn_Close ? btn_Close->object() : nullptr, false);
  M::SetActive(explain ? explain->object() : nullptr, false);
  // An owned pack shows the end picture and the purchased mark in place of its title; one not
  // owned shows the title alone.
  M::SetActive(go_ShopEnd, isPurchased);
  M::SetActive(title ? title->object() : nullptr, !isPurchased);
  M::SetActive(go_Purchased, isPurchased);
}

void PointItemController::Seedetails() {
  using M = PanelControls;
  M::SetActive(btn_Seedetails ? btn_Seedetails->object() : nullptr, false);
  M::SetActive(btn_Close ? btn_Close->object() : nullptr, true);
  // Shown here whether or not the pack is owned, unlike in Close, which therefore has to set it
  // again.
  M::SetActive(go_ShopEnd, true);
  M::SetActive(title ? title->object() : nullptr, false);
  M::SetActive(go_Purchased, false);
  M::SetActive(explain ? explain->object() : nullptr, true);
}

void PointItemController::Btn_Dollar() {
  if (isPurchased) return;
  // Set apart from the record, so the view changes even when PackData finds none.
  isPurchased = true;
  if (ShopData* data = PackData()) data->isLock = 0;
  Init();
}

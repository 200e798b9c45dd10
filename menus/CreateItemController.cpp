/*
 * Ties a picker button to a pack record and routes its tap by the lock state: locked goes to the
 * store message, unlocked creates the character.
 */
#include "menus/CreateItemController.h"

#include "engine/core/log.h"
#include "engine/ui/widgets.h"
#include "menus/UICreate.h"

void CreateItemController::ValueInit(UICreate* create, const ShopData& data,
                                     PlayerManager* playerManager) {
  // The listener is added once; it reads uiCreate at tap time, so later calls can rebind the
  // button.
  if (!bound_) {
    bound_ = true;
    img_Lock = object()->find("img_Lock");
    if (!img_Lock) engine::logError("CreateItemController: no img_Lock " + object()->path());
    m_Button = object()->getComponent<engine::Button>();
    if (m_Button)
      m_Button->onClick.addListener([this] {
        if (uiCreate) uiCreate->PlayAuidoButtonClick();
        CharacterButtonOnClick();
      });
    else
      engine::logError("CreateItemController: no button " + object()->path());
  }
  uiCreate = create;
  // The address is kept, not a copy, so the record must outlive this item.
  shopData = &data;
  m_PlayerManager = playerManager;
  isLock = data.isLock;
  InitLock();
  object()->setActive(true);
}

void CreateItemController::InitLock() {
  if (!shopData) return;
  // Reads the record again, so a pack unlocked since the last call loses its lock picture.
  isLock = shopData->isLock;
  if (img_Lock) img_Lock->setActive(isLock != 0);
}

void CreateItemController::CharacterButtonOnClick() {
  if (!uiCreate) return;
  if (isLock != 0)
    uiCreate->GetChoseCharacterGoToShopMessage();
  else
    uiCreate->Create(static_cast<int>(角色名字));
}

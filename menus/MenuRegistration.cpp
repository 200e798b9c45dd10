#include "menus/MenuRegistration.h"

#include "engine/core/registry.h"
#include "menus/CameraCapture.h"
#include "menus/UIPanel.h"
#include "menus/UISave.h"
#include "menus/UINoADV.h"
#include "menus/UIADV.h"
#include "menus/UIPoints.h"
#include "menus/UISetting.h"
#include "menus/UIRate.h"
#include "menus/UIShop.h"
#include "menus/UIPrice.h"
#include "menus/UICapture.h"
#include "menus/UIText.h"
#include "menus/UIArchive.h"
#include "menus/UICreate.h"
#include "menus/UIUnlock.h"
#include "menus/UIArchiveChange.h"
#include "menus/UICollection.h"
#include "menus/UIAchievement.h"
#include "menus/UIRangeTips.h"
#include "menus/ItemBrainCoin.h"
#include "menus/LanguageText.h"

void registerMenuComponents() {
  registerBasePanel();
  [[maybe_unused]] auto& reg = engine::ComponentRegistry::instance();
  registerUIPanel();
  registerUISave();
  registerUINoADV();
  registerUIADV();
  registerUIPoints();
  registerUISetting();
  registerUIRate();
  registerUIShop();
  registerUIPrice();
  registerUICapture();
  registerUIText();
  registerUIArchive();
  registerUICreate();
  registerUIUnlock();
  registerUIArchiveChange();
  registerUICollection();
  registerUIAchievement();
  registerUIRangeTips();
  registerCameraCapture();
  registerLanguageText();
  registerItemBrainCoin();
}

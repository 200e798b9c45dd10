/*
 * Gathers the menu components' registration functions behind one call, so that startup code needs
 * to know a single function.
 */
#include "menus/MenuRegistration.h"

#include "engine/core/registry.h"
#include "menus/CameraCapture.h"
#include "menus/ItemBrainCoin.h"
#include "menus/LanguageText.h"
#include "menus/UIADV.h"
#include "menus/UIAchievement.h"
#include "menus/UIArchive.h"
#include "menus/UIArchiveChange.h"
#include "menus/UICapture.h"
#include "menus/UICollection.h"
#include "menus/UICreate.h"
#include "menus/UINoADV.h"
#include "menus/UIPanel.h"
#include "menus/UIPoints.h"
#include "menus/UIPrice.h"
#include "menus/UIRangeTips.h"
#include "menus/UIRate.h"
#include "menus/UISave.h"
#include "menus/UISetting.h"
#include "menus/UIShop.h"
#include "menus/UIText.h"
#include "menus/UIUnlock.h"

// Each helper adds its own type to the shared registry, as registerCameraCapture and
// registerItemBrainCoin do with their names, fields and operations. A new component that templates
// refer to by name needs its header included above and its call added here.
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

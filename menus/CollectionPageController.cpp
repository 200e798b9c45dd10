/*
 * Finds the page's two labels on the first call, then rewrites the count on each call.
 */
#include "menus/CollectionPageController.h"

#include "engine/core/log.h"
#include "engine/ui/text.h"

void CollectionPageController::SetNum(int shown, int sumNum) {
  // The flag is set before the lookups, so missing labels are logged once and not searched for
  // again.
  if (!found_) {
    found_ = true;
    engine::SceneObject* name = object()->find("txt_Name");
    engine::SceneObject* count = object()->find("txt_Num");
    txt_Name = name ? name->getComponent<engine::Text>() : nullptr;
    txt_Num = count ? count->getComponent<engine::Text>() : nullptr;
    if (!txt_Name || !txt_Num) engine::logError("CollectionPageController: no txt_Name or txt_Num");
    if (txt_Name) txt_Name->text = std::string(CharcterTypeName(charcterType));
  }
  num = shown;
  // 3 shown of 12 gives "3/12".
  if (txt_Num) txt_Num->text = std::to_string(shown) + "/" + std::to_string(sumNum);
}

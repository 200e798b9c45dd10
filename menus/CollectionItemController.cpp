/*
 * Binds a pooled icon to its collection and lets two flags decide what a tap does. isADV leads to
 * an advertisement and then UnlockPart, isADVColor leads to the shop, and with neither set a tap
 * does nothing. The Show and Hide methods change the flags together with the visuals, so the look
 * and the tap behaviour stay in step.
 */
#include "menus/CollectionItemController.h"

#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/widgets.h"
#include "menus/UICollection.h"

namespace {
constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};
constexpr engine::Color kRed{1, 0, 0, 1};
}  // namespace

void CollectionItemController::ValueInit(UICollection* collection) {
  // Reuse calls this again; without the guard each call would add one more click listener, and one
  // tap would then act several times.
  if (!found_) {
    found_ = true;
    m_Button = object()->getComponent<engine::Button>();
    engine::SceneObject* icon = object()->find("Icon");
    image = icon ? icon->getComponent<engine::UIImage>() : nullptr;
    go_ADV = object()->find("img_ADV");
    if (!m_Button || !image || !go_ADV)
      engine::logError("CollectionItemController: the template lacks the button, Icon or img_ADV");
    if (m_Button) m_Button->onClick.addListener([this] { SendUpOnClick(); });
  }
  uiCollection = collection;
}

void CollectionItemController::SetSprite(const engine::SpritePtr& sprite, const std::string& name) {
  if (image) image->sprite = sprite;
  spriteName = name;
}

void CollectionItemController::ShowADV() {
  if (go_ADV) go_ADV->setActive(true);
  isADV = true;
}

// Clears both flags as well as the grey tint, so an icon reused after a locked part does not keep
// its tap action.
void CollectionItemController::HideADV() {
  if (auto* background = object()->getComponent<engine::UIImage>())
    background->color = engine::Color::white();
  if (image) image->color = engine::Color::white();
  if (go_ADV) go_ADV->setActive(false);
  isADV = false;
  isADVColor = false;
}

// Leaves isADV as it is; if both flags are set, SendUpOnClick takes the advertisement branch.
void CollectionItemController::ShowADVColor() {
  isADVColor = true;
  if (image) image->color = kGrey;
  if (auto* background = object()->getComponent<engine::UIImage>()) background->color = kGrey;
}

void CollectionItemController::SetADSColor() {
  if (auto* badge = go_ADV ? go_ADV->getComponent<engine::UIImage>() : nullptr) badge->color = kRed;
}

void CollectionItemController::SendUpOnClick() {
  if (!uiCollection) return;
  if (isADV) {
    // The part is the one shown now; the item may show another by the time the
    // advertisement ends (page turned, item pooled), so the continuation keeps the id.
    const std::string part = spriteName;
    UICollection* collection = uiCollection;
    collection->PlayADV(image ? image->sprite : nullptr,
                        [this, collection, part] { collection->UnlockPart(this, part); });
  } else if (isADVColor) {
    uiCollection->ToShop();
  }
}

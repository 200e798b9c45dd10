/*
 * Shows one entry of the chooser and turns its tap into a call on the panel. ValueInit binds
 * position and panel, SetSprite sets the icon and entry id, and the lock methods then set the look
 * together with the flags that SendUpOnClick reads. Items are reused for other entries, so these
 * steps are repeated on each rebind.
 */
#include "editor/ContentController.h"

#include "editor/ChosePanel.h"
#include "engine/core/log.h"

namespace {

constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};

}

void ContentController::FindChildren() {
  // Runs once per item. A second pass would add the click listener again, and one tap would then
  // be handled twice.
  if (found_) return;
  found_ = true;
  engine::SceneObject* go = object();
  go_Chose = go->findChild("ChoseBG");
  m_Button = go->getComponent<engine::Button>();
  if (m_Button) m_Button->onClick.addListener([this] { SendUpOnClick(); });
  itemImage = go->getComponent<engine::UIImage>();
  engine::SceneObject* icon = go->findChild("Icon");
  image = icon ? icon->getComponent<engine::UIImage>() : nullptr;
  if (!go_Chose || !m_Button || !image)
    engine::logError("ContentController: the template of the content item " + go->name() +
                     " is incomplete");
}

void ContentController::ValueInit(int itemId, ChosePanel* panel) {
  FindChildren();
  // The remove item has no lock looks, so its badge and mask stay null; the methods below check
  // for that.
  if (itemId != -1 && (!go_ADV || !img_Mask)) {
    go_ADV = object()->findChild("img_ADV");
    img_Mask = object()->findChild("img_Mask");
  }
  id = itemId;
  chosePanel = panel;
}

void ContentController::HideADV() {
  if (itemImage) itemImage->color = engine::Color::white();
  if (image) image->color = engine::Color::white();
  if (go_ADV) go_ADV->setActive(false);
  if (img_Mask) img_Mask->setActive(false);
  isADV = false;
  isADVColor = false;
}

void ContentController::ShowADV() {
  if (itemImage) itemImage->color = engine::Color::white();
  if (go_ADV) go_ADV->setActive(true);
  if (img_Mask) img_Mask->setActive(true);
  isADV = true;
}

// Leaves the badge and mask alone, so HideADV must run first, as DecideState does.
void ContentController::ShowADVColor() {
  if (itemImage) itemImage->color = kGrey;
  if (image) image->color = kGrey;
  isADVColor = true;
}

void ContentController::ShowChoseImage() {
  if (go_Chose) go_Chose->setActive(true);
}

void ContentController::HideChoseImage() {
  if (go_Chose) go_Chose->setActive(false);
}

void ContentController::SendUpOnClick() {
  if (!chosePanel) return;
  // The advertisement lock is tested first, so an item with both flags set offers the
  // advertisement and not the store.
  if (isADV) {
    chosePanel->PlayADV(this);
  } else if (isADVColor) {
    chosePanel->ToShop();
  } else {
    chosePanel->GetContentMessage(id, false);
  }
}

// Locks are kept by entry id, so this passes spriteName, while the choice hooks pass the position.
void ContentController::ChangePartLockData() {
  if (chosePanel) chosePanel->ChangePartLockData(spriteName);
}

void ContentController::GetContentMessage() {
  if (chosePanel) chosePanel->GetContentMessage(id, false);
}

void ContentController::GetTryOnMessage() {
  if (chosePanel) chosePanel->GetContentMessage(id, true);
}

void ContentController::ChangeLastContentMessage() {
  if (chosePanel) chosePanel->ChangeLastContentMessage();
}

void ContentController::SetTabTryOnContent() {
  if (chosePanel) chosePanel->tryContentItem = this;
}

void ContentController::DeTabTryOnContent() {
  if (chosePanel) chosePanel->tryContentItem = nullptr;
}

void ContentController::SetSprite(engine::SpritePtr sprite, const std::string& name) {
  FindChildren();
  if (image) {
    // The null test must precede the move, which empties sprite. Without an icon the image is
    // disabled.
    image->setEnabled(sprite != nullptr);
    image->sprite = std::move(sprite);
  }
  spriteName = name;
}

void ContentController::SetADSColor() {
  auto* badge = go_ADV ? go_ADV->getComponent<engine::UIImage>() : nullptr;
  if (badge) badge->color = engine::Color{1, 0, 0, 1};
}

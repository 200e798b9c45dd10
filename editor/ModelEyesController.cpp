/*
 * Draws an eye with two images on one layer: the tint goes to the white alone, other material
 * values to both. Setting the pictures ends in CentreOnPicture, which asks the PictureCentre below
 * for the pivot.
 */
#include "editor/ModelEyesController.h"

void ModelEyesController::onStart() {
  // Both images get their material before the white is painted with the colour already held, so a
  // tint set before the start survives.
  EnsurePictureMaterial(眼白);
  EnsurePictureMaterial(眼球);
  PaintImage(眼白, colorH, colorS, colorV);
}

void ModelEyesController::SetColor(float h, float s, float v) {
  colorH = h;
  colorS = s;
  colorV = v;
  PaintImage(眼白, h, s, v);
}

void ModelEyesController::SetMaterialFloat(const std::string& property, float value) {
  for (engine::UIImage* target : {眼球, 眼白}) {
    if (!target) continue;
    EnsurePictureMaterial(target);
    target->ownMaterial().setFloat(property, value);
  }
}

void ModelEyesController::SetSprite(engine::SpritePtr first, engine::SpritePtr second,
                                    const std::string& name, int index) {
  if (眼白) {
    // Visibility is set before the sprite is moved away, and before centring, which skips hidden
    // children.
    if (眼白->object()) 眼白->object()->setActive(first != nullptr);
    眼白->sprite = std::move(first);
  }
  if (眼球) {
    if (眼球->object()) 眼球->object()->setActive(second != nullptr);
    眼球->sprite = std::move(second);
  }
  spriteName = name;
  spriteIndx = index;
  CentreOnPicture();
}

std::optional<engine::Vec2> ModelEyesController::PictureCentre() const {
  // The white holds the eyeball: the eye turns about the white's centre.
  if (auto c = DrawnCentre(眼白)) return c;
  return DrawnCentre(眼球);
}

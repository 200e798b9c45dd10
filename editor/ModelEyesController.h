#pragma once
// An eye layer: `眼白` shows the entry's picture and carries the tint; `眼球` shows the
// entry's second picture ("<id>-1") and is never tinted.
#include "editor/ModelItemController.h"

class ModelEyesController : public ModelItemController {
 public:
  engine::UIImage* 眼白 = nullptr;
  engine::UIImage* 眼球 = nullptr;

  void onStart() override;
  void SetColor(float h, float s, float v) override;
  void SetMaterialFloat(const std::string& property, float value) override;
  using ModelItemController::SetSprite;
  // Each image is shown exactly when its picture exists.
  void SetSprite(engine::SpritePtr first, engine::SpritePtr second, const std::string& name,
                 int index);

 protected:
  std::optional<engine::Vec2> PictureCentre() const override;
};

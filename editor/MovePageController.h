#pragma once
// The move page of the chooser ("BG/MovePage"): nudges the layer of the open tab by one
// unit per arrow tap, turns it about z with the slider "RotateButton/Slider" (value x
// 360 degrees), resets it to its default offset and angle 0, and saves. Leaving without
// saving shows the saved offset and angle again.
#include <vector>

#include "data/tables/PartTypes.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/widgets.h"

class ChosePanel;
class ModelItemController;
class UIFacade;

class MovePageController : public engine::Component {
 public:
  PartSpriteType 部件名 = PartSpriteType::Null;
  UIFacade* m_UIFacade = nullptr;
  ModelItemController* modelItemController = nullptr;
  engine::UIImage* m_Image = nullptr;  // "Icon/Image": the selected item's icon
  ChosePanel* chosePanel = nullptr;
  bool isReturn = true;  // whether leaving undoes unsaved changes
  // Up, down, left, right, reset, save (set in the template).
  std::vector<engine::Button*> button;
  engine::Slider* m_Slider = nullptr;

  void onCreate() override;
  void SetItem(UIFacade* facade, PartSpriteType part, engine::SpritePtr icon, ChosePanel* panel);
  void Exit();
  void Rotate(float value);
  void Move(int x, int y);
  void ResetV2();
  void Save();

 private:
  void Click();
};

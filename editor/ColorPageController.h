#pragma once
// The colour page of the chooser ("BG/ColorPage"): tints the layer of the open tab live
// from the sliders "H", "S" and "V". "Save" stores the shown tint; "Reset" stores
// (0, 0, 1) at once; leaving any other way shows the stored tint again. The sliders are
// never set from the layer: entering tints the layer with what they show.
#include "data/tables/PartTypes.h"
#include "engine/core/object.h"
#include "engine/ui/widgets.h"

class ChosePanel;
class ModelItemController;
class UIFacade;

class ColorPageController : public engine::Component {
 public:
  PartSpriteType 部件名 = PartSpriteType::Null;
  UIFacade* m_UIFacade = nullptr;
  ModelItemController* modelItemController = nullptr;
  engine::Slider* sliderH = nullptr;
  engine::Slider* sliderS = nullptr;
  engine::Slider* sliderV = nullptr;
  bool isEnter = true;  // true while the page is being entered
  engine::Button* save = nullptr;
  engine::Button* reset = nullptr;
  ChosePanel* chosePanel = nullptr;

  void onCreate() override;
  void EnterPage(PartSpriteType part, UIFacade* facade, ChosePanel* panel);
  void ExitPage();
  void BackColor();
  void ResetColor();
  void ChangeColor(float h, float s, float v);
  void ChangeH(float value);
  void ChangeS(float value);
  void ChangeV(float value);

 private:
  void ChangeFromSliders();
  void Click();
};

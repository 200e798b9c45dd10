/*
 * Feeds the three slider values to the layer that EnterPage looks up for the open slot. The page
 * stores no colour itself: saving, restoring and resetting are left to that layer. Until EnterPage
 * has found a layer, the other methods change no tint.
 */
#include "editor/ColorPageController.h"

#include "editor/ChosePanel.h"
#include "editor/ModelItemController.h"
#include "engine/core/log.h"
#include "framework/panels/PanelControls.h"
#include "framework/panels/UIFacade.h"

void ColorPageController::onCreate() {
  engine::SceneObject* go = object();
  sliderH = PanelControls::Get<engine::Slider>(go, "H");
  sliderS = PanelControls::Get<engine::Slider>(go, "S");
  sliderV = PanelControls::Get<engine::Slider>(go, "V");
  save = PanelControls::Get<engine::Button>(go, "Save");
  reset = PanelControls::Get<engine::Button>(go, "Reset");
  if (sliderH) sliderH->onValueChanged.addListener([this](float v) { ChangeH(v); });
  if (sliderS) sliderS->onValueChanged.addListener([this](float v) { ChangeS(v); });
  if (sliderV) sliderV->onValueChanged.addListener([this](float v) { ChangeV(v); });
  if (reset)
    reset->onClick.addListener([this] {
      Click();
      ResetColor();
    });
  if (save)
    save->onClick.addListener([this] {
      Click();
      // Saving must come before closing, because closing runs ExitPage, whose BackColor would
      // bring back the previously stored tint.
      if (modelItemController) modelItemController->SaveColor();
      if (chosePanel) chosePanel->ColorButtonOnClick();
    });
}

void ColorPageController::Click() {
  if (m_UIFacade) m_UIFacade->PlayAuidoButtonClick();
}

void ColorPageController::EnterPage(PartSpriteType part, UIFacade* facade, ChosePanel* panel) {
  chosePanel = panel;
  object()->setActive(true);
  // While this is set, ChangeColor ignores slider events. The tint for entering is therefore
  // applied by calling SetColor on the layer directly.
  isEnter = true;
  部件名 = part;
  m_UIFacade = facade;
  modelItemController = facade ? facade->GetModel(part) : nullptr;
  if (!modelItemController) {
    engine::logError("ColorPage: no layer for the part slot " +
                     std::to_string(static_cast<int>(part)));
  } else {
    modelItemController->SetColor(sliderH ? sliderH->value() : 0, sliderS ? sliderS->value() : 0,
                                  sliderV ? sliderV->value() : 1);
  }
  isEnter = false;
}

void ColorPageController::ExitPage() {
  BackColor();
  object()->setActive(false);
}

void ColorPageController::BackColor() {
  if (!modelItemController) return;
  modelItemController->BackColor();
  isEnter = false;
  // The layer restores its stored values first, and these are then read back and shown.
  ChangeColor(modelItemController->colorH, modelItemController->colorS,
              modelItemController->colorV);
}

void ColorPageController::ResetColor() {
  if (!modelItemController) return;
  modelItemController->ResetColor();
  isEnter = false;
  // The sliders keep their places. If H shows 0.3 and S 0.5, the next move of V tints with (0.3,
  // 0.5, V), not with the reset colour.
  ChangeColor(0, 0, 1);
}

void ColorPageController::ChangeColor(float h, float s, float v) {
  if (isEnter || !modelItemController || !modelItemController->object()->activeSelf()) return;
  modelItemController->SetColor(h, s, v);
}

// Reads all three sliders, since an event brings only one value; a missing slider counts as 0 for
// H and S and 1 for V.
void ColorPageController::ChangeFromSliders() {
  ChangeColor(sliderH ? sliderH->value() : 0, sliderS ? sliderS->value() : 0,
              sliderV ? sliderV->value() : 1);
}

void ColorPageController::ChangeH(float) { ChangeFromSliders(); }

void ColorPageController::ChangeS(float) { ChangeFromSliders(); }

void ColorPageController::ChangeV(float) { ChangeFromSliders(); }

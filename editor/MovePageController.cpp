/*
 * Connects six buttons and a slider to the part layer being edited, so that changes show on the
 * layer as they are made. SetItem has to supply the layer first; without one the move and rotate
 * controls do nothing. isReturn links Save to Exit: Save clears it, so the next Exit skips Back
 * and then sets it again for the following visit.
 */
#include "editor/MovePageController.h"

#include "editor/ChosePanel.h"
#include "editor/ModelItemController.h"
#include "engine/core/log.h"
#include "framework/panels/PanelControls.h"
#include "framework/panels/UIFacade.h"

void MovePageController::onCreate() {
  engine::SceneObject* go = object();
  m_Image = PanelControls::Get<engine::UIImage>(go, "Icon/Image");
  m_Slider = PanelControls::Get<engine::Slider>(go, "RotateButton/Slider");
  if (m_Slider) m_Slider->onValueChanged.addListener([this](float v) { Rotate(v); });
  // The list is matched to the actions by position, so with any other count none of the buttons is
  // wired. The slider is already connected by then.
  if (button.size() != 6) {
    engine::logError("MovePage: needs 6 buttons, the template has " +
                     std::to_string(button.size()));
    return;
  }
  const std::function<void()> actions[6] = {
      [this] {
        if (modelItemController) modelItemController->MoveV3(0, 1);
      },
      [this] {
        if (modelItemController) modelItemController->MoveV3(0, -1);
      },
      [this] {
        if (modelItemController) modelItemController->MoveV3(-1, 0);
      },
      [this] {
        if (modelItemController) modelItemController->MoveV3(1, 0);
      },
      [this] { ResetV2(); },
      [this] { Save(); },
  };
  for (int i = 0; i < 6; ++i) {
    if (!button[i]) continue;
    // The action is copied into the listener because the local array is gone once onCreate
    // returns.
    button[i]->onClick.addListener([this, action = actions[i]] {
      Click();
      action();
    });
  }
}

void MovePageController::Click() {
  if (chosePanel) chosePanel->PlayAuidoButtonClick();
}

void MovePageController::SetItem(UIFacade* facade, PartSpriteType part, engine::SpritePtr icon,
                                 ChosePanel* panel) {
  部件名 = part;
  if (m_Image) {
    // The icon is tested before the move on the next line empties it.
    m_Image->setEnabled(icon != nullptr);
    m_Image->sprite = std::move(icon);
  }
  m_UIFacade = facade;
  chosePanel = panel;
  modelItemController = facade ? facade->GetModel(part) : nullptr;
  if (!modelItemController) {
    engine::logError("MovePage: no layer for the part slot " +
                     std::to_string(static_cast<int>(part)));
    return;
  }
  // Set silently so that Rotate does not run from here. A saved angle of 90 puts the slider at
  // 0.25.
  if (m_Slider) m_Slider->setValueWithoutNotify(modelItemController->rotationZ / 360.0f);
  // The shown angle starts from the saved one, whatever a page closed without saving left.
  modelItemController->SetRotationZ(modelItemController->rotationZ);
}

void MovePageController::Exit() {
  engine::SceneObject* parent = object()->parent();
  if (isReturn && parent && parent->activeInHierarchy() && modelItemController)
    modelItemController->Back();
  isReturn = true;
}

void MovePageController::Rotate(float value) {
  if (modelItemController) modelItemController->SetRotationZ(value * 360.0f);
}

void MovePageController::Move(int x, int y) {
  if (modelItemController)
    modelItemController->MoveV3(static_cast<float>(x), static_cast<float>(y));
}

void MovePageController::ResetV2() {
  if (m_Slider) m_Slider->setValueWithoutNotify(0);
  // The silent slider change above does not reach the layer, so the angle is set directly.
  Rotate(0);
  if (modelItemController) modelItemController->ResetModel();
}

void MovePageController::Save() {
  // Cleared before MoveButtonOnClick, so that an Exit run during that call would already keep the
  // saved state.
  isReturn = false;
  if (modelItemController) modelItemController->SaveModel();
  if (chosePanel) chosePanel->MoveButtonOnClick();
}

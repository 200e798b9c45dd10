// The colour and move pages of the chooser and the older palette components.
#include "editor/ChosePanel.h"
#include "editor/ColorController.h"
#include "editor/ColorPageController.h"
#include "editor/ColorPageControllerOld.h"
#include "editor/ModelItemController.h"
#include "editor/MovePageController.h"
#include "engine/core/log.h"
#include "framework/panels/UIFacade.h"

namespace {
// Gives null both when the path leads nowhere and when the object there lacks the component;
// either way it logs, so callers test each pointer and a faulty template costs only the control
// concerned.
template <class T>
T* ComponentAt(engine::SceneObject* root, const char* path) {
  engine::SceneObject* go = root->find(path);
  T* c = go ? go->getComponent<T>() : nullptr;
  if (!c) engine::logError(std::string("页面 ") + root->name() + " 缺少 " + path);
  return c;
}
}  // namespace

// ---- ColorPageController

void ColorPageController::onCreate() {
  engine::SceneObject* go = object();
  sliderH = ComponentAt<engine::Slider>(go, "H");
  sliderS = ComponentAt<engine::Slider>(go, "S");
  sliderV = ComponentAt<engine::Slider>(go, "V");
  save = ComponentAt<engine::Button>(go, "Save");
  reset = ComponentAt<engine::Button>(go, "Reset");
  // Each listener passes on its slider's new value, but the handlers drop it and read all three
  // sliders again, because a tint is set as one whole HSV colour.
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
      // The tint reaches the record before the panel is told: ExitPage restores the colour from
      // the record, so a page closed before the save would lose the new one.
      if (modelItemController) modelItemController->SaveColor();
      if (chosePanel) chosePanel->ColorButtonOnClick();
    });
}

void ColorPageController::Click() {
  if (m_UIFacade) m_UIFacade->PlayAuidoButtonClick();
}

// The layer takes the colour the sliders stand at; the sliders are not moved. A missing slider
// counts as 0, 0 or 1 for H, S and V, which together give white.
void ColorPageController::EnterPage(PartSpriteType part, UIFacade* facade, ChosePanel* panel) {
  chosePanel = panel;
  object()->setActive(true);
  // While this is set ChangeColor ignores slider events. The SetColor call below goes straight to
  // the layer and is not held back.
  isEnter = true;
  部件名 = part;
  m_UIFacade = facade;
  modelItemController = facade ? facade->GetModel(part) : nullptr;
  if (!modelItemController) {
    engine::logError("ColorPage: 没有部件 " + std::to_string(static_cast<int>(part)) + " 的图层");
  } else {
    modelItemController->SetColor(sliderH ? sliderH->value() : 0, sliderS ? sliderS->value() : 0,
                                  sliderV ? sliderV->value() : 1);
  }
  isEnter = false;
}

// Drops an unsaved tint by painting the record's colour again. After a save the record already
// holds the new tint, so nothing changes on screen.
void ColorPageController::ExitPage() {
  BackColor();
  object()->setActive(false);
}

void ColorPageController::BackColor() {
  if (!modelItemController) return;
  modelItemController->BackColor();
  isEnter = false;
  ChangeColor(modelItemController->colorH, modelItemController->colorS,
              modelItemController->colorV);
}

// Works on the record at once, without Save. The layer's own ResetColor changes the record and its
// colour fields but paints nothing; the ChangeColor call does the painting, and only for an active
// layer.
void ColorPageController::ResetColor() {
  if (!modelItemController) return;
  modelItemController->ResetColor();
  isEnter = false;
  ChangeColor(0, 0, 1);
}

// Slider moves change the layer only, never the record, and a hidden layer keeps its colour.
void ColorPageController::ChangeColor(float h, float s, float v) {
  if (isEnter || !modelItemController || !modelItemController->object()->activeSelf()) return;
  modelItemController->SetColor(h, s, v);
}

void ColorPageController::ChangeFromSliders() {
  ChangeColor(sliderH ? sliderH->value() : 0, sliderS ? sliderS->value() : 0,
              sliderV ? sliderV->value() : 1);
}

void ColorPageController::ChangeH(float) { ChangeFromSliders(); }
void ColorPageController::ChangeS(float) { ChangeFromSliders(); }
void ColorPageController::ChangeV(float) { ChangeFromSliders(); }

// ---- MovePageController

void MovePageController::onCreate() {
  engine::SceneObject* go = object();
  m_Image = ComponentAt<engine::UIImage>(go, "Icon/Image");
  m_Slider = ComponentAt<engine::Slider>(go, "RotateButton/Slider");
  if (m_Slider) m_Slider->onValueChanged.addListener([this](float v) { Rotate(v); });
  // Buttons are matched to actions by position: y + 1, y - 1, x - 1, x + 1, reset, save. With
  // another count none is wired, while the slider, wired above, still works.
  if (button.size() != 6) {
    engine::logError("MovePage: 需要 6 个按钮, 模板给了 " + std::to_string(button.size()));
    return;
  }
  // The actions look up modelItemController at the click, not here, since SetItem sets it later
  // and changes it with the part.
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
    // The action is copied into the listener because the array ends with onCreate.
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
    // The test must come before the move below, which leaves icon empty.
    m_Image->setEnabled(icon != nullptr);
    m_Image->sprite = std::move(icon);
  }
  m_UIFacade = facade;
  chosePanel = panel;
  modelItemController = facade ? facade->GetModel(part) : nullptr;
  if (!modelItemController) {
    engine::logError("MovePage: 没有部件 " + std::to_string(static_cast<int>(part)) + " 的图层");
    return;
  }
  // The slider runs from 0 to 1 for a whole turn, so a saved 90 degrees puts it at 0.25. It is set
  // without notifying, so Rotate does not run from here.
  if (m_Slider) m_Slider->setValueWithoutNotify(modelItemController->rotationZ / 360.0f);
  // The shown angle starts from the saved one, whatever a page closed without saving left.
  modelItemController->SetRotationZ(modelItemController->rotationZ);
}

// Undoes unsaved moves and turns through Back, unless Save has just cleared isReturn. The flag
// covers one exit only and is set again here, so the next visit is undone by default.
void MovePageController::Exit() {
  engine::SceneObject* parent = object()->parent();
  if (isReturn && parent && parent->activeInHierarchy() && modelItemController)
    modelItemController->Back();
  isReturn = true;
}

void MovePageController::Rotate(float value) {
  // Changes the shown angle only; rotationZ keeps the saved one until SaveModel.
  if (modelItemController) modelItemController->SetRotationZ(value * 360.0f);
}

void MovePageController::Move(int x, int y) {
  if (modelItemController)
    modelItemController->MoveV3(static_cast<float>(x), static_cast<float>(y));
}

// Rotate(0) is needed besides ResetModel: the latter turns the layer back but leaves curRotationZ
// alone, and SaveModel stores curRotationZ. Without it a save after a reset would bring the old
// angle back.
void MovePageController::ResetV2() {
  if (m_Slider) m_Slider->setValueWithoutNotify(0);
  Rotate(0);
  if (modelItemController) modelItemController->ResetModel();
}

void MovePageController::Save() {
  // Cleared before the panel is called, so that an Exit during that call already keeps the saved
  // placement.
  isReturn = false;
  if (modelItemController) modelItemController->SaveModel();
  if (chosePanel) chosePanel->MoveButtonOnClick();
}

// ---- palette leftovers

void ColorController::onCreate() {
  m_Button = object()->getComponent<engine::Button>();
  if (m_Button)
    m_Button->onClick.addListener(
        [this] { object()->sendMessageUpwards("GetColorMessage", engine::Value(id)); });
}

// Ignores an index outside the list and an empty entry, so ChangeChose can pass on whatever curID
// holds.
void ColorPageControllerOld::SetFrame(int index, bool on) {
  if (index < 0 || index >= static_cast<int>(colorTransform.size()) || !colorTransform[index])
    return;
  if (engine::SceneObject* frame = colorTransform[index]->findChild("ChoseBG"))
    frame->setActive(on);
}

void ColorPageControllerOld::ChangeChose(int id) {
  // The old frame goes off before the new one goes on; choosing the same id twice therefore still
  // ends with its frame shown.
  SetFrame(curID, false);
  curID = id;
  SetFrame(curID, true);
}

void ColorPageControllerOld::onDisable() { SetFrame(curID, false); }

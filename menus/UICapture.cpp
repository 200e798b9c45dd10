/*
 * Drives colour filters on the model's layers, the mirror turn, a particle effect and the photo.
 * The shared state is curShaderName, the filter now applied, and curButton, the highlighted tab;
 * the two are changed by separate calls, Highlight and GetShaderMessage. A filter change first
 * returns the old property to neutral and then applies the new one at full slider strength.
 * EnterPanel switches the facade into capture mode and ExitPanel reverses this, so the two must
 * stay paired.
 */
#include "menus/UICapture.h"

#include "editor/ModelItemController.h"
#include "engine/anim/particles.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/platform/services.h"
#include "engine/render/graphic.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/widgets.h"
#include "framework/panels/StringManager.h"
#include "framework/panels/UIFacade.h"
#include "framework/shell/GameManager.h"
#include "menus/ShaderButtonController.h"

namespace {
template <class T>
T* FindControl(engine::SceneObject* root, const char* path) {
  engine::SceneObject* o = root->find(path);
  T* c = o ? o->getComponent<T>() : nullptr;
  if (!c) engine::logError(std::string("UICapture: missing control ") + path);
  return c;
}

// Compares both the target and the operation name, so a binding to another component or another
// operation does not count. The check keeps SetValue from being attached twice.
bool BoundTo(const engine::Event<float>& e, const engine::Component* target, const char* op) {
  for (const auto& b : e.bindings())
    if (b.target == target && b.operation == op) return true;
  return false;
}
}  // namespace

// Looks the filter up in a fixed table. The three output arguments are written only on a match;
// for an unknown or empty name they keep the caller's values.
bool UICapture::FilterProperty(const std::string& shaderName, std::string& property, float& neutral,
                               float& scale) {
  struct Row {
    const char* name;
    const char* property;
    float neutral;
    float scale;
  };
  // The scale turns the slider value into the property value: a slider at 0.8 gives 0.4 for
  // "Recolor" and 0.8 for "Brightness".
  static const Row rows[] = {{"Recolor", "_RecolorFade1", 0, 0.5f},
                             {"Split Toning", "_RecolorFade2", 0, 0.5f},
                             {"Brightness", "_Brightness", 1, 1},
                             {"Contrast", "_Contrast", 1, 1},
                             {"Saturation", "_Saturation", 1, 1}};
  for (const Row& r : rows)
    if (shaderName == r.name) {
      property = r.property;
      neutral = r.neutral;
      scale = r.scale;
      return true;
    }
  return false;
}

void UICapture::onCreate() {
  BasePanel::onCreate();
  engine::SceneObject* root = object();
  cancelButton = FindControl<engine::Button>(root, "BG/CancelButton");
  mirrorButton = FindControl<engine::Button>(root, "BG/MirrorButton");
  poofButton = FindControl<engine::Button>(root, "BG/PoofButton");
  captureButton = FindControl<engine::Button>(root, "BG/CaptureButton");
  mask = FindControl<engine::Graphic>(root, "BG/Mask");
  // The template binds the slider to SetValue; a slider without that binding gets it here.
  if (m_Slider && !BoundTo(m_Slider->onValueChanged, this, "SetValue"))
    m_Slider->onValueChanged.addListener([this](float v) { SetValue(v); });
  if (!m_Slider) engine::logError("UICapture: no slider m_Slider");
  if (cancelButton) cancelButton->onClick.addListener([this] { CancelButtonOnClick(); });
  if (captureButton) captureButton->onClick.addListener([this] { CaptureButtonOnClick(); });
  if (poofButton) poofButton->onClick.addListener([this] { PoofButtonOnClick(); });
  root->setActive(false);
}

void UICapture::InitPanel() { object()->setAsLastSibling(); }

void UICapture::EnterPanel() {
  InitPanel();
  // The photo-mode steps run when the panel shows: a refused network gate leaves the
  // main menu and the chooser as they were.
  auto show = [this] {
    object()->setActive(true);
    EnterPanelAnimation();
    if (!m_UIFacade) return;
    // Capture mode is entered before the main menu is closed; ExitPanel goes the other way round,
    // showing the menu first and then leaving capture mode.
    m_UIFacade->EenterCapture();
    if (auto* menu = m_UIFacade->GetPanel<IBasePanel>(StringManager::UIPanel)) menu->ExitPanel();
    // Highlight returns at once if curButton is already 2, so the filter has to be selected by its
    // own call below.
    Brightness();
    GetShaderMessage("Brightness");
  };
  if (!m_UIFacade) {
    engine::logError("UICapture: no UIFacade");
    show();
    return;
  }
  m_UIFacade->PlayNoSaveADV(show);
}

void UICapture::ExitPanel() {
  if (engine::SceneObject* model = ModelPanelObject())
    model->setLocalRotation(engine::Quat::identity());
  // The empty name matches no filter: the old property goes back to neutral, the slider returns to
  // 1 and the SetValue that follows changes nothing. It also lets the next entry select
  // "Brightness" afresh.
  GetShaderMessage("");
  if (m_UIFacade) {
    if (auto* menu = m_UIFacade->GetPanel<IBasePanel>(StringManager::UIPanel)) menu->EnterPanel();
    m_UIFacade->ExitCapture();
  }
  BasePanel::ExitPanel();
}

void UICapture::Highlight(int index) {
  // Pressing the tab already shown does nothing, not even a sound.
  if (curButton == index) return;
  if (m_UIFacade) m_UIFacade->PlayAuidoButtonClick();
  // Gives null for an index outside ChoseBG, so a template with too few highlights leads to a
  // logged error, not an out-of-range read.
  auto at = [this](int i) -> engine::SceneObject* {
    return i >= 0 && i < static_cast<int>(ChoseBG.size()) ? ChoseBG[static_cast<std::size_t>(i)]
                                                          : nullptr;
  };
  if (auto* old = at(curButton)) old->setActive(false);
  curButton = index;
  if (auto* now = at(curButton))
    now->setActive(true);
  else
    engine::logError("UICapture: ChoseBG has no item " + std::to_string(index));
}

void UICapture::GetShaderMessage(const std::string& shaderName) {
  if (shaderName == curShaderName) return;
  // Must run before curShaderName changes, because it resets the filter still named there. Going
  // from "Recolor" to "Contrast" sets _RecolorFade1 to 0, and then _Contrast to 1.
  SetModelShader();
  curShaderName = shaderName;
  if (m_Slider) m_Slider->setValue(1);
  // Applies full strength directly, whether or not setting the slider notifies its listeners, for
  // instance when it already stood at 1.
  SetValue(1);
}

void UICapture::SetValue(float value) {
  std::string property;
  float neutral = 0, scale = 1;
  // With no filter selected, slider movement is ignored.
  if (!FilterProperty(curShaderName, property, neutral, scale)) return;
  SetModelShaderValue(property, value * scale);
}

void UICapture::SetModelShader() {
  // With no filter selected, both recolour fades are set to 0; the other three properties are left
  // alone.
  if (curShaderName.empty()) {
    SetModelShaderValue("_RecolorFade1", 0);
    SetModelShaderValue("_RecolorFade2", 0);
    return;
  }
  std::string property;
  float neutral = 0, scale = 1;
  if (FilterProperty(curShaderName, property, neutral, scale))
    SetModelShaderValue(property, neutral);
}

void UICapture::SetModelShaderValue(const std::string& valueName, float value) {
  if (!m_UIFacade) return;
  // Writes to each non-null layer the facade returns, so the whole figure changes together.
  for (ModelItemController* layer : m_UIFacade->GetAllModel())
    if (layer) layer->SetMaterialFloat(valueName, value);
}

engine::SceneObject* UICapture::ModelPanelObject() const {
  auto* panel = m_UIFacade ? m_UIFacade->GetPanel<BasePanel>(StringManager::ModelPanel) : nullptr;
  if (!panel) engine::logError("UICapture: no ModelPanel");
  return panel ? panel->object() : nullptr;
}

void UICapture::Mirror() {
  if (m_UIFacade) m_UIFacade->PlayAuidoButtonClick();
  engine::SceneObject* model = ModelPanelObject();
  if (!model) return;
  // Works as a toggle: a rotation whose y is not exactly 1 becomes the half turn, and the next
  // press restores identity. The exact comparison relies on the half turn being stored with y
  // equal to 1.
  if (model->localRotation().y != 1)
    model->setLocalRotation(engine::Quat(0, 1, 0, 0));
  else
    model->setLocalRotation(engine::Quat::identity());
}

void UICapture::CancelButtonOnClick() {
  if (m_UIFacade) m_UIFacade->PlayAuidoButtonClick();
  ExitPanel();
}

void UICapture::PoofButtonOnClick() {
  if (m_UIFacade) m_UIFacade->PlayAuidoButtonClick();
  if (m_Effect)
    m_Effect->play();
  else
    engine::logError("UICapture: no particle effect m_Effect");
}

void UICapture::CaptureButtonOnClick() {
  if (m_UIFacade) m_UIFacade->PlayAuidoButtonClick();
  auto& gallery = engine::platform::gallery();
  // Permission is requested only if it is not yet held. A request that returns true lets this same
  // press go on to the photo; otherwise the press ends here.
  if (!gallery.hasWritePermission() && !gallery.requestWritePermission()) return;
  if (!mask) return;
  engine::SceneObject* flash = mask->object();
  flash->setActive(true);
  // The mask shrinks and fades over the same half second, and the photo waits for the fade to
  // complete.
  engine::scaleTo(flash, 0.0f, 0.5f);
  engine::Graphic* image = mask;
  engine::fade(image, 0, 0.5f)->onComplete([this, flash, image] {
    // Capture is called while the mask's alpha is still 0. Scale and alpha are restored
    // afterwards, so the next flash starts full size and opaque.
    if (m_UIFacade) m_UIFacade->Capture(-1);
    flash->setLocalScale({1, 1, 1});
    image->color.a = 1;
    flash->setActive(false);
  });
}

// The operation names are the strings that bindings refer to; "SetValue" must match the name
// onCreate passes to BoundTo, or the slider would get a second listener.
void registerUICapture() {
  auto& reg = engine::ComponentRegistry::instance();
  reg.add<UICapture, BasePanel>("UICapture")
      .field("m_Slider", &UICapture::m_Slider)
      .field("m_Effect", &UICapture::m_Effect)
      .field("ChoseBG", &UICapture::ChoseBG)
      .field("curButton", &UICapture::curButton)
      .op("Recolor", &UICapture::Recolor)
      .op("SplitToning", &UICapture::SplitToning)
      .op("Brightness", &UICapture::Brightness)
      .op("Contrast", &UICapture::Contrast)
      .op("Saturation", &UICapture::Saturation)
      .op("Mirror", &UICapture::Mirror)
      .op("SetValue", &UICapture::SetValue)
      .op("GetShaderMessage", &UICapture::GetShaderMessage);
  reg.add<ShaderButtonController>("ShaderButtonController")
      .field("shaderName", &ShaderButtonController::shaderName);
}

/*
 * Drives button, toggle, pinch and text widgets from the engine's callbacks. The button and toggle
 * connect listeners during creation or start, and later events run through those. The pinch widget
 * instead polls its touch source on each frame and compares the finger distance with a stored
 * baseline. The text widget picks a font size by trial layouts, then lends that size to the base
 * class for one draw.
 */
#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/graphic.h"
#include "engine/ui/input.h"
#include "framework/audio/AudioManager.h"
#include "framework/widgets/PinchZoom.h"
#include "framework/widgets/TextController.h"
#include "framework/widgets/UniversalButton.h"
#include "framework/widgets/UniversalToggle.h"

void UniversalButton::onCreate() {
  engine::Button::onCreate();
  static const auto click = [] {
    if (AudioManager::Instance) AudioManager::Instance->PlayAudio(SoundsEffect::UniversalBtnClick);
  };
  onClick.addListener(click);
}

void UniversalToggle::onCreate() {
  toggleSelf = object() ? object()->getComponent<engine::Toggle>() : nullptr;
}

void UniversalToggle::onStart() {
  if (!toggleSelf) return;
  // Shown once by hand, so the graphics match the toggle before its first change event.
  Show(toggleSelf->isOn);
  toggleSelf->onValueChanged.addListener([this](bool on) { Show(on); });
}

void UniversalToggle::Show(bool isOn) {
  if (On && On->object()) On->object()->setActive(isOn);
  if (Off && Off->object()) Off->object()->setActive(!isOn);
}

// Without a rectangle the result stays (0, 0).
engine::Vec2 PinchZoom::ScreenToAnchorPosition(engine::Vec2 screen,
                                               const engine::SceneObject* rect) {
  engine::Vec2 local{0, 0};
  if (rect) engine::screenToLocal(*rect, screen, local);
  return local;
}

void PinchZoom::onStart() {
  _t = object();
  if (scene()) scene()->setTargetFrameRate(60);
  if (object())
    if (auto* canvas = object()->getComponentInParent<engine::Canvas>(); canvas && canvas->object())
      engine::logInfo(canvas->object()->name());
}

void PinchZoom::onFrame() {
  const std::vector<engine::Vec2> touches = Touches ? Touches() : std::vector<engine::Vec2>{};
  if (touches.size() == 2 && _t) {
    const float length = engine::Vec2::distance(touches[0], touches[1]);
    // A pinch that has just begun stores the current scale and finger distance; later frames
    // measure against these, not against the previous frame.
    if (_priorInputCount != 2) {
      const engine::Vec3 s = _t->localScale();
      _touchScale = {s.x, s.y};
      _touchLength = length;
    }
    if (_touchLength > 0) {
      // A start scale of 1.5 with fingers going from 200 to 300 apart gives 300 * 1.5 / 200 = 2.25
      // before clamping. The inner max keeps the bounds ordered, which std::clamp requires.
      const float scale =
          std::clamp(length * _touchScale.x / _touchLength, MinScale, std::max(MinScale, MaxScale));
      _t->setLocalScale({scale, scale, 1});
    }
  }
  // Stored last, so that lifting a finger and pinching again takes a new baseline.
  _priorInputCount = static_cast<int>(touches.size());
}

engine::TextLayout TextController::BuildLayout() const {
  engine::FontPtr f = effectiveFont();
  engine::TextSettings s = settings();
  engine::TextLayout layout;
  if (s.bestFit) {
    s.bestFit = false;
    for (int size = s.bestFitMax; size >= s.bestFitMin; --size) {
      s.fontSize = size;
      layout = engine::layoutText(*f, text, s);
      if (layout.visibleCharacterCount == layout.characterCount) break;
    }
  } else {
    layout = engine::layoutText(*f, text, s);
  }
  visibleLines_ = static_cast<int>(layout.lines.size());
  return layout;
}

void TextController::draw(engine::RenderTarget& target) const {
  const engine::TextLayout layout = BuildLayout();
  // Draw at the chosen size with the toolkit's own drawing.
  auto* self = const_cast<TextController*>(this);
  const bool fit = bestFit;
  const int size = fontSize;
  self->bestFit = false;
  self->fontSize = layout.fontSize > 0 ? layout.fontSize : fontSize;
  engine::Text::draw(target);
  // Restored so that the next layout applies the fit rule again.
  self->bestFit = fit;
  self->fontSize = size;
}

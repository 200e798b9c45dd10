/*
 * Finds the toggle on its own object at creation, then at start mirrors its state onto two
 * graphics and follows later changes.
 */
#include "framework/widgets/UniversalToggle.h"

void UniversalToggle::onCreate() {
  toggleSelf = object() ? object()->getComponent<engine::Toggle>() : nullptr;
}

void UniversalToggle::onStart() {
  if (!toggleSelf) return;
  Show(toggleSelf->isOn);
  toggleSelf->onValueChanged.addListener([this](bool on) { Show(on); });
}

void UniversalToggle::Show(bool isOn) {
  if (On && On->object()) On->object()->setActive(isOn);
  if (Off && Off->object()) Off->object()->setActive(!isOn);
}

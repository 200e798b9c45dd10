/*
 * Links a tab's button to a message that carries its filter name.
 */
#include "menus/ShaderButtonController.h"

#include "engine/core/log.h"
#include "engine/ui/widgets.h"

void ShaderButtonController::onCreate() {
  auto* button = object()->getComponent<engine::Button>();
  if (!button) {
    engine::logError("ShaderButtonController: no button " + object()->path());
    return;
  }
  button->onClick.addListener([this] { OnClick(); });
}

void ShaderButtonController::OnClick() {
  // A false result means that no parent handled the message, so the tap had no effect.
  if (!object()->sendMessageUpwards("GetShaderMessage", engine::Value(shaderName)))
    engine::logError("ShaderButtonController: no panel takes GetShaderMessage");
}

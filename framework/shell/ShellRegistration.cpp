/*
 * Enters the shell's components in the engine's registry under their names, together with the
 * fields and operations that are to be reached by name.
 */
#include "framework/shell/ShellRegistration.h"

#include "engine/core/registry.h"
#include "framework/panels/BasePanel.h"
#include "framework/panels/UILoding.h"
#include "framework/panels/UINoNetwork.h"
#include "framework/panels/UITips.h"
#include "framework/shell/GameController.h"
#include "framework/shell/GameManager.h"
#include "framework/shell/SetCameraAndCanvas.h"

void registerShellComponents() {
  // Done ahead of UINoNetwork and UILoding, whose entries below name BasePanel as their base.
  registerBasePanel();
  auto& reg = engine::ComponentRegistry::instance();
  reg.add<GameManager>("GameManager");
  reg.add<SetCameraAndCanvas>("SetCameraAndCanvas")
      .field("uicanvas", &SetCameraAndCanvas::uicanvas)
      .field("choseCanvas", &SetCameraAndCanvas::choseCanvas)
      .field("modelCanvas", &SetCameraAndCanvas::modelCanvas)
      .op("UpdateCanvas", &SetCameraAndCanvas::UpdateCanvas);
  reg.add<GameController>("GameController");
  reg.add<UITips>("UITips");
  // ExitPanel is wrapped in a lambda that takes a value and ignores it, which gives the operation
  // an argument the method itself is not passed.
  reg.add<UINoNetwork, BasePanel>("UINoNetwork")
      .op("Retry", &UINoNetwork::Retry)
      .op("ExitPanel", std::function<void(UINoNetwork&, const engine::Value&)>(
                           [](UINoNetwork& p, const engine::Value&) { p.ExitPanel(); }));
  reg.add<UILoding, BasePanel>("UILoding").field("text", &UILoding::text);
}

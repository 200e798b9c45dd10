/*
 * Enters the editor's component types in the engine's registry, each under a fixed name with the
 * fields that can be set from outside. Base types go in before the types that name them as their
 * base. The slot names are built once and serve both enum fields, so layers and tabs spell a slot
 * the same way.
 */
#include "editor/EditorRegistration.h"

#include <string>
#include <vector>

#include "editor/ChosePanel.h"
#include "editor/ColorController.h"
#include "editor/ColorPageController.h"
#include "editor/ColorPageControllerOld.h"
#include "editor/ContentController.h"
#include "editor/ModelEyesController.h"
#include "editor/ModelItemController.h"
#include "editor/ModelPanel.h"
#include "editor/ModelTextController.h"
#include "editor/MovePageController.h"
#include "editor/TabController.h"
#include "editor/TextDrag.h"
#include "engine/core/registry.h"
#include "engine/res/asset_fields.h"

namespace {
// The slot names by value, as templates write them ("身体").
std::vector<std::string> SlotNames() {
  std::vector<std::string> names;
  // Position i must hold the name of enum value i, so the loop skips no value.
  for (int i = 0; i < kPartSpriteTypeCount; ++i)
    names.emplace_back(PartSpriteTypeName(static_cast<PartSpriteType>(i)));
  return names;
}
}  // namespace

void registerEditorComponents() {
  // Comes first because ModelPanel and ChosePanel name BasePanel as their base.
  registerBasePanel();
  auto& reg = engine::ComponentRegistry::instance();
  const std::vector<std::string> slots = SlotNames();

  reg.add<ModelPanel, BasePanel>("ModelPanel");
  reg.add<ChosePanel, BasePanel>("ChosePanel");

  reg.add<ModelItemController>("ModelItemController")
      .enumField("部件名", &ModelItemController::部件名, slots)
      .field("rotationY", &ModelItemController::rotationY);
  reg.add<ModelEyesController, ModelItemController>("ModelEyesController")
      .field("眼白", &ModelEyesController::眼白)
      .field("眼球", &ModelEyesController::眼球);
  reg.add<ModelTextController, ModelItemController>("ModelTextController");
  reg.add<TextDrag>("TextDrag");

  reg.add<TabController>("TabController").enumField("部件名", &TabController::部件名, slots);
  reg.add<ContentController>("ContentController");

  reg.add<ColorPageController>("ColorPageController");
  reg.add<MovePageController>("MovePageController").field("button", &MovePageController::button);
  reg.add<ColorController>("ColorController").field("id", &ColorController::id);
  // ChangeChose is registered by name as an operation; the id it takes is a position in
  // colorTransform.
  reg.add<ColorPageControllerOld>("ColorPageControllerOld")
      .field("colorTransform", &ColorPageControllerOld::colorTransform)
      .op("ChangeChose", &ColorPageControllerOld::ChangeChose);
}

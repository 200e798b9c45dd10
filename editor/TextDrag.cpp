/*
 * Moves its object to the pointer's world position during a drag and saves through the part layer
 * on the same object at the end; without that layer it still moves but saves nothing.
 */
#include "editor/TextDrag.h"

#include "editor/ModelItemController.h"
#include "engine/core/log.h"

void TextDrag::onCreate() {
  modelItemController = object()->getComponent<ModelItemController>();
  if (!modelItemController)
    engine::logError("TextDrag: " + object()->name() + " is not a part layer");
}

void TextDrag::onBeginDrag(const engine::PointerEvent& e) {
  object()->setWorldPosition(e.worldPosition);
}

void TextDrag::onDrag(const engine::PointerEvent& e) {
  object()->setWorldPosition(e.worldPosition);
}

void TextDrag::onEndDrag(const engine::PointerEvent& /*e*/) {
  if (modelItemController) modelItemController->SaveModel();
}

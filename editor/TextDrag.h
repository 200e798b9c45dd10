#pragma once
// Lets the player drag the layer it sits beside by finger; releasing stores the new
// offset (and the layer's current angle) in the record.
#include "editor/ModelItemController.h"
#include "engine/ui/input.h"

class TextDrag : public engine::Component,
                 public engine::BeginDragHandler,
                 public engine::DragHandler,
                 public engine::EndDragHandler {
 public:
  ModelItemController* modelItemController = nullptr;

  void onCreate() override;
  void onBeginDrag(const engine::PointerEvent& e) override;
  void onDrag(const engine::PointerEvent& e) override;
  void onEndDrag(const engine::PointerEvent& e) override;
};

#pragma once
// A button that also plays the universal click sound through the sound component.
#include "engine/ui/widgets.h"

class UniversalButton : public engine::Button {
 public:
  void onCreate() override;
};

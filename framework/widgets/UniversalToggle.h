#pragma once
// A toggle companion that shows `On` while the toggle is on and `Off` while it is off.
#include "engine/render/graphic.h"
#include "engine/ui/widgets.h"

class UniversalToggle : public engine::Component {
 public:
  engine::Graphic* On = nullptr;
  engine::Graphic* Off = nullptr;
  engine::Toggle* toggleSelf = nullptr;

  void onCreate() override;
  void onStart() override;

 private:
  void Show(bool isOn);
};

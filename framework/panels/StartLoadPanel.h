#pragma once
// A start-up panel that switches to the main scene state 2 s after it is created.
#include "framework/panels/BasePanel.h"

class StartLoadPanel : public BasePanel {
 public:
  void onCreate() override;
  void LoadNextScene();
};

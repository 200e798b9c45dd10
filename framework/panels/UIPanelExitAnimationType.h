#pragma once
// How a panel's "BG" child goes out in BasePanel::ExitPanelAnimation.

enum class UIPanelExitAnimationType {
  None = 0,
  PopOut = 1,
  FadeOut = 2,
  MoveUpOut = 3,
  MoveDownOut = 4,
  MoveLeftOut = 5,
  MoveRightOut = 6,
};

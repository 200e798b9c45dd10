#pragma once
// How a panel's "BG" child comes in when the panel is entered.

enum class UIPanelEnterAnimationType {
  None = 0,
  PopIn = 1,
  FadeIn = 2,
  MoveUpIn = 3,
  MoveDownIn = 4,
  MoveLeftIn = 5,
  MoveRightIn = 6,
};

#pragma once
// A further UI scene state with the base behaviour; the game creates none.
#include "framework/shell/BaseSceneState.h"

class NormalModelSceneState : public BaseSceneState {
 public:
  using BaseSceneState::BaseSceneState;
};

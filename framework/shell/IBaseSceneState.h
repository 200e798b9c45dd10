#pragma once
// A UI scene state: registers its panels on entry and returns them on exit.

class IBaseSceneState {
 public:
  virtual ~IBaseSceneState() = default;
  virtual void EnterScene() = 0;
  virtual void ExitScene() = 0;
};

#pragma once
// The scene's root component and composition root of the game.
// (Being completed: managers, start-up, per-frame queue drain, focus and disable.)
#include "framework/ActionQueue.h"
#include "framework/SingletonTemplate.h"

class GameManager : public SingletonTemplate<GameManager> {
 public:
  // Results that arrive on other threads reach game state only through this queue;
  // the per-frame step runs at most one action from it.
  static inline ActionQueue AdsCallBack;
};

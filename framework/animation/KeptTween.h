#pragma once
// A slide tween made to be played forward and back again: kept after it completes and
// paused until played.
#include "engine/tween/tween.h"

inline engine::TweenPtr pausedKept(engine::TweenPtr t) {
  t->setAutoKill(false);
  t->pause();
  return t;
}

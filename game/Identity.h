#pragma once
// The identity every executable of this project sets before anything else: the
// application name "charmaker" (window title, data folder) and the settings'
// environment prefix "CHARMAKER_".
#include "engine/core/application.h"

inline engine::ApplicationIdentity gameIdentity() { return {"charmaker", "CHARMAKER_"}; }

inline void useGameIdentity() { engine::setApplicationIdentity(gameIdentity()); }

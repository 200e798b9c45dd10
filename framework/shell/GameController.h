#pragma once
// A component with empty creation and per-frame steps; nothing refers to it.
#include "engine/core/object.h"

class GameController : public engine::Component {};

#pragma once
// An empty panel component.
#include "engine/core/object.h"

class Panel : public engine::Component {};

#pragma once
// An empty placeholder component.
#include "engine/core/object.h"

class TextUIController : public engine::Component {};

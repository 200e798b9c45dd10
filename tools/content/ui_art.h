#pragma once
// The pictures of the UI sprites listed in ui_sprites.h.
#include <string_view>

#include "engine/core/image.h"

namespace content {

// The straight-alpha picture of a UI sprite; empty for a name that is not in the list.
engine::Image paintUiSprite(std::string_view name);

}  // namespace content

#pragma once
// The content tests' view of a built sprite: its pixels cut out of its atlas page.
#include <cstring>

#include "engine/core/image.h"
#include "engine/render/sprite.h"

namespace content {

// The sprite's pixels as they sit on its page (premultiplied).
inline engine::Image pixelsOf(const engine::Sprite& s) {
  const engine::Image& page = s.texture->image();
  engine::Image out(s.rect.w, s.rect.h);
  for (int y = 0; y < s.rect.h; ++y) {
    std::memcpy(out.pixel(0, y), page.pixel(s.rect.x, s.rect.y + y),
                static_cast<std::size_t>(s.rect.w) * 4);
  }
  return out;
}

}  // namespace content

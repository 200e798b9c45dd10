// The sprite atlas reader: any payload; every sprite of an atlas that loads is looked up
// and its page decoded.
#include <cstdint>
#include <vector>

#include "engine/core/log.h"
#include "engine/res/atlas.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::setLogEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto atlas = engine::SpriteAtlas::load(std::vector<std::uint8_t>(data, data + size), "fuzz");
  if (!atlas) return 0;
  for (const std::string& name : atlas->spriteNames()) {
    auto sprite = atlas->getSprite(name);
    if (!sprite || !sprite->texture) continue;
    const engine::Image& page = sprite->texture->image();
    if (!page.empty() && (sprite->rect.x + sprite->rect.w > page.width ||
                          sprite->rect.y + sprite->rect.h > page.height))
      __builtin_trap();
  }
  return 0;
}

#include "framework/animation/AniCoin.h"

#include <string>

void AniCoin::onEnable() { startTask(Spin()); }

engine::Task AniCoin::Spin() {
  for (;;) {
    if (imgCoin && spriteAtlas) imgCoin->sprite = spriteAtlas->getSprite(std::to_string(index));
    index += 1;
    if (index > 9) index = 1;
    co_await engine::WaitSeconds{0.1f};
  }
}

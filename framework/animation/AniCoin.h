#pragma once
// Spins a coin through the atlas sprites "1" to "9", one every 0.1 s, while active.
#include "engine/core/task.h"
#include "engine/res/atlas.h"
#include "engine/ui/image.h"

class AniCoin : public engine::Component {
 public:
  engine::UIImage* imgCoin = nullptr;
  engine::SpriteAtlasPtr spriteAtlas;
  int index = 1;

  void onEnable() override;

 private:
  engine::Task Spin();
};

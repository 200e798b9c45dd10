#include "framework/animation/AniEvent.h"

#include <string>

void AniEvent::Play(const std::string& isplay) {
  if (!ps && object()) ps = object()->getComponentInChildren<engine::ParticleEmitter>(true);
  if (!ps || !ps->object()) return;
  for (auto* p : ps->object()->getComponentsInChildren<engine::ParticleEmitter>(true)) {
    if (isplay == "play") {
      p->play();
    } else {
      p->stop();
      p->clear();
    }
  }
}

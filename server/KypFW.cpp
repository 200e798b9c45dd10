#include "server/KypFW.h"

#include "engine/core/scene.h"
#include "server/Network.h"

void KypFW::onFrame() {
  if (engine::Scene* s = scene()) AdvanceClock(s->deltaTime());
}

void KypFW::onDestroy() {
  if (Network::kypFW_ == this) Network::kypFW_ = nullptr;
}

void KypFW::AdvanceClock(float dt) {
  lastdelta += dt;
  if (lastdelta >= 1.0f) {
    lastdelta -= 1.0f;
    Network::instance->cursertime += 1;
  }
}

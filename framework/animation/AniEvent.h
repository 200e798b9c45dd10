#pragma once
// Animation-event target that starts ("play") or stops a particle effect.
#include <string>

#include "engine/anim/particles.h"

class AniEvent : public engine::Component {
 public:
  engine::ParticleEmitter* ps = nullptr;
  void Play(const std::string& isplay);
};

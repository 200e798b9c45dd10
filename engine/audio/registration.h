#pragma once
// The audio module's component registration.

namespace engine {

// Registers AudioSource for templates.
void registerAudioComponents();

}  // namespace engine

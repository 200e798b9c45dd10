#pragma once
// The game's sound clips, synthesised: the music loop "BGM", the button click "点击按钮"
// and the outfit change "换装". 16-bit PCM at 44.1 kHz.
#include <string>
#include <vector>

#include "engine/audio/audio.h"

namespace content {

inline constexpr int kSoundRate = 44100;

struct NamedClip {
  std::string name;  // the resource name under "Sound/"
  engine::AudioClip clip;
};

// Every clip, in a fixed order.
std::vector<NamedClip> makeSounds();

}  // namespace content

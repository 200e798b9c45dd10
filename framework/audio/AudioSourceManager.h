#pragma once
// The game's two audio channels on the root object's audio sources: [0] music (loops
// the background music), [1] effects (short clips played once, overlapping). Each has
// an on/off flag for this run. A missing source makes its operations do nothing.
#include <vector>

#include "engine/audio/audio.h"

class AudioSourceManager {
 public:
  // The audio sources of `owner` in component order; null: the game manager's object.
  explicit AudioSourceManager(engine::SceneObject* owner = nullptr);

  std::vector<engine::AudioSource*> audioSource;
  bool playEffectMusic = true;
  bool playBGMusic = true;

  // Starts the clip on the music channel unless that clip is already playing.
  void PlayBGMusic(const engine::AudioClipPtr& audioClip);
  // Plays the clip once on the effects channel while effects are on.
  void PlayEffectMusic(const engine::AudioClipPtr& audioClip);
  // Stops or restarts (from the beginning) the music; the flag stays.
  void CloseBGMusic();
  void OpenBGMusic();
  // The settings toggles.
  void CloseOrOpenBGMusic();
  void CloseOrOpenEffectMusic();

 private:
  engine::AudioSource* source(std::size_t index) const;
};

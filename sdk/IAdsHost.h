#pragma once
// What the advertisement and purchase policy needs of the game: the short tips, the
// music channel and the player's music switch. The game's host goes through
// GameManager (the UI facade, the audio manager and the player manager); tests give
// their own. Main thread only.
#include <string>

class IAdsHost {
 public:
  virtual ~IAdsHost() = default;
  // A short tip for `seconds` (UIFacade::ShowTips).
  virtual void ShowTips(const std::string& tips, float seconds) = 0;
  // Stops the music channel, leaving the player's switch as it is.
  virtual void CloseBGMusic() = 0;
  // Plays the music channel again from the start of its clip.
  virtual void OpenBGMusic() = 0;
  // The player's music switch (PlayerManager::playBGMusic).
  virtual bool PlayBGMusic() const = 0;
};

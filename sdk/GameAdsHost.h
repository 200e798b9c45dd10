#pragma once
// The game's host of the advertisement policy: tips through the UI facade, the music
// channel of the audio manager and the player's music switch, all reached through the
// GameManager instance. Before the game manager exists each call is logged and does
// nothing (the switch reads as off).
#include <string>

#include "sdk/IAdsHost.h"

class GameAdsHost : public IAdsHost {
 public:
  void ShowTips(const std::string& tips, float seconds) override;
  void CloseBGMusic() override;
  void OpenBGMusic() override;
  bool PlayBGMusic() const override;
};

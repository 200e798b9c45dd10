/*
 * Runs the base creation, then adds a click listener that plays a sound while
 * AudioManager::Instance is set.
 */
#include "framework/widgets/UniversalButton.h"

#include "framework/audio/AudioManager.h"

void UniversalButton::onCreate() {
  engine::Button::onCreate();
  static const auto click = [] {
    if (AudioManager::Instance) AudioManager::Instance->PlayAudio(SoundsEffect::UniversalBtnClick);
  };
  onClick.addListener(click);
}

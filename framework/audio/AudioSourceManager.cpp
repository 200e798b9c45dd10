/*
 * Plays background music on the owner's first audio source and effects on its second; the sources
 * are fetched once, at construction. The playing methods reach their channel through source(),
 * whose null for a missing index they skip.
 */
#include "framework/audio/AudioSourceManager.h"

#include "engine/core/log.h"
#include "framework/shell/GameManager.h"

AudioSourceManager::AudioSourceManager(engine::SceneObject* owner) {
  if (!owner && GameManager::Instance()) owner = GameManager::Instance()->object();
  if (owner) audioSource = owner->getComponents<engine::AudioSource>();
  if (audioSource.size() < 2) engine::logError("fewer than two audio channels");
}

engine::AudioSource* AudioSourceManager::source(std::size_t index) const {
  return index < audioSource.size() ? audioSource[index] : nullptr;
}

void AudioSourceManager::PlayBGMusic(const engine::AudioClipPtr& audioClip) {
  engine::AudioSource* music = source(0);
  if (!music) return;
  // A stopped channel starts again even when the clip is unchanged.
  if (!music->isPlaying() || music->clip != audioClip) {
    music->clip = audioClip;
    music->play();
  }
}

void AudioSourceManager::PlayEffectMusic(const engine::AudioClipPtr& audioClip) {
  if (!playEffectMusic) return;
  if (engine::AudioSource* effects = source(1)) effects->playOneShot(audioClip);
}

void AudioSourceManager::CloseBGMusic() {
  if (engine::AudioSource* music = source(0)) music->stop();
}

void AudioSourceManager::OpenBGMusic() {
  if (engine::AudioSource* music = source(0)) music->play();
}

void AudioSourceManager::CloseOrOpenBGMusic() {
  // Flipped before the channel check, so the setting is recorded even without a music source.
  playBGMusic = !playBGMusic;
  engine::AudioSource* music = source(0);
  if (!music) return;
  if (!playBGMusic) {
    music->stop();
  } else {
    music->play();
  }
}

// Affects later effects only; one already started plays on.
void AudioSourceManager::CloseOrOpenEffectMusic() { playEffectMusic = !playEffectMusic; }

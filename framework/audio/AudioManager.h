#pragma once
// The larger sound component: a music source (its object's first child), sound sources
// (the other children and a pool of sound objects), clips by name, master mute and
// volume, and fades. Within the game only the universal button plays through it.
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/object.h"
#include "engine/core/ordered_map.h"
#include "engine/core/task.h"
#include "framework/audio/AudioObjectPool.h"
#include "framework/audio/SoundsEffect.h"

class AudioManager : public engine::Component {
 public:
  static inline AudioManager* Instance = nullptr;

  bool isOut = false;
  bool isIn = false;
  std::vector<engine::AudioClipPtr> audioList;
  int initAudioPrefabcount = 3;
  float tempVolume = 1;
  bool isMute = false;
  float BgMusicVolume = 1;
  float SoundVolume = 1;
  float volumeScale = 1;
  engine::OrderedMap<std::string, engine::AudioClipPtr> audioDic;
  engine::AudioSource* bgAudioSource = nullptr;
  AudioObjectPool audioObjectPool;
  std::vector<engine::AudioSource*> allAudioSource;

  bool IsMute() const { return isMute; }
  void SetIsMute(bool mute);
  float VolumeScale() const { return volumeScale; }
  void SetVolumeScale(float v);

  void CloseAllAudio();
  void OpenAllAudio();
  void PauseAudio(int index);
  void ResumeAudio(int index);
  void StopAudio(int index);
  void PlayBGMAudio(const std::string& audioNme);
  void PlayBGM();
  void PlayBGMByResources(const std::string& _audioName);
  void StopBGM();
  void PlayAudio(int index, const std::string& audioName, float volume, bool isLoop);
  void PlayAudio(int index, const std::string& audioName);
  void PlayAudio(SoundsEffect sound);
  void PlayAudio(int index, SoundsEffect sound);
  void PlayAudioByResources(const std::string& _audioName, bool _isLoop, int index);
  void StopAudioByResources(int index);
  void AudioFadeIn(int index, const std::string& audioName, bool isLoop);
  void AudioFadedOut(int index);
  void InitAudioSource(engine::AudioSource* audioSource);
  void Destroy();
  // The length in seconds of the clip named like sound; 0 when absent.
  float GetAudioClip(SoundsEffect sound) const;

  void onCreate() override;
  void onEnable() override;
  void onDestroy() override;

 private:
  engine::AudioSource* source(int index) const;
  engine::AudioClipPtr clipNamed(const std::string& name) const;
  engine::Task FadeIn(int index, std::string audioName, bool isLoop);
  engine::Task FadeOut(int index);
  bool setUp_ = false;
};

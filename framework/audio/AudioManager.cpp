/*
 * Plays music and sounds through the audio sources on the object's direct children. The first
 * enabling builds the pool, the clip dictionary and allAudioSource, and the play and stop methods
 * rely on these. Entry 0 of that list is the music source; higher indices are sound sources,
 * addressed by their place among the children. Clips come either from the dictionary, by name, or
 * from the asset registry. Fades run as tasks that change a source's volume frame by frame.
 */
#include "framework/audio/AudioManager.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/res/assets.h"

namespace {

// Switches the source's whole object, not just the source; a null source is ignored.
void activate(engine::AudioSource* s, bool on) {
  if (s && s->object()) s->object()->setActive(on);
}

}  // namespace

// ---------------------------------------------------------------- component

void AudioManager::onCreate() { Instance = this; }

void AudioManager::onDestroy() {
  // Clears the shared pointer only if it still refers to this component, so a newer instance stays
  // registered.
  if (Instance == this) Instance = nullptr;
}

void AudioManager::onEnable() {
  if (setUp_) return;  // the pool and the source list are made once
  setUp_ = true;
  engine::SceneObject* self = object();
  engine::Scene* scene = self ? self->scene() : nullptr;
  if (!scene) return;
  engine::SceneObject* tpl = scene->createObject("AudioObjectPool", self);
  InitAudioSource(tpl->addComponent<engine::AudioSource>());
  audioObjectPool = AudioObjectPool(tpl, initAudioPrefabcount);
  // The template goes behind the existing children, since the order of children decides the source
  // indices and the first one becomes the music source.
  tpl->setAsLastSibling();
  tpl->setActive(false);
  // Empty slots are skipped, and of two clips with the same name the later one is kept.
  for (const auto& clip : audioList)
    if (clip) audioDic.insert_or_assign(clip->name, clip);
  allAudioSource.clear();
  for (engine::SceneObject* child : self->children())
    if (auto* s = child->getComponent<engine::AudioSource>()) allAudioSource.push_back(s);
  bgAudioSource = allAudioSource.empty() ? nullptr : allAudioSource.front();
  if (!bgAudioSource) engine::logError("AudioManager has no music source");
}

engine::AudioSource* AudioManager::source(int index) const {
  // A negative or too large index yields null, which callers test for. Before the first enabling
  // the list is empty, so every index does.
  return index >= 0 && static_cast<std::size_t>(index) < allAudioSource.size()
             ? allAudioSource[static_cast<std::size_t>(index)]
             : nullptr;
}

engine::AudioClipPtr AudioManager::clipNamed(const std::string& name) const {
  auto it = audioDic.find(name);
  return it == audioDic.end() ? nullptr : it->second;
}

void AudioManager::SetIsMute(bool mute) {
  if (mute) {
    tempVolume = engine::audio::masterVolume();
    engine::audio::setMasterVolume(0);
  } else {
    engine::audio::setMasterVolume(tempVolume);
  }
  isMute = mute;
}

void AudioManager::SetVolumeScale(float v) {
  volumeScale = engine::clamp01(v);
  if (!isMute) engine::audio::setMasterVolume(volumeScale);
}

void AudioManager::CloseAllAudio() {
  // Starts at 1 to leave the music source, entry 0, playing. OpenAllAudio skips it in the same
  // way.
  for (std::size_t i = 1; i < allAudioSource.size(); ++i) {
    allAudioSource[i]->stop();
    activate(allAudioSource[i], false);
    allAudioSource[i]->volume = 0;
  }
}

void AudioManager::OpenAllAudio() {
  for (std::size_t i = 1; i < allAudioSource.size(); ++i) {
    activate(allAudioSource[i], true);
    allAudioSource[i]->volume = 1;
  }
}

void AudioManager::PauseAudio(int index) {
  if (auto* s = source(index)) s->pause();
}
void AudioManager::ResumeAudio(int index) {
  if (auto* s = source(index)) s->unPause();
}
void AudioManager::StopAudio(int index) {
  if (auto* s = source(index)) s->stop();
}

void AudioManager::PlayBGMAudio(const std::string& audioNme) {
  auto clip = clipNamed(audioNme);
  // An unknown name changes nothing: the music that is already playing goes on.
  if (!clip || !bgAudioSource) return;
  activate(bgAudioSource, true);
  bgAudioSource->clip = clip;
  if (object() && object()->childCount() > 0) object()->child(0)->setActive(true);
  bgAudioSource->play();
  bgAudioSource->loop = true;
}

void AudioManager::PlayBGM() {
  auto clip = clipNamed(SoundsEffectName(SoundsEffect::BGM));
  if (!clip || !bgAudioSource) return;
  activate(bgAudioSource, true);
  bgAudioSource->clip = clip;
  bgAudioSource->play();
  bgAudioSource->setVolume(BgMusicVolume);
  bgAudioSource->loop = true;
}

void AudioManager::PlayBGMByResources(const std::string& _audioName) {
  // A request made while muted is dropped, not postponed; unmuting later does not start it.
  if (isMute || !bgAudioSource) return;
  auto clip =
      engine::AssetRegistry::instance().get<engine::AudioClip>("audio", "Sound/" + _audioName);
  if (!clip) return;
  activate(bgAudioSource, true);
  bgAudioSource->clip = clip;
  bgAudioSource->volume = BgMusicVolume;
  if (bgAudioSource->isPlaying()) bgAudioSource->stop();
  bgAudioSource->loop = true;
  bgAudioSource->play();
}

void AudioManager::StopBGM() {
  if (!bgAudioSource) return;
  activate(bgAudioSource, false);
  bgAudioSource->stop();
  bgAudioSource->loop = false;
  bgAudioSource->volume = 0;
}

void AudioManager::PlayAudio(int index, const std::string& audioName, float volume, bool isLoop) {
  engine::AudioSource* s = source(index);
  if (isMute || !s) return;
  // Running fades would keep overwriting the volume set below. This ends the fades on all sources,
  // not only on this one, and does so even when the clip name turns out to be unknown.
  stopAllTasks();
  auto clip = clipNamed(audioName);
  if (!clip) return;
  activate(s, true);
  s->loop = isLoop;
  s->clip = clip;
  s->volume = volume;
  if (s->isPlaying()) s->stop();
  s->play();
}

void AudioManager::PlayAudio(int index, const std::string& audioName) {
  PlayAudio(index, audioName, SoundVolume, false);
}
// Without an index, the sound goes to source 1, the first one after the music.
void AudioManager::PlayAudio(SoundsEffect sound) { PlayAudio(1, SoundsEffectName(sound)); }
void AudioManager::PlayAudio(int index, SoundsEffect sound) {
  PlayAudio(index, SoundsEffectName(sound));
}

void AudioManager::PlayAudioByResources(const std::string& _audioName, bool _isLoop, int index) {
  engine::AudioSource* s = source(index);
  if (isMute || !s) return;
  auto clip =
      engine::AssetRegistry::instance().get<engine::AudioClip>("audio", "Sound/" + _audioName);
  if (!clip) return;
  activate(s, true);
  s->clip = clip;
  s->volume = SoundVolume;
  if (s->isPlaying()) s->stop();
  s->loop = _isLoop;
  s->play();
}

void AudioManager::StopAudioByResources(int /*index*/) {
  if (auto* s = source(2); s && s->isPlaying()) s->stop();
}

void AudioManager::AudioFadeIn(int index, const std::string& audioName, bool isLoop) {
  startTask(FadeIn(index, audioName, isLoop));
}

void AudioManager::AudioFadedOut(int index) { startTask(FadeOut(index)); }

// The name is taken by value because a coroutine can outlive the caller's string; a reference
// could dangle by the time the body runs.
engine::Task AudioManager::FadeIn(int index, std::string audioName, bool isLoop) {
  engine::AudioSource* s = source(index);
  auto clip = clipNamed(audioName);
  if (!clip || !s) co_return;
  activate(s, true);
  s->clip = clip;
  s->volume = 0;
  s->loop = isLoop;
  engine::logInfo("zhi 0");
  if (s->isPlaying()) s->stop();
  s->play();
  s->volume = 0;
  for (;;) {
    const float dt = scene() ? scene()->deltaTime() : 0;
    // The volume rises by 0.2 per second, so it reaches 0.98 after about 4.9 seconds and is then
    // set to exactly 1.
    s->volume += dt * 0.2f;
    if (s->volume >= 0.98f) {
      s->volume = 1;
      co_return;
    }
    co_await engine::WaitFrame{};
  }
}

engine::Task AudioManager::FadeOut(int index) {
  engine::AudioSource* s = source(index);
  // A source already at volume 0 is left as it is, without a call to stop.
  if (!s || s->volume == 0) co_return;
  for (;;) {
    const float dt = scene() ? scene()->deltaTime() : 0;
    // Falls by 0.2 per second from the present volume: 5 seconds from 1, 2.5 seconds from 0.5. The
    // source is stopped once it reaches 0.
    s->volume -= dt * 0.2f;
    if (s->volume <= 0) {
      s->volume = 0;
      s->stop();
      co_return;
    }
    co_await engine::WaitFrame{};
  }
}

void AudioManager::InitAudioSource(engine::AudioSource* audioSource) {
  if (!audioSource) return;
  // Brings a source to a neutral state: stopped, no clip, no loop, full volume. onEnable applies
  // it to the template before the pool is built from it.
  if (audioSource->isPlaying()) audioSource->stop();
  audioSource->playOnCreate = false;
  audioSource->loop = false;
  audioSource->volume = 1;
  audioSource->clip = nullptr;
  if (audioSource->object()) audioSource->object()->setName("AudioObjectPool");
}

void AudioManager::Destroy() { stopAllTasks(); }

float AudioManager::GetAudioClip(SoundsEffect sound) const {
  auto clip = clipNamed(SoundsEffectName(sound));
  return clip ? clip->length() : 0;
}

// The two audio channels, heard through the recording backend's journal.
#include "engine/audio/audio.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "framework/audio/AudioManager.h"
#include "framework/audio/AudioSourceManager.h"

namespace {

// Builds a silent mono clip at 100 samples per second, so the length in seconds fixes the sample
// count: 10 s gives 1000 samples and 0.2 s gives 20. The content does not matter, because the
// tests look at names, times and journal entries.
engine::AudioClipPtr clip(const std::string& name, float seconds) {
  auto c = std::make_shared<engine::AudioClip>();
  c->name = name;
  c->channels = 1;
  c->sampleRate = 100;
  c->samples.assign(static_cast<std::size_t>(seconds * 100), 0);
  return c;
}

// Puts two sources on one object and hands that object to AudioSourceManager. The looping music
// source is added first and the effects source second, and both must exist before the manager is
// constructed from the object.
class Channels : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::setLogEcho(false);
    engine::audio::useRecordingBackend();
    root_ = scene_.createObject("GameManager");
    music_ = root_->addComponent<engine::AudioSource>();
    music_->loop = true;
    effects_ = root_->addComponent<engine::AudioSource>();
    scene_.step(1 / 60.0f);
    // The frame above may leave entries of its own, so the journal is emptied here and the counts
    // in each test start from zero.
    journal().clear();
    channels_ = std::make_unique<AudioSourceManager>(root_);
  }
  std::vector<engine::AudioEvent>& journal() { return engine::audio::recording()->events; }
  // Matches on kind as well as clip name, so a one-shot (PlayOnce) and a normal start (Play) of
  // the same clip are counted apart.
  int count(engine::AudioEvent::Kind k, const std::string& clipName) {
    int n = 0;
    for (auto& e : journal())
      if (e.kind == k && e.clip == clipName) ++n;
    return n;
  }

  // Declared first and therefore destroyed last: the manager and the clips go before the scene
  // that holds the objects behind the raw pointers below.
  engine::Scene scene_;
  engine::SceneObject* root_ = nullptr;
  engine::AudioSource* music_ = nullptr;
  engine::AudioSource* effects_ = nullptr;
  std::unique_ptr<AudioSourceManager> channels_;
  engine::AudioClipPtr bgm_ = clip("BGM", 10);
  engine::AudioClipPtr click_ = clip("点击按钮", 0.2f);
};

TEST_F(Channels, EffectsOffSilencesClicksUntilSwitchedOnAgain) {
  ASSERT_EQ(channels_->audioSource.size(), 2u);
  channels_->PlayEffectMusic(click_);
  EXPECT_EQ(count(engine::AudioEvent::PlayOnce, "点击按钮"), 1);
  channels_->CloseOrOpenEffectMusic();
  EXPECT_FALSE(channels_->playEffectMusic);
  channels_->PlayEffectMusic(click_);
  // The count is cumulative, so staying at 1 shows that the second click left no PlayOnce entry.
  // After switching on again, the third click brings it to 2.
  EXPECT_EQ(count(engine::AudioEvent::PlayOnce, "点击按钮"), 1);
  channels_->CloseOrOpenEffectMusic();
  channels_->PlayEffectMusic(click_);
  EXPECT_EQ(count(engine::AudioEvent::PlayOnce, "点击按钮"), 2);
  for (auto& e : journal()) EXPECT_NE(e.source, "") << "every sound names its source";
}

TEST_F(Channels, MusicToggleStopsAtOnceAndRestartsFromTheBeginning) {
  channels_->PlayBGMusic(bgm_);
  // 120 frames of 1/60 s are two seconds of playing, well past the 1.5 s checked next. The clip
  // has to be clearly away from its start for the later check near 0 to prove a restart.
  for (int i = 0; i < 120; ++i) scene_.step(1 / 60.0f);
  EXPECT_GT(music_->time(), 1.5f);
  channels_->CloseOrOpenBGMusic();
  EXPECT_FALSE(channels_->playBGMusic);
  EXPECT_FALSE(music_->isPlaying());
  EXPECT_EQ(count(engine::AudioEvent::Stop, "BGM"), 1);
  scene_.step(1 / 60.0f);
  channels_->CloseOrOpenBGMusic();
  EXPECT_TRUE(music_->isPlaying());
  // Read before another frame is stepped. One frame would already move the position by about 0.017
  // s, far beyond the tolerance.
  EXPECT_NEAR(music_->time(), 0.0f, 1e-4);
  EXPECT_EQ(count(engine::AudioEvent::Play, "BGM"), 2);
}

TEST_F(Channels, PlayBGMusicDoesNotRestartTheClipAlreadyPlaying) {
  channels_->PlayBGMusic(bgm_);
  scene_.step(0.5f);
  channels_->PlayBGMusic(bgm_);
  EXPECT_EQ(count(engine::AudioEvent::Play, "BGM"), 1);
  // The position is still about 0.5 s, so the second request left the running clip alone. A
  // restart would have put it back to 0 and added a second Play entry.
  EXPECT_GT(music_->time(), 0.4f);
  auto other = clip("Other", 5);
  channels_->PlayBGMusic(other);
  EXPECT_EQ(music_->playingClipName(), "Other");
}

// CloseBGMusic and OpenBGMusic stop and start the sound without touching playBGMusic, unlike
// CloseOrOpenBGMusic, which flips it. The player's setting therefore survives a temporary pause.
TEST_F(Channels, AdvertisementStopAndRestartLeaveTheFlag) {
  channels_->PlayBGMusic(bgm_);
  channels_->CloseBGMusic();
  EXPECT_FALSE(music_->isPlaying());
  EXPECT_TRUE(channels_->playBGMusic);
  channels_->OpenBGMusic();
  EXPECT_TRUE(music_->isPlaying());
}

// The object has no AudioSource and the clips are null, yet each call must return normally. The
// toggle still flips its flag, and the OpenBGMusic call after it does not set the flag back.
TEST(AudioChannelsWithoutSources, DoNothingInsteadOfFailing) {
  engine::setLogEcho(false);
  engine::Scene scene;
  AudioSourceManager m(scene.createObject("Bare"));
  m.PlayBGMusic(nullptr);
  m.PlayEffectMusic(nullptr);
  m.CloseOrOpenBGMusic();
  m.OpenBGMusic();
  EXPECT_FALSE(m.playBGMusic);
}

TEST(SoundComponent, FadeInReachesFullVolumeAfterAbout294FramesAndCloseAllKeepsMusic) {
  engine::setLogEcho(false);
  engine::audio::useRecordingBackend();
  engine::Scene scene;
  engine::SceneObject* o = scene.createObject("Audio");
  auto* music = scene.createObject("Music", o)->addComponent<engine::AudioSource>();
  scene.createObject("Sfx", o)->addComponent<engine::AudioSource>();
  // As from a template: the fields are set before the component's hooks run.
  scene.beginBatch();
  auto* mgr = o->addComponent<AudioManager>();
  mgr->audioList = {clip("BGM", 100), clip("UniversalBtnClick", 0.1f)};
  scene.endBatch();
  scene.step(1 / 60.0f);
  // Music, effects, three pool copies, the pool's template.
  ASSERT_EQ(mgr->allAudioSource.size(), 6u);
  EXPECT_EQ(mgr->bgAudioSource, music);
  EXPECT_EQ(AudioManager::Instance, mgr);
  mgr->AudioFadeIn(1, "BGM", true);
  int frames = 0;
  // The cap of 1000 frames makes a fade that never finishes fail the check below instead of
  // hanging the run. At 1/60 s per frame, 294 frames are 4.9 s, a rise of about 0.0034 per frame.
  while (mgr->allAudioSource[1]->volume < 1 && frames < 1000) {
    scene.step(1 / 60.0f);
    ++frames;
  }
  EXPECT_NEAR(frames, 294, 3);
  // Compared exactly, so the fade has to end on full volume and not slightly above it.
  EXPECT_EQ(mgr->allAudioSource[1]->volume, 1.0f);

  mgr->PlayBGM();
  mgr->CloseAllAudio();
  EXPECT_TRUE(music->isPlaying());
  EXPECT_FALSE(mgr->allAudioSource[1]->isPlaying());
  mgr->PlayAudio(99, "BGM");  // an index outside the list does nothing
  EXPECT_EQ(mgr->GetAudioClip(SoundsEffect::Kiss), 0.0f);
}

}  // namespace

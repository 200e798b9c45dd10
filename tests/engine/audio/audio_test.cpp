/*
 * Checks the WAV codec and the playback state of AudioSource with generated clips. The recording
 * backend is installed before a scene is built, so plays can be read back as events. Time moves
 * only through scene.step, so a position is simply a count of steps.
 */
#include "engine/audio/audio.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"

using namespace engine;

namespace {

// Mono at 8000 samples a second, so 0.01 seconds gives 80 samples. The values rise and wrap below
// 2000, so shifted samples would show.
AudioClipPtr tone(const std::string& name, float seconds) {
  auto c = std::make_shared<AudioClip>();
  c->name = name;
  c->channels = 1;
  c->sampleRate = 8000;
  c->samples.resize(static_cast<std::size_t>(seconds * 8000));
  for (std::size_t i = 0; i < c->samples.size(); ++i)
    c->samples[i] = static_cast<std::int16_t>((i * 37) % 2000);
  return c;
}

TEST(Wav, RoundTripAndRefusals) {
  auto c = tone("beep", 0.01f);
  std::string err;
  auto back = decodeWav(encodeWav(*c), "beep", err);
  ASSERT_TRUE(back) << err;
  EXPECT_EQ(back->samples, c->samples);
  EXPECT_EQ(back->sampleRate, 8000);
  auto bytes = encodeWav(*c);
  bytes.resize(bytes.size() - 7);  // data chunk shorter than it says
  EXPECT_FALSE(decodeWav(bytes, "cut", err));
  EXPECT_FALSE(decodeWav({'R', 'I', 'F', 'F'}, "tiny", err));
}

TEST(AudioSource, PlaysOnTheGameClockAndJournals) {
  audio::useRecordingBackend();
  Scene scene;
  auto* src = scene.createObject("Root")->addComponent<AudioSource>();
  src->clip = tone("BGM", 1.0f);
  src->play();
  EXPECT_TRUE(src->isPlaying());
  for (int i = 0; i < 30; ++i) scene.step(1 / 60.f);
  src->pause();
  EXPECT_FALSE(src->isPlaying());
  for (int i = 0; i < 120; ++i) scene.step(1 / 60.f);  // paused time does not count
  src->unPause();
  EXPECT_TRUE(src->isPlaying());
  // 30 steps of 1/60 make 0.5 seconds. Had the 120 paused steps counted, the position would have
  // passed the end of this one-second clip. The next 40 steps bring it to about 1.17, beyond the
  // end.
  EXPECT_NEAR(src->time(), 0.5f, 0.02f);
  for (int i = 0; i < 40; ++i) scene.step(1 / 60.f);
  EXPECT_FALSE(src->isPlaying());  // the clip ran out
  src->loop = true;
  src->play();
  for (int i = 0; i < 200; ++i) scene.step(1 / 60.f);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_EQ(src->playingClipName(), "BGM");
  src->playOneShot(tone("click", 0.1f));
  auto& ev = audio::recording()->events;
  ASSERT_GE(ev.size(), 4u);
  EXPECT_EQ(ev.front().kind, AudioEvent::Play);
  EXPECT_EQ(ev.back().kind, AudioEvent::PlayOnce);
  EXPECT_EQ(ev.back().clip, "click");
  EXPECT_EQ(ev.back().source, "Root");
}

TEST(AudioSource, DisablingStopsAndMasterVolumeIsClamped) {
  audio::useRecordingBackend();
  Scene scene;
  auto* o = scene.createObject("O");
  auto* src = o->addComponent<AudioSource>();
  src->clip = tone("x", 5);
  src->loop = true;
  src->play();
  o->setActive(false);
  EXPECT_FALSE(src->isPlaying());
  audio::setMasterVolume(3);
  EXPECT_FLOAT_EQ(audio::masterVolume(), 1);
  // The backend must receive the clamped value too, not the 3 that was asked for.
  EXPECT_FLOAT_EQ(audio::recording()->masterVolume, 1);
}

}  // namespace

#pragma once
// Audio: clips, sources and the listener's master volume.
//
// A source keeps its own playback state on the game clock (playing, paused, where
// in the clip), so what plays is the same in a window and headless. A backend
// mirrors the commands: the recording backend keeps a journal (headless and
// tests), the mixer backend plays through SDL2_mixer (a window; SDL's dummy audio
// driver where there is no device).
//
// Template fields of "AudioSource": clip ({"$asset": "Sound/BGM"}), loop, volume,
// playOnCreate, mute.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/res/asset_fields.h"

namespace engine {

struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  int channels = 2;
  std::vector<std::int16_t> samples;  // interleaved
  float length() const {
    return sampleRate > 0 && channels > 0
               ? static_cast<float>(samples.size()) / channels / sampleRate
               : 0;
  }
};
using AudioClipPtr = std::shared_ptr<AudioClip>;

// Decodes a RIFF WAVE file (PCM 8 or 16 bit, mono or stereo). Null with `err` set otherwise.
AudioClipPtr decodeWav(const std::vector<std::uint8_t>& bytes, const std::string& name,
                       std::string& err);
// Encodes 16-bit PCM as a RIFF WAVE file.
std::vector<std::uint8_t> encodeWav(const AudioClip& clip);

class AudioSource;

// What a backend hears.
struct AudioEvent {
  enum Kind { Play, PlayOnce, Stop, Pause, Resume, Volume } kind;
  double time = 0;     // game time
  std::string source;  // the source object's path
  std::string clip;    // clip name ("" when none)
  bool loop = false;
  float volume = 1;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void handle(const AudioSource& source, const AudioEvent& event,
                      const AudioClip* clip) = 0;
  virtual void setMasterVolume(float v) = 0;
};

// Keeps every event; the default backend.
class RecordingAudioBackend : public AudioBackend {
 public:
  void handle(const AudioSource&, const AudioEvent& event, const AudioClip*) override {
    events.push_back(event);
  }
  void setMasterVolume(float v) override { masterVolume = v; }
  std::vector<AudioEvent> events;
  float masterVolume = 1;
};

namespace audio {
// The backend in use (a recording one unless set).
AudioBackend& backend();
RecordingAudioBackend* recording();  // null when another backend is in use
void useRecordingBackend();
// Opens SDL2_mixer; false (and the recording backend stays) when it cannot.
bool useMixerBackend();
void shutdown();
float masterVolume();
void setMasterVolume(float v);
}  // namespace audio

class AudioSource : public Component {
 public:
  AudioClipPtr clip;
  bool loop = false;
  float volume = 1;
  bool playOnCreate = false;
  bool mute = false;

  void play();
  void playOneShot(const AudioClipPtr& c, float volumeScale = 1);
  void stop();
  void pause();
  void unPause();
  bool isPlaying() const;
  // Seconds into the clip.
  float time() const;
  void setVolume(float v);
  // The clip that plays, by name ("" when none or stopped).
  std::string playingClipName() const { return isPlaying() && clip ? clip->name : std::string(); }

  void onEnable() override;
  void onDisable() override;

 private:
  AudioEvent event(AudioEvent::Kind k) const;
  double now() const;
  bool playing_ = false;
  bool paused_ = false;
  double startedAt_ = 0;  // game time at which position 0 played
  double pausedAt_ = 0;
  bool createdPlay_ = false;
};

template <>
struct FieldCodec<AudioClipPtr> {
  static bool read(const Json& j, FieldContext& ctx, AudioClipPtr& out, std::string& err) {
    return readAssetField<AudioClip>("audio", j, ctx, out, err);
  }
};

}  // namespace engine

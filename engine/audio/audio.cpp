/*
 * Decodes and encodes WAVE data, holds the audio backend in use and keeps the playback state of
 * each source. A source method updates its own flags and times from the scene clock, builds an
 * AudioEvent and hands it to the current backend, which journals it or turns it into SDL_mixer
 * channel calls. Position and end of a clip are worked out from the clock, and nothing flows back
 * from the backend to the source. The backend and the master volume sit in one static state that
 * the functions in namespace audio read and replace.
 */
#include "engine/audio/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>
#include <map>

#include "engine/audio/registration.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {

// ------------------------------------------------------------------ WAV

namespace {
// Little-endian: bytes 44 AC 00 00 (hex) give 44100. The top byte is cast to unsigned first, since
// a value of 128 or more shifted by 24 would not fit a signed int.
std::uint32_t rd32(const std::uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}
std::uint16_t rd16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
void wr32(std::vector<std::uint8_t>& o, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) o.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void wr16(std::vector<std::uint8_t>& o, std::uint16_t v) {
  o.push_back(static_cast<std::uint8_t>(v));
  o.push_back(static_cast<std::uint8_t>(v >> 8));
}
}  // namespace

// Walks the chunks in file order and skips those it does not know, so format and data may come in
// either order. If a chunk type repeats, the last one wins.
AudioClipPtr decodeWav(const std::vector<std::uint8_t>& b, const std::string& name,
                       std::string& err) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
      std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    err = "not a WAVE file: " + name;
    return nullptr;
  }
  int channels = 0, rate = 0, bits = 0;
  const std::uint8_t* data = nullptr;
  std::size_t dataSize = 0;
  std::size_t pos = 12;
  while (pos + 8 <= b.size()) {
    std::uint32_t size = rd32(b.data() + pos + 4);
    // The loop condition guarantees pos + 8 <= b.size(), so this subtraction cannot wrap, and past
    // this check the whole chunk body lies inside the buffer.
    if (size > b.size() - pos - 8) {
      err = "truncated WAVE chunk in " + name;
      return nullptr;
    }
    const std::uint8_t* body = b.data() + pos + 8;
    if (std::memcmp(b.data() + pos, "fmt ", 4) == 0 && size >= 16) {
      if (rd16(body) != 1) {
        err = "only PCM WAVE files are read: " + name;
        return nullptr;
      }
      channels = rd16(body + 2);
      rate = static_cast<int>(rd32(body + 4));
      bits = rd16(body + 14);
    } else if (std::memcmp(b.data() + pos, "data", 4) == 0) {
      data = body;
      dataSize = size;
    }
    // Chunks are padded to an even length and the pad byte is not part of size: a 5-byte chunk
    // advances pos by 8 + 5 + 1 = 14.
    pos += 8 + size + (size & 1);
  }
  // Catches missing chunks too, as the zero defaults fail here. A rate too large for int has
  // turned negative and fails rate <= 0.
  if (!data || channels < 1 || channels > 2 || rate <= 0 || rate > 192000 ||
      (bits != 8 && bits != 16)) {
    err = "unsupported WAVE format in " + name;
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->channels = channels;
  clip->sampleRate = rate;
  if (bits == 16) {
    // An odd trailing byte is dropped by the division.
    clip->samples.resize(dataSize / 2);
    for (std::size_t i = 0; i < clip->samples.size(); ++i)
      clip->samples[i] = static_cast<std::int16_t>(rd16(data + 2 * i));
  } else {
    clip->samples.resize(dataSize);
    // 8-bit WAVE samples are unsigned with silence at 128, so 0 becomes -32768, 128 becomes 0 and
    // 255 becomes 32512.
    for (std::size_t i = 0; i < dataSize; ++i)
      clip->samples[i] = static_cast<std::int16_t>((data[i] - 128) << 8);
  }
  return clip;
}

std::vector<std::uint8_t> encodeWav(const AudioClip& clip) {
  std::vector<std::uint8_t> o;
  std::uint32_t dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
  o.insert(o.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size excludes its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8 for
  // the data header make 36.
  wr32(o, 36 + dataBytes);
  o.insert(o.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  wr32(o, 16);
  wr16(o, 1);
  wr16(o, static_cast<std::uint16_t>(clip.channels));
  wr32(o, static_cast<std::uint32_t>(clip.sampleRate));
  // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
  wr32(o, static_cast<std::uint32_t>(clip.sampleRate * clip.channels * 2));
  wr16(o, static_cast<std::uint16_t>(clip.channels * 2));
  wr16(o, 16);
  o.insert(o.end(), {'d', 'a', 't', 'a'});
  wr32(o, dataBytes);
  for (auto s : clip.samples) wr16(o, static_cast<std::uint16_t>(s));
  return o;
}

// ------------------------------------------------------------------ backends

namespace {

class MixerBackend : public AudioBackend {
 public:
  ~MixerBackend() override {
    // Chunks are freed while the mixer is still open; closing the device comes after them.
    for (auto& [clip, chunk] : chunks_) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  bool open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      logWarning(std::string("audio: no audio device, trying the dummy driver: ") + SDL_GetError());
      // The hint is read when the subsystem starts, so it must be set before the second attempt.
      SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
      logWarning(std::string("audio: the mixer did not open: ") + Mix_GetError());
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    Mix_AllocateChannels(32);
    return true;
  }
  void handle(const AudioSource& src, const AudioEvent& e, const AudioClip* clip) override {
    // A source seen for the first time gets an entry of 0, meaning no channel; mixer channel 0 is
    // stored as 1.
    int& ch = channels_[&src];
    switch (e.kind) {
      case AudioEvent::Play: {
        // A restart ends the source's earlier sound instead of layering a second one over it.
        if (ch > 0) Mix_HaltChannel(ch - 1);
        Mix_Chunk* c = chunk(clip);
        if (!c) return;
        // Channel -1 asks for any free one, and the result is -1 when all 32 are busy; the sound
        // is then skipped and ch becomes 0. The loop count -1 repeats without end, 0 plays once.
        int got = Mix_PlayChannel(-1, c, e.loop ? -1 : 0);
        ch = got >= 0 ? got + 1 : 0;
        if (got >= 0) Mix_Volume(got, static_cast<int>(e.volume * MIX_MAX_VOLUME));
        break;
      }
      case AudioEvent::PlayOnce: {
        Mix_Chunk* c = chunk(clip);
        if (!c) return;
        // The channel is not stored in channels_, so one-shots can overlap each other and the
        // source's main sound.
        int got = Mix_PlayChannel(-1, c, 0);
        if (got >= 0) Mix_Volume(got, static_cast<int>(e.volume * MIX_MAX_VOLUME));
        break;
      }
      case AudioEvent::Stop:
        if (ch > 0) Mix_HaltChannel(ch - 1);
        ch = 0;
        break;
      case AudioEvent::Pause:
        if (ch > 0) Mix_Pause(ch - 1);
        break;
      case AudioEvent::Resume:
        if (ch > 0) Mix_Resume(ch - 1);
        break;
      case AudioEvent::Volume:
        if (ch > 0) Mix_Volume(ch - 1, static_cast<int>(e.volume * MIX_MAX_VOLUME));
        break;
    }
  }
  void setMasterVolume(float v) override { Mix_MasterVolume(static_cast<int>(v * MIX_MAX_VOLUME)); }

 private:
  // Converts a clip on first use and caches the result by clip address. Empty clips give null
  // without reaching the mixer.
  Mix_Chunk* chunk(const AudioClip* clip) {
    if (!clip || clip->samples.empty()) return nullptr;
    auto it = chunks_.find(clip);
    if (it != chunks_.end()) return it->second;
    auto wav = encodeWav(*clip);
    Mix_Chunk* c = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (!c) logWarning(std::string("audio: clip not loaded: ") + Mix_GetError());
    // A failed load is cached as null as well, so the warning is logged once and not at each play.
    chunks_[clip] = c;
    return c;
  }
  std::map<const AudioClip*, Mix_Chunk*> chunks_;
  std::map<const AudioSource*, int> channels_;  // channel + 1, 0 none
};

struct AudioState {
  // Starting with a recording backend means backend() has an object to return before any setup
  // call.
  std::unique_ptr<AudioBackend> backend = std::make_unique<RecordingAudioBackend>();
  float master = 1;
};
AudioState& audioState() {
  static AudioState s;
  return s;
}

}  // namespace

namespace audio {
AudioBackend& backend() { return *audioState().backend; }
RecordingAudioBackend* recording() {
  return dynamic_cast<RecordingAudioBackend*>(audioState().backend.get());
}
void useRecordingBackend() { audioState().backend = std::make_unique<RecordingAudioBackend>(); }
bool useMixerBackend() {
  auto m = std::make_unique<MixerBackend>();
  // The current backend is replaced only after the mixer has opened, so a failure leaves it
  // untouched. The stored master volume is then carried over to the new mixer.
  if (!m->open()) return false;
  m->setMasterVolume(audioState().master);
  audioState().backend = std::move(m);
  return true;
}
// Replacing a mixer backend destroys it, which frees its chunks and closes the device.
void shutdown() { useRecordingBackend(); }
float masterVolume() { return audioState().master; }
void setMasterVolume(float v) {
  audioState().master = clampf(v, 0, 1);
  backend().setMasterVolume(audioState().master);
}
}  // namespace audio

// ------------------------------------------------------------------ source

double AudioSource::now() const { return scene() ? scene()->time() : 0.0; }

AudioEvent AudioSource::event(AudioEvent::Kind k) const {
  AudioEvent e;
  e.kind = k;
  e.time = now();
  e.source = object() ? object()->path() : std::string();
  e.clip = clip ? clip->name : std::string();
  e.loop = loop;
  // Mute is applied here, leaving the volume field intact for when it is lifted.
  e.volume = mute ? 0 : volume;
  return e;
}

void AudioSource::play() {
  if (!isActiveAndEnabled()) {
    logWarning("an inactive audio source cannot play");
    return;
  }
  playing_ = true;
  paused_ = false;
  startedAt_ = now();
  audio::backend().handle(*this, event(AudioEvent::Play), clip.get());
}

// Leaves playing_, paused_ and the clock times alone, so isPlaying() and time() do not reflect
// one-shots.
void AudioSource::playOneShot(const AudioClipPtr& c, float volumeScale) {
  if (!c || !isActiveAndEnabled()) return;
  AudioEvent e = event(AudioEvent::PlayOnce);
  e.clip = c->name;
  e.loop = false;
  e.volume = (mute ? 0 : volume) * volumeScale;
  audio::backend().handle(*this, e, c.get());
}

void AudioSource::stop() {
  // A clip that ran out still has playing_ set, since nothing clears it at the end, so stop()
  // sends its event then too.
  if (!playing_) return;
  playing_ = false;
  paused_ = false;
  audio::backend().handle(*this, event(AudioEvent::Stop), clip.get());
}

void AudioSource::pause() {
  if (!isPlaying()) return;
  paused_ = true;
  pausedAt_ = now();
  audio::backend().handle(*this, event(AudioEvent::Pause), clip.get());
}

void AudioSource::unPause() {
  if (!playing_ || !paused_) return;
  paused_ = false;
  // Moves the start forward by the length of the pause: started at 10, paused at 12 and resumed at
  // 15 gives 13, so the position is still 2.
  startedAt_ += now() - pausedAt_;
  audio::backend().handle(*this, event(AudioEvent::Resume), clip.get());
}

bool AudioSource::isPlaying() const {
  if (!playing_ || paused_ || !clip) return false;
  if (loop) return true;
  // A one-shot clip ends by the game clock, whatever the device has played.
  return now() - startedAt_ < clip->length();
}

float AudioSource::time() const {
  if (!playing_ || !clip || clip->length() <= 0) return 0;
  double t = (paused_ ? pausedAt_ : now()) - startedAt_;
  // With a 2-second looping clip, 5 seconds after the start gives position 1. Without looping, the
  // position stays at the clip length.
  if (loop) t = std::fmod(t, static_cast<double>(clip->length()));
  return static_cast<float>(std::min<double>(t, clip->length()));
}

// Sends the new level to a sound already playing; assigning the volume field directly only takes
// effect with the next event that carries it.
void AudioSource::setVolume(float v) {
  volume = clampf(v, 0, 1);
  audio::backend().handle(*this, event(AudioEvent::Volume), clip.get());
}

void AudioSource::onEnable() {
  // createdPlay_ limits the automatic start to the first enable. Disabling stops the source, and
  // enabling it again does not restart it.
  if (playOnCreate && !createdPlay_) {
    createdPlay_ = true;
    play();
  }
}

void AudioSource::onDisable() { stop(); }

// The strings are the names templates use, so renaming one breaks templates that mention it.
void registerAudioComponents() {
  ComponentRegistry::instance()
      .add<AudioSource>("AudioSource")
      .field("clip", &AudioSource::clip)
      .field("loop", &AudioSource::loop)
      .field("volume", &AudioSource::volume)
      .field("playOnCreate", &AudioSource::playOnCreate)
      .field("mute", &AudioSource::mute)
      .op("Play", &AudioSource::play)
      .op("Stop", &AudioSource::stop);
}

}  // namespace engine

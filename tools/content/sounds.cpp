#include "tools/content/sounds.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/content/canvas.h"

namespace content {
namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

float noteHz(int midi) { return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f); }

// A mono mix buffer in -1..1.
struct Mix {
  std::vector<float> s;
  explicit Mix(float seconds) : s(static_cast<std::size_t>(seconds * kSoundRate), 0.0f) {}

  // A soft bell-like note: a sine with a quieter octave, quick attack, exponential decay,
  // ended by a short fade so that it is silent before `length` runs out. In a loop a
  // note that runs past the end goes on from the start, so the seam is seamless.
  bool loop = false;
  void note(float start, float length, float hz, float gain, float decay) {
    const auto i0 = static_cast<std::size_t>(start * kSoundRate);
    const auto n = static_cast<std::size_t>(length * kSoundRate);
    for (std::size_t i = 0; i < n && (loop || i0 + i < s.size()); ++i) {
      const float t = static_cast<float>(i) / kSoundRate;
      const float attack = std::min(1.0f, t / 0.01f);
      const float release = std::min(1.0f, (length - t) / 0.05f);
      const float env = attack * release * std::exp(-t * decay);
      s[(i0 + i) % s.size()] += gain * env *
                                (std::sin(kTwoPi * hz * t) + 0.3f * std::sin(kTwoPi * 2 * hz * t) +
                                 0.08f * std::sin(kTwoPi * 3 * hz * t));
    }
  }

  engine::AudioClip clip(const std::string& name, float peak) const {
    float top = 1e-6f;
    for (float v : s) top = std::max(top, std::fabs(v));
    engine::AudioClip c;
    c.name = name;
    c.sampleRate = kSoundRate;
    c.channels = 1;
    c.samples.reserve(s.size());
    for (float v : s)
      c.samples.push_back(static_cast<std::int16_t>(std::lround(v / top * peak * 32767)));
    return c;
  }
};

// Eight seconds at 120 beats a minute: four bars of I - vi - IV - V in C with a bass,
// broken chords and a small melody.
engine::AudioClip bgm() {
  constexpr float beat = 0.5f;
  Mix m(16 * beat);
  m.loop = true;
  const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
  const int melody[16] = {76, 74, 72, 74, 76, 76, 72, 71, 69, 72, 77, 76, 74, 71, 74, 72};
  for (int bar = 0; bar < 4; ++bar) {
    const float t0 = bar * 4 * beat;
    m.note(t0, 4 * beat - 0.02f, noteHz(chords[bar][0] - 24), 0.35f, 0.8f);
    for (int k = 0; k < 8; ++k) {  // broken chord in eighths
      const int pitch = chords[bar][k % 3] + (k >= 3 && k < 6 ? 12 : 0);
      m.note(t0 + k * beat / 2, beat, noteHz(pitch), 0.12f, 3.0f);
    }
    for (int k = 0; k < 4; ++k)
      m.note(t0 + k * beat, beat - 0.02f, noteHz(melody[bar * 4 + k]), 0.22f, 2.0f);
  }
  return m.clip("BGM", 0.6f);
}

// A short, soft click: a falling blip with a touch of noise.
engine::AudioClip click() {
  Mix m(0.06f);
  Rng rng(11);
  for (std::size_t i = 0; i < m.s.size(); ++i) {
    const float t = static_cast<float>(i) / kSoundRate;
    const float env = std::min(1.0f, t / 0.001f) * std::exp(-t * 90);
    const float hz = 1800 - 9000 * t;
    m.s[i] = env * (std::sin(kTwoPi * hz * t) * 0.8f + rng.range(-0.2f, 0.2f));
  }
  return m.clip("点击按钮", 0.5f);
}

// A swish (noise swept through a resonant filter) and a two-note chime on top.
engine::AudioClip swish() {
  Mix m(0.6f);
  Rng rng(23);
  float low = 0, band = 0;
  for (std::size_t i = 0; i < m.s.size(); ++i) {
    const float t = static_cast<float>(i) / kSoundRate;
    const float hz = 600 + 5000 * std::min(1.0f, t / 0.25f);
    const float f = 2 * std::sin(std::numbers::pi_v<float> * hz / kSoundRate);
    const float in = rng.range(-1, 1);
    low += f * band;
    band += f * (in - low - 0.5f * band);
    const float env = std::sin(std::numbers::pi_v<float> * std::min(1.0f, t / 0.3f));
    m.s[i] = band * env * 0.35f;
  }
  m.note(0.12f, 0.45f, noteHz(88), 0.3f, 6);
  m.note(0.2f, 0.38f, noteHz(95), 0.25f, 7);
  return m.clip("换装", 0.55f);
}

}  // namespace

std::vector<NamedClip> makeSounds() {
  std::vector<NamedClip> out;
  for (engine::AudioClip c : {bgm(), click(), swish()}) out.push_back({c.name, std::move(c)});
  return out;
}

}  // namespace content

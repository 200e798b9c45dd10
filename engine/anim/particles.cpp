/*
 * Simulates particles around the emitter's origin and draws them as scaled, tinted copies of one
 * white picture. play emits the burst and starts the clock; each simulate step then ages, moves
 * and removes live particles before adding new ones at the set rate. stop ends that supply but
 * lets live particles finish, while clear drops them at once.
 */
#include "engine/anim/particles.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/scene.h"
#include "engine/render/raster.h"
#include "engine/render/scene_renderer.h"

namespace engine {

namespace {

const Image& discImage() {
  static const Image disc = [] {
    constexpr int n = 32;
    Image img(n, n);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        // Coverage by 4 x 4 subsamples: deterministic anti-aliased edge.
        int inside = 0;
        for (int sy = 0; sy < 4; ++sy)
          for (int sx = 0; sx < 4; ++sx) {
            const float dx = x + (sx + 0.5f) / 4 - n / 2.0f, dy = y + (sy + 0.5f) / 4 - n / 2.0f;
            if (dx * dx + dy * dy <= (n / 2.0f) * (n / 2.0f)) ++inside;
          }
        // Maps 0 to 16 covered samples to 0 to 255 with rounding: 8 samples give 128.
        const auto v = static_cast<std::uint8_t>((inside * 255 + 8) / 16);
        std::uint8_t* p = img.pixel(x, y);
        p[0] = p[1] = p[2] = p[3] = v;
      }
    return img;
  }();
  return disc;
}

const Image& squareImage() {
  static const Image sq = [] {
    Image img(8, 8);
    std::fill(img.rgba.begin(), img.rgba.end(), 255);
    return img;
  }();
  return sq;
}

}  // namespace

float ParticleEmitter::random01() {
  // splitmix64: the same sequence on every platform and standard library.
  std::uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // The top 24 bits fit a float exactly, so the result stays below 1.
  return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

void ParticleEmitter::emit(int n) {
  const int cap = std::max(0, maxParticles);
  for (int i = 0; i < n && static_cast<int>(particles_.size()) < cap; ++i) {
    // Direction 90 with spread 40 gives angles from 70 to 110 degrees.
    const float angle = (direction + (random01() - 0.5f) * spread) * kDeg2Rad;
    const float v = speed * (0.5f + random01());  // 50 % to 150 % of the speed
    particles_.push_back({{0, 0}, {std::cos(angle) * v, std::sin(angle) * v}, 0});
  }
}

void ParticleEmitter::play() {
  // Starting from empty repeats the same sequence for the same seed; playing again over live
  // particles continues it, so the new burst does not retrace the old one.
  if (particles_.empty()) rng_ = static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed));
  playing_ = true;
  elapsed_ = 0;
  emitDebt_ = 0;
  emit(burst);
  if (!particles_.empty()) markChanged();
}

void ParticleEmitter::stop() { playing_ = false; }

void ParticleEmitter::clear() {
  if (particles_.empty()) return;
  particles_.clear();
  markChanged();
}

void ParticleEmitter::simulate(float dt) {
  if (!(dt > 0) || !std::isfinite(dt)) return;
  // Live particles move, age or go: every step that starts or ends with some changes
  // the picture.
  if (!particles_.empty()) markChanged();
  const float life = std::max(lifetime.get(), 0.0f);
  std::erase_if(particles_, [&](Particle& p) {
    p.age += dt;
    if (p.age >= life) return true;
    // Velocity changes before position, so gravity already counts in this step. Positive gravity
    // lowers y.
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
    return false;
  });
  if (!playing_) return;
  elapsed_ += dt;
  emitDebt_ += std::max(rate, 0.0f) * dt;
  // Fractions carry over: rate 10 and dt 0.25 make 2.5, so 2 are emitted now and 3 in the next
  // step. The cap keeps the conversion to int in range.
  const int n = static_cast<int>(std::min(emitDebt_, 1e6f));
  emitDebt_ -= static_cast<float>(n);
  emit(n);
  if (!particles_.empty()) markChanged();
  // Checked after emitting, so the step that reaches the duration still adds its particles.
  if (!loop && elapsed_ >= duration) playing_ = false;
}

void ParticleEmitter::onStart() {
  if (playOnStart) play();
}

void ParticleEmitter::onFrame() {
  if (Scene* s = scene()) simulate(s->deltaTime());
}

void ParticleEmitter::draw(RenderTarget& target) const {
  SceneObject* o = object();
  if (!o || particles_.empty() || target.clipEmpty()) return;
  const float group = groupAlpha();
  const Affine2D toPx = target.objectToPixels(*o);
  const Image& src = round ? discImage() : squareImage();
  // The pictures are built once and never freed: no owner to share.
  const std::shared_ptr<const Image> picture(std::shared_ptr<const Image>(), &src);
  const double n = src.width;
  const float life = lifetime > 0 ? lifetime : 1.0f;
  for (const Particle& p : particles_) {
    const float t = clamp01(p.age / life);
    // A negative endSize keeps the size constant. From 10 to 2, a particle at half its life
    // measures 6.
    const float sz = endSize >= 0 ? lerpf(size, endSize, t) : size.get();
    if (!(sz > 0)) continue;
    const float a = clamp01(color->a) * group * (fadeOut ? 1 - t : 1);
    if (a <= 0) continue;
    // Colour is multiplied by alpha, matching the pictures, which hold the same value in all four
    // channels.
    const Color tint{clamp01(color->r) * a, clamp01(color->g) * a, clamp01(color->b) * a, a};
    // Centres the picture on the particle and flips it, since picture rows run down while local y
    // runs up.
    const Affine2D toLocal{sz / n, 0, 0, -sz / n, p.position.x - sz / 2, p.position.y + sz / 2};
    target.drawImage(picture, {0, 0, src.width, src.height}, toPx * toLocal, tint);
  }
}

}  // namespace engine

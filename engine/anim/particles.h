#pragma once
// A particle emitter: simple square or round particles drawn on the canvas.
//
// Template fields ("ParticleEmitter"):
//   playOnStart  bool (default true): starts emitting when it starts
//   loop         bool (default true); when false it emits for `duration` seconds
//   duration     float seconds (default 1)
//   rate         particles per second (default 10)
//   burst        particles emitted at once when it starts playing (default 0)
//   lifetime     float seconds (default 1)
//   speed        canvas units per second (default 100)
//   direction    degrees, 0 = right, 90 = up (default 90)
//   spread       degrees around the direction, 360 = all round (default 360)
//   gravity      canvas units per second squared, downwards (default 0)
//   size         canvas units (default 10)
//   endSize      size at the end of life; negative: same as size (default -1)
//   color        start colour; fadeOut (bool, default true) fades alpha to 0
//   round        bool (default false): discs instead of squares
//   seed         int (default 1): the same seed gives the same particles
//   maxParticles int (default 500)
//
// Particles live in the emitter object's local space and advance in onFrame by the
// scene's frame time (or by simulate()). A step with live particles, a play that emits
// and a clear that removes some mark the scene changed, as do the fields that shape
// the particles drawn (lifetime, size, endSize, fadeOut, round: Tracked).
#include <cstdint>
#include <vector>

#include "engine/render/graphic.h"

namespace engine {

class ParticleEmitter : public Graphic {
 public:
  ParticleEmitter() { raycastTarget = false; }

  bool playOnStart = true;
  bool loop = true;
  float duration = 1.0f;
  float rate = 10.0f;
  int burst = 0;
  Tracked<float> lifetime{this, 1.0f};
  float speed = 100.0f;
  float direction = 90.0f;
  float spread = 360.0f;
  float gravity = 0.0f;
  Tracked<float> size{this, 10.0f};
  Tracked<float> endSize{this, -1.0f};
  Tracked<bool> fadeOut{this, true};
  Tracked<bool> round{this, false};
  int seed = 1;
  int maxParticles = 500;

  struct Particle {
    Vec2 position;
    Vec2 velocity;
    float age = 0;
  };

  // Starts emitting (again from the seed when nothing is alive).
  void play();
  // Stops emitting; live particles finish their lives.
  void stop();
  // Removes every particle.
  void clear();
  bool isPlaying() const { return playing_; }
  bool isAlive() const { return playing_ || !particles_.empty(); }
  const std::vector<Particle>& particles() const { return particles_; }
  // Advances by dt seconds.
  void simulate(float dt);

  void onStart() override;
  void onFrame() override;
  void draw(RenderTarget& target) const override;

 private:
  void emit(int n);
  float random01();
  std::vector<Particle> particles_;
  bool playing_ = false;
  float elapsed_ = 0;
  float emitDebt_ = 0;
  std::uint64_t rng_ = 1;
};

}  // namespace engine

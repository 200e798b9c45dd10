#pragma once
// Named animation clips played on an object: keyframed properties of the object or
// its descendants, and events at times that call an operation by name.
//
// Template fields ("AnimationPlayer"):
//   playOnStart  clip name played when the component starts ("" none)
//   clips        list of clips:
//     { "name": "Show", "length": 0.5, "loop": false,
//       "curves": [ { "path": "BG", "property": "alpha", "keys": [[0, 0], [0.5, 1]] } ],
//       "events": [ { "time": 0.5, "call": "OnShowDone", "arg": 1 } ] }
//   A curve's path is relative to the player's object ("" or absent: the object
//   itself). Properties: "position.x", "position.y" (anchored position of a UI
//   object, else local position), "scale" (x and y), "scale.x", "scale.y",
//   "rotation.z" (degrees), "alpha" (the object's CanvasGroup, else the colour
//   alpha of its graphics), "active" (stepped: active when the value >= 0.5).
//   Keys are [time, value], interpolated linearly, held before the first and after
//   the last. A length of 0 (or none) is the time of the last key or event.
//   Events fire once per pass when the clip time reaches them (an event at 0 on the
//   first frame after play), by sending the operation up the parent chain from the
//   player's object (SceneObject::sendMessageUpwards); "arg" is optional.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/value.h"

namespace engine {

enum class AnimatedProperty {
  PositionX,
  PositionY,
  Scale,
  ScaleX,
  ScaleY,
  RotationZ,
  Alpha,
  Active
};

struct AnimationKey {
  float time = 0;
  float value = 0;
};

struct AnimationCurve {
  std::string path;
  AnimatedProperty property = AnimatedProperty::PositionX;
  std::vector<AnimationKey> keys;  // sorted by time
  float valueAt(float t) const;
};

struct AnimationEventKey {
  float time = 0;
  std::string operation;
  Value argument;
};

struct AnimationClip {
  std::string name;
  float length = 0;
  bool loop = false;
  std::vector<AnimationCurve> curves;
  std::vector<AnimationEventKey> events;  // sorted by time
  // `length`, or the last key or event time when it is not positive.
  float duration() const;
  // Reads a clip from template JSON (format above).
  static bool fromJson(const Json& j, AnimationClip& out, std::string& err);
};

class AnimationPlayer : public Component {
 public:
  std::vector<AnimationClip> clips;
  std::string playOnStart;

  // Starts a clip from its beginning (properties take their values at time 0 at
  // once). False, with a warning, when there is no clip of that name.
  bool play(const std::string& name);
  void stop();
  // Whether a clip (any, when `name` is empty) is playing.
  bool isPlaying(const std::string& name = {}) const;
  const std::string& currentClip() const { return current_; }
  float time() const { return time_; }
  const AnimationClip* findClip(const std::string& name) const;
  // Advances the playing clip by dt seconds.
  void advance(float dt);
  // Applies a clip's property values at time t (no events).
  void sample(const AnimationClip& clip, float t);

  void onStart() override;
  void onFrame() override;

 private:
  bool fireEventsUpTo(float t, unsigned generation);
  std::string current_;
  bool playing_ = false;
  float time_ = 0;
  std::size_t nextEvent_ = 0;
  unsigned generation_ = 0;
};

}  // namespace engine

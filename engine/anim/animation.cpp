/*
 * Reads animation clips from JSON and plays them by writing curve values to scene objects and
 * sending timed events. onFrame feeds the frame time to advance, which moves the clock, samples
 * the curves and fires the events that are due. An event handler may call play or stop on the same
 * player, so both raise generation_, and the code that fires events compares it after each event
 * to leave a pass that is no longer current. Keys and events must be sorted by time, which
 * fromJson ensures.
 */
#include "engine/anim/animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/graphic.h"

namespace engine {

namespace {

const std::pair<const char*, AnimatedProperty> kProperties[] = {
    {"position.x", AnimatedProperty::PositionX}, {"position.y", AnimatedProperty::PositionY},
    {"scale", AnimatedProperty::Scale},          {"scale.x", AnimatedProperty::ScaleX},
    {"scale.y", AnimatedProperty::ScaleY},       {"rotation.z", AnimatedProperty::RotationZ},
    {"alpha", AnimatedProperty::Alpha},          {"active", AnimatedProperty::Active},
};

void applyProperty(SceneObject& o, AnimatedProperty p, float v) {
  switch (p) {
    case AnimatedProperty::PositionX:
    case AnimatedProperty::PositionY: {
      const bool isX = p == AnimatedProperty::PositionX;
      // The other coordinate is read back and kept, so separate x and y curves can drive one
      // object.
      if (o.hasRect()) {
        Vec2 a = o.anchoredPosition();
        (isX ? a.x : a.y) = v;
        o.setAnchoredPosition(a);
      } else {
        Vec3 l = o.localPosition();
        (isX ? l.x : l.y) = v;
        o.setLocalPosition(l);
      }
      break;
    }
    case AnimatedProperty::Scale:
    case AnimatedProperty::ScaleX:
    case AnimatedProperty::ScaleY: {
      Vec3 s = o.localScale();
      // Scale passes both tests and sets x and y; ScaleX and ScaleY each fail one. z keeps its
      // value.
      if (p != AnimatedProperty::ScaleY) s.x = v;
      if (p != AnimatedProperty::ScaleX) s.y = v;
      o.setLocalScale(s);
      break;
    }
    case AnimatedProperty::RotationZ: {
      Vec3 e = o.localEulerAngles();
      e.z = v;
      o.setLocalEulerAngles(e);
      break;
    }
    case AnimatedProperty::Alpha:
      if (auto* g = o.getComponent<CanvasGroup>()) {
        g->alpha = clamp01(v);
      } else {
        for (auto* gr : o.getComponents<Graphic>()) gr->setAlpha(clamp01(v));
      }
      break;
    case AnimatedProperty::Active:
      // Called only when the state differs, so that a held value does not set it again on every
      // frame.
      if (o.activeSelf() != (v >= 0.5f)) o.setActive(v >= 0.5f);
      break;
  }
}

// Integers are tested before numbers in general, since is_number accepts them too: 1 arrives as an
// int, 1.5 as a float.
bool readValue(const Json& j, Value& out) {
  if (j.is_boolean())
    out = j.get<bool>();
  else if (j.is_number_integer())
    out = j.get<int>();
  else if (j.is_number())
    out = j.get<float>();
  else if (j.is_string())
    out = j.get<std::string>();
  else if (j.is_null())
    out = Value{};
  else
    return false;
  return true;
}

}  // namespace

float AnimationCurve::valueAt(float t) const {
  if (keys.empty()) return 0;
  // Times outside the keys end here, so the loop always has at least two keys to work between.
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    const AnimationKey& a = keys[i - 1];
    const AnimationKey& b = keys[i];
    if (t > b.time) continue;
    if (property == AnimatedProperty::Active) return t < b.time ? a.value : b.value;
    const float span = b.time - a.time;
    // With keys [0, 0] and [0.5, 1], t = 0.125 is a quarter of the span and gives 0.25.
    return span > 0 ? lerpf(a.value, b.value, (t - a.time) / span) : b.value;
  }
  return keys.back().value;
}

float AnimationClip::duration() const {
  // A positive length wins even over later keys: with length 0.5, an event at 0.8 does not fire
  // during playback.
  if (length > 0) return length;
  float d = 0;
  for (auto& c : curves)
    if (!c.keys.empty()) d = std::max(d, c.keys.back().time);
  for (auto& e : events) d = std::max(d, e.time);
  return d;
}

bool AnimationClip::fromJson(const Json& j, AnimationClip& out, std::string& err) {
  if (!j.is_object()) {
    err = "an animation clip must be an object";
    return false;
  }
  // Filled as a local and moved to `out` at the end, so a failed read leaves `out` untouched.
  AnimationClip clip;
  if (!j.contains("name") || !j["name"].is_string()) {
    err = "an animation clip needs a \"name\"";
    return false;
  }
  clip.name = j["name"].get<std::string>();
  const std::string where = "clip '" + clip.name + "': ";
  if (j.contains("length")) {
    if (!j["length"].is_number()) return err = where + "\"length\" must be a number", false;
    clip.length = j["length"].get<float>();
  }
  if (j.contains("loop")) {
    if (!j["loop"].is_boolean()) return err = where + "\"loop\" must be a boolean", false;
    clip.loop = j["loop"].get<bool>();
  }
  if (j.contains("curves")) {
    if (!j["curves"].is_array()) return err = where + "\"curves\" must be a list", false;
    for (const Json& cj : j["curves"]) {
      AnimationCurve c;
      if (!cj.is_object() || !cj.contains("property") || !cj["property"].is_string())
        return err = where + "a curve needs a \"property\"", false;
      const std::string prop = cj["property"].get<std::string>();
      bool known = false;
      for (auto& [n, p] : kProperties)
        if (prop == n) c.property = p, known = true;
      if (!known) return err = where + "unknown animated property '" + prop + "'", false;
      if (cj.contains("path")) {
        if (!cj["path"].is_string())
          return err = where + "a curve's \"path\" must be a string", false;
        c.path = cj["path"].get<std::string>();
      }
      if (!cj.contains("keys") || !cj["keys"].is_array())
        return err = where + "a curve needs \"keys\" [[time, value], ...]", false;
      for (const Json& k : cj["keys"]) {
        if (!k.is_array() || k.size() != 2 || !k[0].is_number() ||
            !(k[1].is_number() || k[1].is_boolean()))
          return err = where + "a key must be [time, value]", false;
        // Booleans become 1 or 0, so an "active" curve can be written with true and false.
        c.keys.push_back({k[0].get<float>(), k[1].is_boolean() ? (k[1].get<bool>() ? 1.0f : 0.0f)
                                                               : k[1].get<float>()});
      }
      // The stable sort keeps keys of equal time in written order. Keys [0, 0], [1, 5], [1, 8],
      // [2, 8] rise to 5 at time 1 and continue from 8 just after it.
      std::stable_sort(c.keys.begin(), c.keys.end(),
                       [](auto& a, auto& b) { return a.time < b.time; });
      clip.curves.push_back(std::move(c));
    }
  }
  if (j.contains("events")) {
    if (!j["events"].is_array()) return err = where + "\"events\" must be a list", false;
    for (const Json& ej : j["events"]) {
      AnimationEventKey e;
      if (!ej.is_object() || !ej.contains("time") || !ej["time"].is_number() ||
          !ej.contains("call") || !ej["call"].is_string())
        return err = where + "an event needs \"time\" and \"call\"", false;
      e.time = ej["time"].get<float>();
      e.operation = ej["call"].get<std::string>();
      if (ej.contains("arg") && !readValue(ej["arg"], e.argument))
        return err = where + "an event's \"arg\" must be a plain value", false;
      clip.events.push_back(std::move(e));
    }
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](auto& a, auto& b) { return a.time < b.time; });
  }
  out = std::move(clip);
  return true;
}

const AnimationClip* AnimationPlayer::findClip(const std::string& name) const {
  for (auto& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

bool AnimationPlayer::play(const std::string& name) {
  const AnimationClip* clip = findClip(name);
  if (!clip) {
    logWarning("AnimationPlayer: no clip '" + name + "' on " +
               (object() ? object()->path() : std::string("?")));
    return false;
  }
  ++generation_;
  current_ = name;
  playing_ = true;
  time_ = 0;
  nextEvent_ = 0;
  // Only the properties are set here; an event at time 0 waits for the next advance.
  sample(*clip, 0);
  return true;
}

void AnimationPlayer::stop() {
  ++generation_;
  playing_ = false;
}

bool AnimationPlayer::isPlaying(const std::string& name) const {
  return playing_ && (name.empty() || name == current_);
}

void AnimationPlayer::sample(const AnimationClip& clip, float t) {
  SceneObject* self = object();
  if (!self) return;
  for (const AnimationCurve& c : clip.curves) {
    // The path is resolved at each sample, so a missing target is skipped now and picked up once
    // it exists. If two curves drive the same property, the later one in the list wins.
    SceneObject* target = c.path.empty() ? self : self->find(c.path);
    if (!target) continue;
    applyProperty(*target, c.property, c.valueAt(t));
  }
}

// Fires the current clip's events up to time t; false when an event changed what plays.
bool AnimationPlayer::fireEventsUpTo(float t, unsigned generation) {
  while (true) {
    // Looked up again for each event, because a handler may have changed the clip list or the
    // current clip.
    const AnimationClip* clip = findClip(current_);
    if (!clip || nextEvent_ >= clip->events.size() || clip->events[nextEvent_].time > t)
      return true;
    // The event is copied and the index moved on before sending. A handler that calls play resets
    // the index to 0, and nothing here may overwrite that afterwards.
    const AnimationEventKey e = clip->events[nextEvent_++];
    if (SceneObject* o = object(); o && !o->sendMessageUpwards(e.operation, e.argument))
      logWarning("AnimationPlayer: nothing handles the event '" + e.operation + "' of clip '" +
                 current_ + "' on " + o->path());
    if (generation != generation_) return false;
  }
}

void AnimationPlayer::advance(float dt) {
  // Written as !(dt >= 0) so that NaN is refused as well. A dt of 0 passes and still fires events
  // that are due.
  if (!playing_ || !(dt >= 0) || !std::isfinite(dt)) return;
  const AnimationClip* clip = findClip(current_);
  if (!clip) {
    playing_ = false;
    return;
  }
  const unsigned gen = generation_;
  const float len = clip->duration();
  time_ += dt;
  // A looping clip of zero duration takes the one-shot path below and ends at its first advance.
  if (clip->loop && len > 0) {
    // Each pass crossed fires its remaining events. With length 0.5 and time 1.7, three passes are
    // completed and about 0.2 is left. After 1000 passes the fmod below drops the rest without
    // their events.
    for (int guard = 0; time_ >= len && guard < 1000; ++guard) {
      if (!fireEventsUpTo(len, gen)) return;
      time_ -= len;
      nextEvent_ = 0;
    }
    if (time_ >= len) time_ = std::fmod(time_, len);
    // Handlers may have changed the clip list during the passes, so the old pointer cannot be
    // reused.
    clip = findClip(current_);
    if (!clip) return;
    // Sampled before the events fire, so handlers see the pose of this time and their own changes
    // are not overwritten in this step.
    sample(*clip, time_);
    fireEventsUpTo(time_, gen);
    return;
  }
  if (time_ >= len) {
    // Clamped so that the last pose is exact even when the frame overshoots the end.
    time_ = len;
    sample(*clip, len);
    // playing_ is cleared only after the last events. If one of them started another clip,
    // returning here keeps that clip running.
    if (!fireEventsUpTo(len, gen)) return;
    playing_ = false;
    return;
  }
  sample(*clip, time_);
  fireEventsUpTo(time_, gen);
}

void AnimationPlayer::onStart() {
  if (!playOnStart.empty()) play(playOnStart);
}

void AnimationPlayer::onFrame() {
  if (Scene* s = scene()) advance(s->deltaTime());
}

}  // namespace engine

#pragma once
// 2D rigid-body physics on Box2D.
//
// Components: a rigid body (dynamic, kinematic or static) and box and capsule
// colliders, solid or trigger. A collider belongs to the rigid body on its own object;
// a collider on an object without one sits on a static body of its own. Every scene
// has one world, made on the first body, stepped once per fixed step (0.02 s) after
// the components' fixed-step hooks, with the scene's gravity (Scene::gravity2D).
//
// Space. Each body lives in the local space of its object's root (for UI, the root
// canvas: reference-canvas units with (0, 0) at the canvas centre), at 100 of those
// units a metre. Before a step, a body whose object was moved (or rotated about z) is
// put where the object is; after it, dynamic and kinematic bodies write their position
// and z rotation back to their objects. Sizes follow the object's scale relative to
// the root.
//
// Contacts. Box2D's callbacks only count: touching fixtures are counted per pair of
// bodies (and per kind, solid or trigger), and a pair is reported once, when its first
// fixture pair begins to touch (so a capsule, one body of three fixtures, reports one
// contact). After the step, on the main thread, every reported pair reaches the
// ContactHandler2D components of both objects: onTriggerEntered2D when either collider
// is a trigger, onContactBegan2D otherwise. As in Box2D, two bodies of which neither
// is dynamic never touch.
//
// Lifecycle. A collider or rigid body that is disabled, or whose object is inactive,
// takes its part out of the world; destroying removes it. An object marked for
// destruction has its body disabled at the next step, before anything else happens,
// and events still buffered for it are dropped.
//
// Template fields:
//   "Rigidbody2D":       bodyType ("Dynamic", "Kinematic", "Static"), gravityScale,
//                        fixedRotation, linearDamping, angularDamping, velocity [x, y]
//                        (canvas units a second, the starting velocity)
//   "BoxCollider2D":     size [w, h], offset [x, y], isTrigger, density, friction,
//                        bounciness
//   "CapsuleCollider2D": the same, and direction ("Vertical", "Horizontal"): a box
//                        with a half circle at both ends along that axis
#include <map>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

class b2World;
class b2Body;

namespace engine {

class Scene;
class PhysicsWorld2D;

inline constexpr float kPhysicsUnitsPerMetre = 100.0f;

enum class BodyType2D { Dynamic, Kinematic, Static };

class Rigidbody2D : public Component {
 public:
  BodyType2D bodyType = BodyType2D::Dynamic;
  float gravityScale = 1.0f;
  bool fixedRotation = false;
  float linearDamping = 0.0f;
  float angularDamping = 0.05f;
  Vec2 velocity{0, 0};  // the starting velocity, canvas units a second

  // The body's velocity now (canvas units a second), and setting it.
  Vec2 currentVelocity() const;
  void setVelocity(Vec2 v);

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
};

class Collider2D : public Component {
 public:
  bool isTrigger = false;
  Vec2 offset{0, 0};
  float density = 1.0f;
  float friction = 0.4f;
  float bounciness = 0.0f;

  // The rigid body this collider moves with (on its object), or null.
  Rigidbody2D* attachedRigidbody() const;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
};

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size{100, 100};
};

enum class CapsuleDirection2D { Vertical, Horizontal };

class CapsuleCollider2D : public Collider2D {
 public:
  Vec2 size{50, 100};
  CapsuleDirection2D direction = CapsuleDirection2D::Vertical;
};

// What a contact event tells each of the two objects.
struct Contact2D {
  Collider2D* collider = nullptr;       // this object's collider of the first touching pair
  Collider2D* otherCollider = nullptr;  // the other object's
  SceneObject* other = nullptr;         // the other object
  Rigidbody2D* otherRigidbody = nullptr;
};

// Implemented by components that want to hear of their object's contacts.
class ContactHandler2D {
 public:
  virtual ~ContactHandler2D() = default;
  virtual void onContactBegan2D(const Contact2D& /*contact*/) {}
  virtual void onTriggerEntered2D(const Contact2D& /*contact*/) {}
};

class PhysicsWorld2D {
 public:
  ~PhysicsWorld2D();
  PhysicsWorld2D(const PhysicsWorld2D&) = delete;
  PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

  // The scene's world, made (and hooked into its fixed step) on first use.
  static PhysicsWorld2D& of(Scene& scene);
  static PhysicsWorld2D* find(const Scene* scene);

  // One step of `dt` seconds: bodies follow moved objects, Box2D steps, objects follow
  // their bodies, buffered contacts are delivered. The fixed-step hook calls this.
  void step(float dt);

  // Tells the world that a part of an object's body changed (called by the components).
  void bodyChanged(SceneObject* object);
  void colliderGone(Collider2D* collider);
  void rigidbodyGone(Rigidbody2D* body);

  // How many bodies the world has, and how many of them take part (for tests).
  int bodyCount() const { return static_cast<int>(bodies_.size()); }
  int enabledBodyCount() const;
  b2Body* bodyOf(const SceneObject* object) const;

 private:
  struct Body;
  struct Listener;
  struct Event {
    Collider2D* a;
    Collider2D* b;
    bool trigger;
  };
  explicit PhysicsWorld2D(Scene& scene);
  Body* bodyRecord(SceneObject* object, bool create);
  void removeBody(SceneObject* object);
  void sync(Body& body);
  void rebuild(Body& body);
  void writeBack(Body& body);
  void deliver();
  void dropEventsOf(const Collider2D* collider);
  void forgetPairsOf(const Body* body);

  Scene* scene_;
  std::unique_ptr<b2World> world_;
  std::unique_ptr<Listener> listener_;
  std::vector<std::unique_ptr<Body>> bodies_;
  // Touching fixture pairs per (body, body, trigger), and the events of this step.
  std::map<std::tuple<const Body*, const Body*, bool>, int> touching_;
  std::vector<Event> events_;
  bool stepping_ = false;
};

}  // namespace engine

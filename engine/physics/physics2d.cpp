/*
 * Keeps a Box2D world in step with scene objects that have 2D colliders or rigid bodies.
 * Components announce changes through `bodyChanged`, which makes or marks a `Body` record, and the
 * next fixed step acts on it. There `step` pushes poses and settings into Box2D with `sync`,
 * advances the world, copies the results back with `writeBack`, and only then lets `deliver` call
 * the contact handlers. Positions, sizes and velocities are divided by kPhysicsUnitsPerMetre on
 * the way in and multiplied on the way out.
 */
#include "engine/physics/physics2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/per_scene.h"
#include "engine/core/scene.h"

namespace engine {
namespace {

// Differences up to this size count as no change in `sync`, so rounding in the matrices neither
// moves a body nor rebuilds its fixtures.
constexpr float kPoseEpsilon = 1e-3f;  // canvas units and radians
constexpr float kMinExtent = 1e-3f;    // metres: smaller shapes are skipped
constexpr float kDegPerRad = 57.29577951308232f;

// The space bodies live in: the local space of the object's root, or the world for a
// root object.
const SceneObject* spaceOf(const SceneObject& o) {
  const SceneObject* r = o.parent();
  if (!r) return nullptr;
  while (r->parent()) r = r->parent();
  return r;
}

// Multiplying by the inverse of the root's matrix cancels the root's own transform, so moving,
// turning or scaling a root does not disturb the bodies below it.
Mat4 toSpace(const SceneObject& o) {
  const SceneObject* s = spaceOf(o);
  return s ? s->worldMatrix().inverseAffine() * o.worldMatrix() : o.worldMatrix();
}

struct Pose {
  Vec2 pos;
  float z = 0;
  float angle = 0;  // radians
  Vec2 scale{1, 1};
};

// Reads the matrix columns: the direction of the first is the angle, and the lengths of the first
// two are the scales. A 90 degree turn with scale 2 has the first column (0, 2), giving pi/2 and
// 2. Lengths carry no sign, so a mirrored axis still gives a positive scale.
Pose poseOf(const SceneObject& o) {
  const Mat4 m = toSpace(o);
  Pose p;
  p.pos = {m.m[0][3], m.m[1][3]};
  p.z = m.m[2][3];
  p.angle = std::atan2(m.m[1][0], m.m[0][0]);
  p.scale = {std::hypot(m.m[0][0], m.m[1][0]), std::hypot(m.m[0][1], m.m[1][1])};
  return p;
}

// The shortest turn from b to a, so that angles on both sides of the wrap compare as close. For
// 3.1 and -3.1, fmod leaves 6.2, and taking off 2 pi gives about -0.083.
float angleDiff(float a, float b) {
  float d = std::fmod(a - b, 2 * 3.14159265358979f);
  if (d > 3.14159265358979f) d -= 2 * 3.14159265358979f;
  if (d < -3.14159265358979f) d += 2 * 3.14159265358979f;
  return d;
}

b2BodyType toBox2D(BodyType2D t) {
  switch (t) {
    case BodyType2D::Dynamic:
      return b2_dynamicBody;
    case BodyType2D::Kinematic:
      return b2_kinematicBody;
    case BodyType2D::Static:
      break;
  }
  return b2_staticBody;
}

bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

// ---------------------------------------------------------------- records

struct PhysicsWorld2D::Body {
  SceneObject* object = nullptr;
  b2Body* body = nullptr;
  Rigidbody2D* rb = nullptr;
  std::vector<Collider2D*> colliders;
  bool dirty = true;
  bool placed = false;
  Pose last;        // the pose the body and the object last agreed on
  Vec2 builtScale;  // the scale the fixtures were made for

  // A disabled rigid body counts as none, and `sync` then treats the colliders as static.
  Rigidbody2D* activeRb() const { return rb && rb->isActiveAndEnabled() ? rb : nullptr; }
  bool anyActive() const {
    if (activeRb()) return true;
    return std::any_of(colliders.begin(), colliders.end(),
                       [](Collider2D* c) { return c->isActiveAndEnabled(); });
  }
};

// Counts touching fixtures for each pair of bodies, because a capsule can have three fixtures and
// two objects may meet through several at once. Only the rise from 0 to 1 queues an event.
struct PhysicsWorld2D::Listener : b2ContactListener {
  PhysicsWorld2D* world = nullptr;

  static Body* bodyOf(b2Fixture* f) {
    return reinterpret_cast<Body*>(f->GetBody()->GetUserData().pointer);
  }
  static Collider2D* colliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
  }
  static std::tuple<const Body*, const Body*, bool> key(b2Contact* c) {
    const Body* a = bodyOf(c->GetFixtureA());
    const Body* b = bodyOf(c->GetFixtureB());
    // Ordering by address gives both orders of a pair the same counter. The sensor flag is part of
    // the key, so trigger and solid touches of the same two bodies are counted apart.
    if (b < a) std::swap(a, b);
    return {a, b, c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()};
  }

  void BeginContact(b2Contact* c) override {
    auto k = key(c);
    if (world->touching_[k]++ == 0) {
      Collider2D* a = colliderOf(c->GetFixtureA());
      Collider2D* b = colliderOf(c->GetFixtureB());
      // Only queued here: Box2D locks the world during its callbacks, so handlers that make or
      // destroy bodies have to wait for `deliver`.
      if (a && b) world->events_.push_back({a, b, std::get<2>(k)});
    }
  }
  // Box2D also calls this when a touching fixture or body is destroyed. Erasing the key at 0 lets
  // the next touch count as a first one.
  void EndContact(b2Contact* c) override {
    auto it = world->touching_.find(key(c));
    if (it != world->touching_.end() && --it->second <= 0) world->touching_.erase(it);
  }
};

// ---------------------------------------------------------------- the world

PhysicsWorld2D::PhysicsWorld2D(Scene& scene)
    : scene_(&scene),
      world_(std::make_unique<b2World>(b2Vec2(scene.gravity2D().x, scene.gravity2D().y))),
      listener_(std::make_unique<Listener>()) {
  listener_->world = this;
  world_->SetContactListener(listener_.get());
}

PhysicsWorld2D::~PhysicsWorld2D() {
  PerScene<PhysicsWorld2D>::remove(scene_, this);
  world_->SetContactListener(nullptr);
}

// The frame hook owns the world, which therefore lives as long as the hook; `PerScene` is given
// only a raw pointer, which the destructor takes out again. `raw` is read before the move empties
// `owned`.
PhysicsWorld2D& PhysicsWorld2D::of(Scene& scene) {
  if (auto* w = find(&scene)) return *w;
  std::shared_ptr<PhysicsWorld2D> owned(new PhysicsWorld2D(scene));
  PerScene<PhysicsWorld2D>::add(&scene, owned.get());
  PhysicsWorld2D* raw = owned.get();
  scene.addFrameHook(FramePhase::FixedStep,
                     [owned = std::move(owned)](float dt) { owned->step(dt); });
  return *raw;
}

PhysicsWorld2D* PhysicsWorld2D::find(const Scene* scene) {
  return PerScene<PhysicsWorld2D>::find(scene);
}

PhysicsWorld2D::Body* PhysicsWorld2D::bodyRecord(SceneObject* object, bool create) {
  for (auto& b : bodies_)
    if (b->object == object) return b.get();
  if (!create) return nullptr;
  auto b = std::make_unique<Body>();
  b->object = object;
  bodies_.push_back(std::move(b));
  return bodies_.back().get();
}

// Null both for an object without a record and for a record whose body is not made yet; callers
// fall back on the component's own values.
b2Body* PhysicsWorld2D::bodyOf(const SceneObject* object) const {
  for (auto& b : bodies_)
    if (b->object == object) return b->body;
  return nullptr;
}

int PhysicsWorld2D::enabledBodyCount() const {
  return static_cast<int>(std::count_if(bodies_.begin(), bodies_.end(),
                                        [](auto& b) { return b->body && b->body->IsEnabled(); }));
}

// Adds what the object has now and removes nothing; removal belongs to `colliderGone` and
// `rigidbodyGone`. The search keeps a collider from being listed twice, which would give it two
// sets of fixtures.
void PhysicsWorld2D::bodyChanged(SceneObject* object) {
  if (!object) return;
  Body* b = bodyRecord(object, true);
  b->dirty = true;
  for (Collider2D* c : object->getComponents<Collider2D>())
    if (std::find(b->colliders.begin(), b->colliders.end(), c) == b->colliders.end())
      b->colliders.push_back(c);
  if (auto* rb = object->getComponent<Rigidbody2D>()) b->rb = rb;
}

void PhysicsWorld2D::colliderGone(Collider2D* collider) {
  // Comes before the early returns, so no queued event keeps a pointer to the collider.
  dropEventsOf(collider);
  Body* b = bodyRecord(collider->object(), false);
  if (!b) return;
  std::erase(b->colliders, collider);
  if (b->colliders.empty() && !b->rb) {
    removeBody(b->object);
    return;
  }
  // Its fixtures go now, so no callback ever sees the collider again.
  if (b->body) rebuild(*b);
  b->dirty = true;
}

void PhysicsWorld2D::rigidbodyGone(Rigidbody2D* body) {
  Body* b = bodyRecord(body->object(), false);
  // The record may name another rigid body by now, which must stay.
  if (!b || b->rb != body) return;
  b->rb = nullptr;
  b->dirty = true;
  if (b->colliders.empty()) removeBody(b->object);
}

void PhysicsWorld2D::removeBody(SceneObject* object) {
  auto it = std::find_if(bodies_.begin(), bodies_.end(),
                         [object](auto& b) { return b->object == object; });
  if (it == bodies_.end()) return;
  Body* b = it->get();
  for (Collider2D* c : b->colliders) dropEventsOf(c);
  // DestroyBody ends the contacts through the listener, which reads the record, so the record must
  // still exist. The pairs are then cleared because a later record at the same address would
  // inherit a count, and its first touch would raise no event.
  if (b->body) world_->DestroyBody(b->body);
  forgetPairsOf(b);
  bodies_.erase(it);
}

// Clears entries instead of erasing them, because a handler may destroy a collider while `deliver`
// walks the list by index; entries with null sides are skipped there.
void PhysicsWorld2D::dropEventsOf(const Collider2D* collider) {
  for (Event& e : events_)
    if (e.a == collider || e.b == collider) e.a = e.b = nullptr;
}

void PhysicsWorld2D::forgetPairsOf(const Body* body) {
  for (auto it = touching_.begin(); it != touching_.end();) {
    if (std::get<0>(it->first) == body || std::get<1>(it->first) == body)
      it = touching_.erase(it);
    else
      ++it;
  }
}

// Makes the fixtures anew from the active colliders, with the object's scale worked into their
// sizes. `b.body` must exist.
void PhysicsWorld2D::rebuild(Body& b) {
  for (b2Fixture* f = b.body->GetFixtureList(); f;) {
    // Read first, because DestroyFixture frees `f`.
    b2Fixture* next = f->GetNext();
    b.body->DestroyFixture(f);
    f = next;
  }
  const Pose pose = poseOf(*b.object);
  b.builtScale = pose.scale;
  auto make = [&](Collider2D* c, const b2Shape& shape) {
    b2FixtureDef def;
    def.shape = &shape;
    def.density = std::max(0.0f, c->density);
    def.friction = std::max(0.0f, c->friction);
    def.restitution = std::max(0.0f, c->bounciness);
    def.isSensor = c->isTrigger;
    def.userData.pointer = reinterpret_cast<uintptr_t>(c);
    // Box2D clones the shape, so the local shapes passed in may go out of scope.
    b.body->CreateFixture(&def);
  };
  for (Collider2D* c : b.colliders) {
    if (!c->isActiveAndEnabled()) continue;
    const float sx = pose.scale.x / kPhysicsUnitsPerMetre,
                sy = pose.scale.y / kPhysicsUnitsPerMetre;
    const b2Vec2 centre(c->offset.x * sx, c->offset.y * sy);
    if (auto* box = dynamic_cast<BoxCollider2D*>(c)) {
      const float hw = std::fabs(box->size.x * sx) / 2, hh = std::fabs(box->size.y * sy) / 2;
      // Written as !(x > limit), so that NaN, which fails every such comparison, is refused along
      // with small sizes.
      if (!(hw > kMinExtent) || !(hh > kMinExtent) || !std::isfinite(hw + hh) ||
          !finite(c->offset)) {
        logWarning("BoxCollider2D on " + b.object->path() + ": size too small; no shape made");
        continue;
      }
      b2PolygonShape shape;
      shape.SetAsBox(hw, hh, centre, 0);
      make(c, shape);
    } else if (auto* cap = dynamic_cast<CapsuleCollider2D*>(c)) {
      const bool vertical = cap->direction == CapsuleDirection2D::Vertical;
      // Across and along the capsule's axis, in metres.
      const float across = std::fabs(vertical ? cap->size.x * sx : cap->size.y * sy);
      const float along = std::fabs(vertical ? cap->size.y * sy : cap->size.x * sx);
      const float r = across / 2;
      if (!(r > kMinExtent) || !std::isfinite(along + r) || !finite(c->offset)) {
        logWarning("CapsuleCollider2D on " + b.object->path() + ": size too small; no shape made");
        continue;
      }
      // A vertical capsule 1 m wide and 3 m tall has r = 0.5 and half = 1: a box of 1 by 2 m, with
      // circles of radius 0.5 centred 1 m above and below its middle. One that is wider than it is
      // long gets 0 and becomes a single disc.
      const float half = std::max(0.0f, along - across) / 2;  // centre to each end circle
      const b2Vec2 axis = vertical ? b2Vec2(0, 1) : b2Vec2(1, 0);
      if (half > kMinExtent) {
        b2PolygonShape box;
        box.SetAsBox(vertical ? r : half, vertical ? half : r, centre, 0);
        make(c, box);
      }
      for (float side : {1.0f, -1.0f}) {
        b2CircleShape circle;
        circle.m_radius = r;
        circle.m_p = centre + (side * half) * axis;
        make(c, circle);
        if (!(half > kMinExtent)) break;  // one circle when the capsule is a disc
      }
    }
  }
  b.dirty = false;
}

// Brings one body in line with its object before the step. A body that should not take part is
// disabled rather than destroyed, so it keeps its velocity and can return.
void PhysicsWorld2D::sync(Body& b) {
  SceneObject* o = b.object;
  if (scene_->destroyPending(o) || !b.anyActive()) {
    if (b.body && b.body->IsEnabled()) b.body->SetEnabled(false);
    return;
  }
  Rigidbody2D* rb = b.activeRb();
  const Pose pose = poseOf(*o);
  if (!finite(pose.pos) || !std::isfinite(pose.angle)) {
    logWarning("physics: " + o->path() + " is not at a finite position; its body waits");
    if (b.body && b.body->IsEnabled()) b.body->SetEnabled(false);
    return;
  }
  if (!b.body) {
    b2BodyDef def;
    def.type = rb ? toBox2D(rb->bodyType) : b2_staticBody;
    def.position.Set(pose.pos.x / kPhysicsUnitsPerMetre, pose.pos.y / kPhysicsUnitsPerMetre);
    def.angle = pose.angle;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&b);
    // The only place where `sync` reads the velocity; once the body exists, changes reach it
    // through `setVelocity`.
    if (rb)
      def.linearVelocity.Set(rb->velocity.x / kPhysicsUnitsPerMetre,
                             rb->velocity.y / kPhysicsUnitsPerMetre);
    b.body = world_->CreateBody(&def);
    b.dirty = true;
    // The definition already holds this pose, so the comparison further down does not place the
    // body again.
    b.last = pose;
    b.placed = true;
  }
  const b2BodyType type = rb ? toBox2D(rb->bodyType) : b2_staticBody;
  if (b.body->GetType() != type) b.body->SetType(type);
  if (rb) {
    b.body->SetGravityScale(rb->gravityScale);
    b.body->SetFixedRotation(rb->fixedRotation);
    b.body->SetLinearDamping(std::max(0.0f, rb->linearDamping));
    b.body->SetAngularDamping(std::max(0.0f, rb->angularDamping));
  }
  // Fixtures have the scale built in, so a change of scale needs new ones: from 1 to 1.01
  // rebuilds, from 1 to 1.0005 does not.
  if (b.dirty || std::fabs(pose.scale.x - b.builtScale.x) > kPoseEpsilon ||
      std::fabs(pose.scale.y - b.builtScale.y) > kPoseEpsilon)
    rebuild(b);
  // `last` was stored by the latest `writeBack`, so a difference means that something else has
  // moved the object since, and the body jumps after it. Otherwise Box2D's own pose stands,
  // untouched by rounding.
  if (!b.placed || Vec2::distance(pose.pos, b.last.pos) > kPoseEpsilon ||
      std::fabs(angleDiff(pose.angle, b.last.angle)) > kPoseEpsilon) {
    b.body->SetTransform(
        b2Vec2(pose.pos.x / kPhysicsUnitsPerMetre, pose.pos.y / kPhysicsUnitsPerMetre), pose.angle);
    // A sleeping body would otherwise stay frozen at its new place, even in mid-air.
    b.body->SetAwake(true);
    b.last = pose;
    b.placed = true;
  }
  if (!b.body->IsEnabled()) b.body->SetEnabled(true);
}

// Static bodies are left out because the simulation does not move them; their objects alone decide
// where they are.
void PhysicsWorld2D::writeBack(Body& b) {
  if (!b.body || !b.body->IsEnabled() || b.body->GetType() == b2_staticBody) return;
  SceneObject* o = b.object;
  const b2Vec2 p = b.body->GetPosition();
  const float angle = b.body->GetAngle();
  const Vec2 pos{p.x * kPhysicsUnitsPerMetre, p.y * kPhysicsUnitsPerMetre};
  if (!finite(pos) || !std::isfinite(angle)) return;
  Pose now = poseOf(*o);
  if (Vec2::distance(pos, now.pos) > 1e-5f) {
    const SceneObject* space = spaceOf(*o);
    // The body knows only x and y, so the object's present z is kept. The point is in the root's
    // local space and is taken to world space below.
    const Vec3 local{pos.x, pos.y, now.z};
    o->setWorldPosition(space ? space->worldMatrix().transformPoint(local) : local);
  }
  if (std::fabs(angleDiff(angle, now.angle)) > 1e-6f) {
    const SceneObject* parent = o->parent();
    // The local angle is the body's angle less the parent's in the same space: a body at 90
    // degrees under a parent turned by 30 gets 60. A parent that is the space itself contributes
    // 0.
    const float parentAngle = parent && parent != spaceOf(*o) ? poseOf(*parent).angle : 0.0f;
    Vec3 e = o->localEulerAngles();
    e.z = (angle - parentAngle) * kDegPerRad;
    o->setLocalEulerAngles(e);
  }
  // Read back from the object instead of copied from Box2D, so `last` includes the rounding of the
  // transforms and the next `sync` sees no move.
  b.last = poseOf(*o);
  b.placed = true;
}

void PhysicsWorld2D::step(float dt) {
  // `stepping_` turns away a step called from a handler, while `events_` is still being walked.
  // The test on dt also refuses NaN.
  if (stepping_ || !(dt > 0)) return;
  stepping_ = true;
  const Vec2 g = scene_->gravity2D();
  world_->SetGravity(b2Vec2(g.x, g.y));
  for (std::size_t i = 0; i < bodies_.size(); ++i) sync(*bodies_[i]);
  // 8 velocity and 3 position iterations of the solver.
  world_->Step(dt, 8, 3);
  for (std::size_t i = 0; i < bodies_.size(); ++i) writeBack(*bodies_[i]);
  deliver();
  stepping_ = false;
}

void PhysicsWorld2D::deliver() {
  // Handlers may destroy objects or components: every call checks again that neither
  // side is gone or marked for destruction.
  for (std::size_t i = 0; i < events_.size(); ++i) {
    // Both objects are told, each from its own view: on side 0 `a` is `self`, on side 1 it is
    // `other`.
    for (int side = 0; side < 2; ++side) {
      const Event e = events_[i];
      if (!e.a || !e.b) break;
      SceneObject* oa = e.a->object();
      SceneObject* ob = e.b->object();
      if (!oa || !ob || scene_->destroyPending(oa) || scene_->destroyPending(ob)) break;
      Collider2D* self = side == 0 ? e.a : e.b;
      Collider2D* other = side == 0 ? e.b : e.a;
      Contact2D contact{self, other, other->object(), other->attachedRigidbody()};
      for (ContactHandler2D* h : self->object()->getComponents<ContactHandler2D>()) {
        auto* c = dynamic_cast<Component*>(h);
        if (!c || !c->isActiveAndEnabled()) continue;
        // `e` is a copy made before the handlers ran, so the live entry is tested: `dropEventsOf`
        // nulls it when a handler destroys one of the colliders.
        if (!events_[i].a || scene_->destroyPending(oa) || scene_->destroyPending(ob)) break;
        if (e.trigger)
          guardedCall("trigger entered", [&] { h->onTriggerEntered2D(contact); });
        else
          guardedCall("contact began", [&] { h->onContactBegan2D(contact); });
      }
    }
  }
  events_.clear();
}

// ---------------------------------------------------------------- components

Vec2 Rigidbody2D::currentVelocity() const {
  // Without a world or a body, the answer is the stored `velocity`, which is also what a new body
  // starts with.
  if (auto* w = PhysicsWorld2D::find(scene()))
    if (b2Body* b = w->bodyOf(object())) {
      const b2Vec2 v = b->GetLinearVelocity();
      return {v.x * kPhysicsUnitsPerMetre, v.y * kPhysicsUnitsPerMetre};
    }
  return velocity;
}

// Stored as well as applied, so that a body made later by `sync` starts with it.
void Rigidbody2D::setVelocity(Vec2 v) {
  velocity = v;
  if (auto* w = PhysicsWorld2D::find(scene()))
    if (b2Body* b = w->bodyOf(object()))
      b->SetLinearVelocity(b2Vec2(v.x / kPhysicsUnitsPerMetre, v.y / kPhysicsUnitsPerMetre));
}

// Enabling uses `of`, which makes the world on first need; disabling and destroying use `find`, so
// taking a scene down does not create one.
void Rigidbody2D::onEnable() {
  if (Scene* s = scene()) PhysicsWorld2D::of(*s).bodyChanged(object());
}
void Rigidbody2D::onDisable() {
  if (auto* w = PhysicsWorld2D::find(scene())) w->bodyChanged(object());
}
void Rigidbody2D::onDestroy() {
  if (auto* w = PhysicsWorld2D::find(scene())) w->rigidbodyGone(this);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  return object() ? object()->getComponent<Rigidbody2D>() : nullptr;
}

void Collider2D::onEnable() {
  if (Scene* s = scene()) PhysicsWorld2D::of(*s).bodyChanged(object());
}
void Collider2D::onDisable() {
  if (auto* w = PhysicsWorld2D::find(scene())) w->bodyChanged(object());
}
void Collider2D::onDestroy() {
  if (auto* w = PhysicsWorld2D::find(scene())) w->colliderGone(this);
}

}  // namespace engine

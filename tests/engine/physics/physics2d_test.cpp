#include "engine/physics/physics2d.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {
namespace {

// Box2D keeps shapes resting on polygons about a skin (1 unit here) apart.
constexpr float kRest = 2.0f;

// Records the contacts its object hears of as "<kind>:<other object>".
class ContactLog : public Component, public ContactHandler2D {
 public:
  std::vector<std::string> seen;
  std::function<void(const Contact2D&)> also;
  bool lockedDuringCall = false;
  void onContactBegan2D(const Contact2D& c) override { record("contact", c); }
  void onTriggerEntered2D(const Contact2D& c) override { record("trigger", c); }

 private:
  void record(const char* kind, const Contact2D& c) {
    seen.push_back(std::string(kind) + ":" + c.other->name());
    if (auto* w = PhysicsWorld2D::find(scene()))
      if (b2Body* b = w->bodyOf(object())) lockedDuringCall |= b->GetWorld()->IsLocked();
    if (also) also(c);
  }
};

// A root "Space" (the bodies' space, scaled by `spaceScale`) with a static floor whose
// top edge lies at y = 0, and helpers that drop things onto it.
struct World {
  Scene scene;
  SceneObject* space;
  SceneObject* floor;
  explicit World(float spaceScale = 1) {
    setLogEcho(false);
    space = scene.createObject("Space");
    space->setLocalScale({spaceScale, spaceScale, 1});
    floor = scene.createObject("Floor", space);
    floor->setLocalPosition({0, -25, 0});
    floor->addComponent<BoxCollider2D>()->size = {2000, 50};
    floor->addComponent<ContactLog>();
  }
  SceneObject* body(const std::string& name, Vec2 at, BodyType2D type = BodyType2D::Dynamic) {
    SceneObject* o = scene.createObject(name, space);
    o->setLocalPosition({at.x, at.y, 0});
    o->addComponent<Rigidbody2D>()->bodyType = type;
    o->addComponent<ContactLog>();
    return o;
  }
  SceneObject* box(const std::string& name, Vec2 at, Vec2 size = {50, 50}, bool trigger = false) {
    SceneObject* o = body(name, at);
    auto* c = o->addComponent<BoxCollider2D>();
    c->size = size;
    c->isTrigger = trigger;
    return o;
  }
  static std::vector<std::string>& log(SceneObject* o) {
    return o->getComponent<ContactLog>()->seen;
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) scene.step(Scene::kFixedStep);
  }
  PhysicsWorld2D& world() { return PhysicsWorld2D::of(scene); }
};

TEST(Physics2D, BodiesMoveByTypeAt100UnitsAMetre) {
  struct Case {
    const char* what;
    BodyType2D type;
    Vec2 velocity;  // units a second
    Vec2 gravity;   // metres a second squared
    float spaceScale;
    Vec2 expectMoved;  // units after 25 steps (0.5 s), within 2 %
  };
  // Box2D integrates velocity first: after n steps of free fall the drop is
  // g dt^2 n (n + 1) / 2 = 9.81 * 0.0004 * 325 m.
  const float fall = 9.81f * 0.0004f * 325 * 100;
  const std::vector<Case> cases = {
      {"dynamic falls under the scene's gravity",
       BodyType2D::Dynamic,
       {0, 0},
       {0, -9.81f},
       1,
       {0, -fall}},
      {"gravity is the scene's: none, no fall", BodyType2D::Dynamic, {0, 0}, {0, 0}, 1, {0, 0}},
      {"sideways gravity", BodyType2D::Dynamic, {0, 0}, {9.81f, 0}, 1, {fall, 0}},
      {"kinematic keeps its velocity and ignores gravity",
       BodyType2D::Kinematic,
       {100, 0},
       {0, -9.81f},
       1,
       {50, 0}},
      {"static stays", BodyType2D::Static, {100, 0}, {0, -9.81f}, 1, {0, 0}},
      {"units are the space's, not the world's",
       BodyType2D::Dynamic,
       {0, 0},
       {0, -9.81f},
       2,
       {0, -fall}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World w(c.spaceScale);
    w.scene.setGravity2D(c.gravity);
    SceneObject* o = w.scene.createObject("Thing", w.space);
    o->setLocalPosition({0, 5000, 0});
    auto* rb = o->addComponent<Rigidbody2D>();
    rb->bodyType = c.type;
    rb->velocity = c.velocity;
    o->addComponent<BoxCollider2D>();
    const Vec3 world0 = o->worldPosition();
    w.steps(25);
    const Vec3 moved = o->localPosition() - Vec3{0, 5000, 0};
    EXPECT_NEAR(moved.x, c.expectMoved.x, std::abs(c.expectMoved.x) * 0.02f + 0.01f);
    EXPECT_NEAR(moved.y, c.expectMoved.y, std::abs(c.expectMoved.y) * 0.02f + 0.01f);
    EXPECT_NEAR((o->worldPosition() - world0).y, moved.y * c.spaceScale, 0.05f);
  }
}

TEST(Physics2D, LandingReportsOneContactToBothObjectsAfterTheStep) {
  World w;
  SceneObject* box = w.box("Box", {0, 100});
  w.steps(100);
  EXPECT_EQ(World::log(box), (std::vector<std::string>{"contact:Floor"}));
  EXPECT_EQ(World::log(w.floor), (std::vector<std::string>{"contact:Box"}));
  EXPECT_FALSE(box->getComponent<ContactLog>()->lockedDuringCall);
  EXPECT_NEAR(box->localPosition().y, 25, kRest);  // resting on the floor, written back
}

TEST(Physics2D, ACapsuleIsOneBodyAndReportsEachPairOnce) {
  World w;
  // Lying flat, both end circles and the box between them reach the floor together.
  SceneObject* cap = w.body("Capsule", {0, 100});
  auto* c = cap->addComponent<CapsuleCollider2D>();
  c->size = {300, 60};
  c->direction = CapsuleDirection2D::Horizontal;
  w.body("Other", {0, 300})->addComponent<BoxCollider2D>();  // lands on the capsule
  w.steps(150);
  int fixtures = 0;
  for (b2Fixture* f = w.world().bodyOf(cap)->GetFixtureList(); f; f = f->GetNext()) ++fixtures;
  EXPECT_EQ(fixtures, 3);
  EXPECT_EQ(World::log(cap), (std::vector<std::string>{"contact:Floor", "contact:Other"}));
  EXPECT_EQ(World::log(w.floor), (std::vector<std::string>{"contact:Capsule"}));
  EXPECT_NEAR(cap->localPosition().y, 30, kRest);
}

TEST(Physics2D, ATriggerReportsEnteringOnlyAndLetsBodiesThrough) {
  World w;
  SceneObject* zone = w.scene.createObject("Zone", w.space);
  zone->setLocalPosition({0, 200, 0});
  auto* trigger = zone->addComponent<BoxCollider2D>();
  trigger->size = {400, 40};
  trigger->isTrigger = true;
  zone->addComponent<ContactLog>();
  SceneObject* box = w.box("Box", {0, 400});
  w.steps(120);
  EXPECT_EQ(World::log(box), (std::vector<std::string>{"trigger:Zone", "contact:Floor"}));
  EXPECT_EQ(World::log(zone), (std::vector<std::string>{"trigger:Box"}));
  EXPECT_NEAR(box->localPosition().y, 25, kRest);
}

TEST(Physics2D, ADestroyedObjectLosesItsBodyAndItsBufferedEventsAtOnce) {
  World w;
  // Two boxes land in the same step; the floor destroys the other one as it hears of
  // the first, so the second landing is never reported.
  SceneObject* a = w.box("A", {-200, 100});
  SceneObject* b = w.box("B", {200, 100});
  w.floor->getComponent<ContactLog>()->also = [&](const Contact2D& c) {
    w.scene.destroy(c.other == a ? b : a);
  };
  w.steps(100);
  ASSERT_EQ(World::log(w.floor).size(), 1u);
  SceneObject* survivor = World::log(w.floor)[0] == "contact:A" ? a : b;
  EXPECT_EQ(World::log(survivor).size(), 1u);
  EXPECT_EQ(w.world().bodyCount(), 2);  // the floor and the survivor

  // Marked for destruction: the next step already leaves it out.
  w.scene.destroy(survivor);
  const int before = w.world().enabledBodyCount();
  w.world().step(Scene::kFixedStep);
  EXPECT_EQ(w.world().enabledBodyCount(), before - 1);
}

TEST(Physics2D, ObjectsMovedOrSwitchedOffByTheGameTakeTheirBodiesAlong) {
  struct Case {
    const char* what;
    std::function<void(World&)> act;
    bool lands;
  };
  const std::vector<Case> cases = {
      {"untouched", [](World&) {}, true},
      {"floor moved away",
       [](World& w) {
         w.floor->setLocalPosition({5000, -25, 0});
       },
       false},
      {"floor inactive", [](World& w) { w.floor->setActive(false); }, false},
      {"floor collider disabled",
       [](World& w) { w.floor->getComponent<BoxCollider2D>()->setEnabled(false); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    SceneObject* box = w.box("Box", {0, 100});
    w.steps(2);
    c.act(w);
    w.steps(60);
    EXPECT_EQ(World::log(box).size(), c.lands ? 1u : 0u);
    if (c.lands)
      EXPECT_NEAR(box->localPosition().y, 25, kRest);
    else
      EXPECT_LT(box->localPosition().y, -100);
  }
}

}  // namespace
}  // namespace engine

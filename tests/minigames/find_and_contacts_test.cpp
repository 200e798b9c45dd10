/*
 * Checks two kinds of minigame parts through the callbacks they run. FindScene builds an item and
 * its slot on a canvas, and its tests tap the item, let time pass and look at the flight to the
 * slot. ContactScene needs no canvas: bodies fall through a trigger zone onto something solid, and
 * the relay components on them pass the other object to the callbacks set beforehand. Both scenes
 * record calls in a vector, so the tests compare order and number as well as content.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/physics2d.h"
#include "engine/ui/widgets.h"
#include "minigame_fixture.h"
#include "minigames/CapsuleCollision2D.h"
#include "minigames/ItemInFind.h"
#include "minigames/ItemNeedFound.h"
#include "minigames/PhysicalCollision.h"

namespace {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

// An item at canvas (-200, 0), scaled 0.5, and its slot in a bar at (300, 600) whose
// icon is at (320, 600).
struct FindScene : mgtest::CanvasScene {
  SceneObject* item;
  ItemInFind* find;
  ItemNeedFound* slot;
  std::vector<bool> completions;
  FindScene() {
    // ItemNeedFound and ItemInFind are added before the child pictures under them exist, so the
    // objects are made inside one batch. The fields that point to the children, such as imgFound
    // and imgCircle, are read only after the batch has ended and a frame has run.
    scene.beginBatch();
    // The bar first, so the item is drawn (and hit) over it once it has arrived.
    SceneObject* bar = box("Slot", canvas, {300, 600});
    slot = bar->addComponent<ItemNeedFound>();
    box("imgFound", bar, {300, 600}, {40, 40});
    box("imgIcon", bar, {320, 600}, {60, 60});
    item = box("Item", canvas, {-200, 0});
    item->setLocalScale({0.5f, 0.5f, 1});
    item->addComponent<engine::Button>();
    find = item->addComponent<ItemInFind>();
    SceneObject* icon = box("imgIcon", item, {-200, 0}, {80, 80});
    // Under the item's own 0.5 this makes the icon 0.5 * 0.5 = 0.25 of full size on the canvas.
    // The flight has to bring both scales to 1.
    icon->setLocalScale({0.5f, 0.5f, 1});
    box("imgCircle", icon, {-200, 0}, {120, 120});
    scene.endBatch();
    frame();
  }
  // The position is read anew at each tap, so the same helper hits the item at its start and,
  // after the flight, on its slot.
  void tap() {
    const Vec2 p = item->worldPosition().xy();
    es->pointerDown(p);
    es->pointerUp(p);
    frame();
  }
};

TEST(ItemInFind, ATapFliesTheItemToItsSlotOnce) {
  FindScene s;
  EXPECT_FALSE(s.find->imgCircle->object()->activeSelf());
  EXPECT_FLOAT_EQ(s.find->imgIcon->color->a, 0);
  EXPECT_FALSE(s.slot->imgFound->object()->activeSelf());

  // The callback runs twice for one flight: with false at the tap and with true on arrival.
  // Marking the slot as found must wait for the second call.
  s.find->SetTarget(s.slot, [&](bool done) {
    s.completions.push_back(done);
    if (done) s.slot->OnFound();
  });
  s.find->PlayTips();
  EXPECT_TRUE(s.find->imgCircle->object()->activeSelf());
  s.tap();
  EXPECT_EQ(s.completions, (std::vector<bool>{false}));
  EXPECT_FALSE(s.find->btnSelf->interactable);
  EXPECT_FALSE(s.find->imgCircle->object()->activeSelf());
  EXPECT_EQ(s.find->imgIcon->color, engine::Color::white());
  s.seconds(0.5f);
  EXPECT_EQ(s.completions.size(), 1u);  // still flying
  // 1.05 s in total since the tap. The flight must still be going at 0.5 s and be over by now.
  s.seconds(0.55f);
  EXPECT_EQ(s.completions, (std::vector<bool>{false, true}));
  // The item ends on the slot's icon at (320, 600), not on the slot's own centre at (300, 600).
  const Vec3 at = s.item->worldPosition(), target = s.slot->iconPos();
  EXPECT_NEAR(at.x, target.x, 1e-3f);
  EXPECT_NEAR(at.y, target.y, 1e-3f);
  EXPECT_NEAR(s.item->localScale().x, 1, 1e-4f);
  EXPECT_NEAR(s.find->imgIcon->object()->localScale().x, 1, 1e-4f);
  EXPECT_TRUE(s.slot->imgFound->object()->activeSelf());

  s.tap();  // on its slot now; the button no longer reacts
  s.seconds(1.1f);
  EXPECT_EQ(s.completions, (std::vector<bool>{false, true}));
}

TEST(ItemInFind, ATapBeforeTheTargetIsSetDoesNothing) {
  FindScene s;
  const Vec3 before = s.item->worldPosition();
  s.tap();
  s.seconds(1.1f);
  EXPECT_EQ(s.item->worldPosition(), before);
  EXPECT_TRUE(s.find->btnSelf->interactable);
}

// A static floor with a trigger zone above it, in a plain space (no canvas).
struct ContactScene {
  engine::Scene scene;
  SceneObject* space;
  std::vector<std::string> calls;
  ContactScene() {
    engine::setLogEcho(false);
    space = scene.createObject("Space");
    // Centred at y -25 with a height of 50, the floor has its top at y 0. The zone covers y 280 to
    // 320, so a body dropped from 500 passes it first. Neither gets a Rigidbody2D, which keeps
    // them in place.
    fixed("Floor", {0, -25}, {1000, 50}, false);
    fixed("Zone", {0, 300}, {1000, 40}, true);
  }
  SceneObject* fixed(const std::string& name, Vec2 at, Vec2 size, bool trigger) {
    SceneObject* o = scene.createObject(name, space);
    o->setLocalPosition({at.x, at.y, 0});
    auto* c = o->addComponent<engine::BoxCollider2D>();
    c->size = size;
    c->isTrigger = trigger;
    return o;
  }
  SceneObject* falling(const std::string& name, Vec2 at) {
    SceneObject* o = scene.createObject(name, space);
    o->setLocalPosition({at.x, at.y, 0});
    o->addComponent<engine::Rigidbody2D>();
    return o;
  }
  void seconds(float s) {
    // Adding 0.5 rounds to the nearest step count; a plain cast would drop a step when the
    // division lands just under a whole number.
    for (int i = 0; i < static_cast<int>(s / engine::Scene::kFixedStep + 0.5f); ++i)
      scene.step(engine::Scene::kFixedStep);
  }
  std::string nameOf(SceneObject* o) { return o ? o->name() : "null"; }
};

TEST(ContactRelays, PhysicalCollisionReportsEachCallbackWithTheOtherObject) {
  ContactScene s;
  SceneObject* box = s.falling("Box", {0, 500});
  box->addComponent<engine::BoxCollider2D>()->size = {50, 50};
  auto* relay = box->addComponent<PhysicalCollision>();
  relay->SetData([&](SceneObject* o) { s.calls.push_back("callback " + s.nameOf(o)); });
  relay->SetTransform([&](SceneObject* o) { s.calls.push_back("trscallback " + s.nameOf(o)); });
  relay->SetData(5, [&](int id, SceneObject* o) {
    s.calls.push_back("byID " + std::to_string(id) + " " + s.nameOf(o));
  });
  relay->SetDataGetSelf([&](engine::Rigidbody2D* rb, SceneObject* o) {
    s.calls.push_back(std::string("getSelf ") +
                      (rb == box->getComponent<engine::Rigidbody2D>() ? "own " : "? ") +
                      s.nameOf(o));
  });
  // A second box resting on the floor, which the first lands on.
  SceneObject* below = s.falling("Below", {0, 25});
  // This box fills y 0 to 50, on top of the floor. The falling box stops on it and never touches
  // the floor, so the journal has no Floor entry.
  below->addComponent<engine::BoxCollider2D>()->size = {50, 50};
  s.seconds(2);
  // The zone is a trigger: no getSelfCallback for it.
  EXPECT_EQ(s.calls, (std::vector<std::string>{"callback Zone", "trscallback Zone", "byID 5 Zone",
                                               "callback Below", "trscallback Below",
                                               "byID 5 Below", "getSelf own Below"}));
  EXPECT_EQ(relay->rigidbody2D, box->getComponent<engine::Rigidbody2D>());
  EXPECT_EQ(relay->collider2D, box->getComponent<engine::BoxCollider2D>());
}

TEST(ContactRelays, TheCapsuleRelayReportsBothKinds) {
  ContactScene s;
  SceneObject* cap = s.falling("Capsule", {0, 500});
  cap->addComponent<engine::CapsuleCollider2D>()->size = {40, 100};
  auto* relay = cap->addComponent<CapsuleCollision2D>();
  relay->SetData([&](SceneObject* o) { s.calls.push_back("callback " + s.nameOf(o)); });
  relay->SetTransform([&](SceneObject* o) { s.calls.push_back("trscallback " + s.nameOf(o)); });
  s.seconds(2);
  // Nothing lies on the floor here, so the trigger zone and then the solid floor are reported,
  // through the same two callbacks.
  EXPECT_EQ(s.calls, (std::vector<std::string>{"callback Zone", "trscallback Zone",
                                               "callback Floor", "trscallback Floor"}));
  EXPECT_NE(relay->collider2D, nullptr);
}

}  // namespace

/*
 * Parses templates from JSON text, instantiates them into scenes and checks the resulting objects,
 * components and error texts. Component types, their fields and operations, and a sprite loader
 * are registered first, because instantiate looks up the names in the JSON there. Malformed JSON
 * is refused by parse; unknown names, bad references and wrong value types surface from
 * instantiate as a null result plus a message in err. After such a failure the scene must hold no
 * objects. onCreate has to run after references are wired and the object is placed, which two
 * probe components record.
 */
#include "engine/res/template.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/res/asset_fields.h"
#include "engine/res/assets.h"
#include "engine/res/scene_file.h"

using namespace engine;

namespace {

// value is not registered as a field, so a change to it shows that an event really called
// SetValue.
class Target : public Component {
 public:
  float value = 0;
  std::string label;
  void SetValue(float v) { value = v; }
};

// Has one field for each kind of link a template can make: a component, an object, an asset, a
// list and an event. created and sawTargetWired are left unregistered and record what the hook
// saw.
class Holder : public Component {
 public:
  Target* target = nullptr;
  SceneObject* other = nullptr;
  SpritePtr icon;
  std::vector<SceneObject*> items;
  Event<float> changed;
  int created = 0;
  bool sawTargetWired = false;
  // Samples target at the moment of the hook: wiring done later would leave the flag false even
  // though target ends up set.
  void onCreate() override {
    ++created;
    sawTargetWired = target != nullptr;
  }
};

struct TemplateTest : ::testing::Test {
  void SetUp() override {
    auto& r = ComponentRegistry::instance();
    r.add<Target>("Target").field("label", &Target::label).op("SetValue", &Target::SetValue);
    r.add<Holder>("Holder")
        .field("target", &Holder::target)
        .field("other", &Holder::other)
        .field("icon", &Holder::icon)
        .field("items", &Holder::items)
        .field("changed", &Holder::changed);
    // The loader reports failure by filling err and returning null. Just one reference succeeds,
    // so atlas:none in the bad asset case takes the failing branch.
    AssetRegistry::instance().setLoader("sprite", [](const std::string& ref, std::string& err) {
      if (ref != "atlas:ui/star") {
        err = "no sprite " + ref;
        return std::shared_ptr<void>();
      }
      return std::static_pointer_cast<void>(Sprite::fromImage(ref, Image(2, 2)));
    });
  }
  void TearDown() override { AssetRegistry::instance().clearAll(); }
};

// Paths in $ref start below the template's root, so BG/Slider is its grandchild. The root's
// component refers to objects that come later in the text, so references can be resolved only once
// those objects exist. A $call is written as path, colon, component type, dot, operation.
const char* kGood = R"({
  "name": "Panel", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
  "components": [ { "type": "Holder",
      "target": {"$ref": "BG/Slider"}, "other": {"$ref": "BG"},
      "icon": {"$asset": "atlas:ui/star"},
      "items": [ {"$ref": "BG"}, {"$ref": "BG/Slider"} ],
      "changed": [ {"$call": "BG/Slider:Target.SetValue"} ] } ],
  "children": [ { "name": "BG", "active": false, "children": [
      { "name": "Slider", "rect": {"pos": [10, 20], "size": [300, 40]},
        "components": [ {"type": "Target", "label": "s"} ] } ] } ]
})";

TEST_F(TemplateTest, ReferencesAssetsAndBoundOperationsAreWired) {
  Scene scene;
  std::string err;
  auto t = Template::parse(kGood, "Prefabs/Test", err);
  ASSERT_TRUE(t) << err;
  SceneObject* root = t->instantiate(scene, nullptr, err);
  ASSERT_TRUE(root) << err;
  auto* h = root->getComponent<Holder>();
  ASSERT_TRUE(h);
  EXPECT_EQ(h->created, 1);
  EXPECT_TRUE(h->sawTargetWired);  // creation hooks run after wiring
  ASSERT_TRUE(h->target);
  EXPECT_EQ(h->target->label, "s");
  // find has to reach inactive objects: BG is created with active false, and the Slider below it
  // is looked up as well.
  EXPECT_EQ(h->other, root->find("BG"));
  EXPECT_FALSE(root->find("BG")->activeSelf());
  ASSERT_TRUE(h->icon);
  EXPECT_EQ(h->items.size(), 2u);
  // Sends 0.75 through the bound operation into value, which starts at 0.
  h->changed.invoke(0.75f);
  EXPECT_FLOAT_EQ(h->target->value, 0.75f);
  EXPECT_FLOAT_EQ(root->find("BG/Slider")->anchoredPosition().y, 20);
  // A second copy is independent.
  SceneObject* copy = t->instantiate(scene, nullptr, err);
  ASSERT_TRUE(copy);
  // References resolve inside each copy; the second Holder must not point at the first copy's
  // Slider.
  EXPECT_NE(copy->getComponent<Holder>()->target, h->target);
}

// mustMention is matched as a substring, so the message may say more around it.
struct BadCase {
  const char* name;
  const char* json;
  const char* mustMention;
};

TEST_F(TemplateTest, ErrorsNameFileAndPathAndLeaveNothing) {
  // The first case pins the whole message layout: template name, object path P/C, component type,
  // then the misspelled field. In the bad operation case the path before the colon is empty and
  // means P itself, so Target is found and just the operation name is wrong.
  const BadCase cases[] = {
      {"unknown field",
       R"({"name":"P","children":[{"name":"C","components":[{"type":"Target","lable":"x"}]}]})",
       "Prefabs/Bad: P/C: Target: unknown field 'lable'"},
      {"unknown type", R"({"name":"P","components":[{"type":"Nope"}]})",
       "unknown component type 'Nope'"},
      {"bad path", R"({"name":"P","components":[{"type":"Holder","target":{"$ref":"Missing"}}]})",
       "Holder.target: no object at path 'Missing'"},
      {"bad operation",
       R"({"name":"P","components":[{"type":"Target"},{"type":"Holder","changed":[{"$call":":Target.Nope"}]}]})",
       "Target has no operation 'Nope'"},
      {"bad asset",
       R"({"name":"P","components":[{"type":"Holder","icon":{"$asset":"atlas:none"}}]})",
       "Holder.icon"},
      {"wrong type", R"({"name":"P","components":[{"type":"Target","label":3}]})",
       "expected a string"},
  };
  for (auto& c : cases) {
    Scene scene;
    std::string err;
    auto t = Template::parse(c.json, "Prefabs/Bad", err);
    // Each text is well-formed JSON, so parse must accept it and leave the error to instantiate.
    ASSERT_TRUE(t) << c.name;
    EXPECT_EQ(t->instantiate(scene, nullptr, err), nullptr) << c.name;
    EXPECT_NE(err.find(c.mustMention), std::string::npos) << c.name << ": " << err;
    // Holds even when the fault lies in a child, as in the first case: no partial tree may stay in
    // the scene.
    EXPECT_EQ(scene.rootCount(), 0) << c.name;
  }
}

// Values of an unexpected type are refused with a message before any typed read, never
// thrown out of the loader (a throw would end the game or leave a half-built screen).
TEST_F(TemplateTest, ValuesOfTheWrongTypeAreRefusedNotThrown) {
  // 1e300 and 1e39 are valid JSON numbers but exceed the largest float, about 3.4e38, so they have
  // to be refused before narrowing. The 1 given for enabled is a number, not a boolean, and is not
  // converted.
  const char* cases[] = {
      R"({"name": 5})",
      R"({"name": "P", "children": [{"name": ["x"]}]})",
      R"({"name": "P", "active": "yes"})",
      R"({"name": "P", "components": [{"type": "Target", "enabled": 1}]})",
      R"({"name": "P", "components": [{"type": "Target", "label": 3}]})",
      R"({"name": "P", "position": [1e300, 0, 0]})",
      R"({"name": "P", "scale": [1, "2", 3]})",
      R"({"name": "P", "rect": {"size": [1e39, 1]}})",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    Scene scene;
    std::string err;
    auto t = Template::parse(text, "Prefabs/Bad", err);
    ASSERT_TRUE(t) << err;
    EXPECT_EQ(t->instantiate(scene, nullptr, err), nullptr);
    EXPECT_NE(err.find("Prefabs/Bad"), std::string::npos) << err;
    EXPECT_TRUE(scene.roots().empty());
  }
  Scene scene;
  std::string err;
  // Root A is valid and the second is not; the empty scene expected next shows that one bad root
  // discards the whole file.
  EXPECT_FALSE(
      loadSceneFile(scene, R"({"roots": [{"name": "A"}, {"name": 7}]})", "Scenes/Bad", err));
  EXPECT_TRUE(scene.roots().empty()) << "half-built";
  // Nesting this deep can exhaust the stack of a recursive parser that has no depth limit; the
  // loader has to return false instead.
  EXPECT_FALSE(loadSceneFile(scene, std::string(100000, '['), "Scenes/Deep", err));
}

TEST_F(TemplateTest, NotJsonIsRefused) {
  std::string err;
  EXPECT_FALSE(Template::parse("{ nope", "Prefabs/X", err));
  EXPECT_NE(err.find("Prefabs/X"), std::string::npos);
}

}  // namespace

namespace {
// Keeps the world position seen during onCreate, so placement done after the hook would show up as
// a different value.
class PlaceProbe : public Component {
 public:
  Vec3 seenAtCreation;
  void onCreate() override { seenAtCreation = object()->worldPosition(); }
};
}  // namespace

TEST_F(TemplateTest, ACopyCanBePlacedAtAWorldPositionWithNoRotation) {
  ComponentRegistry::instance().add<PlaceProbe>("PlaceProbe");
  std::string err;
  auto tpl = Template::parse(R"({"name": "Stroke", "position": [30, 40, 5], "rotation": [0, 0, 45],
      "components": [ {"type": "PlaceProbe"} ], "children": [ {"name": "Tip", "position": [10, 0, 0]} ]})",
                             "stroke.json", err);
  ASSERT_TRUE(tpl) << err;
  EXPECT_EQ(tpl->rootPosition(), (Vec3{30, 40, 5}));

  Scene scene;
  SceneObject* parent = scene.createObject("Parent");
  // The parent moves, turns and scales, so the copy's local transform has to undo all three. Using
  // 30, 40, 5 as a local position would scale it to 60, 80, turn it to -80, 60 and land at 20,
  // 260.
  parent->setLocalPosition({100, 200, 0});
  parent->setLocalEulerAngles({0, 0, 90});
  parent->setLocalScale({2, 2, 1});
  // The identity rotation given here replaces the template's own 45 degrees.
  SceneObject* copy = tpl->instantiate(scene, parent, tpl->rootPosition(), Quat::identity(), err);
  ASSERT_TRUE(copy) << err;
  EXPECT_EQ(copy->parent(), parent);
  const Vec3 at = copy->worldPosition();
  EXPECT_NEAR(at.x, 30, 1e-3f);
  EXPECT_NEAR(at.y, 40, 1e-3f);
  EXPECT_NEAR(at.z, 5, 1e-3f);
  EXPECT_NEAR(copy->getComponent<PlaceProbe>()->seenAtCreation.x, 30, 1e-3f);
  // No rotation in the world: the child's offset stays along x (times the parent's scale).
  const Vec3 tip = copy->find("Tip")->worldPosition();
  // Tip's local x of 10 times the parent's scale of 2 gives 20, so it sits at 50, 40. If the
  // parent's 90 degree turn were not cancelled, it would be at 30, 60.
  EXPECT_NEAR(tip.x, 30 + 20, 1e-3f);
  EXPECT_NEAR(tip.y, 40, 1e-3f);
}

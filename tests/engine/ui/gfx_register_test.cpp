// Template fields of the registered drawing components.
#include <gtest/gtest.h>

#include "engine/anim/animation.h"
#include "engine/anim/particles.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/scene_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/registration.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "gfx_fixture.h"

namespace {

using namespace engine;

// Resolves "atlas:dot" to a sprite and "Materials/Photo" to a material.
class StubContext : public FieldContext {
 public:
  // No template in these tests refers to another object, so the lookup can stay empty.
  SceneObject* resolveObject(const std::string&) override { return nullptr; }
  // The result has lost its type, so kind and reference must both match before a pointer is handed
  // out; a sprite returned for a material would be read as the wrong class. A miss fills err and
  // returns null, which is how the "atlas:none" template comes to fail.
  std::shared_ptr<void> resolveAsset(const std::string& kind, const std::string& ref,
                                     std::string& err) override {
    if (kind == "sprite" && ref == "atlas:dot") return sprite;
    if (kind == "material" && ref == "Materials/Photo") return material;
    err = "no " + kind + " '" + ref + "'";
    return nullptr;
  }
  bool resolveCall(const std::string&, EventBinding&, std::string& err) override {
    err = "no calls here";
    return false;
  }
  // Width and height differ so that the native size check, (3, 2), would notice swapped axes.
  SpritePtr sprite = gfxtest::solidSprite(3, 2, gfxtest::kRed);
  MaterialPtr material = std::make_shared<Material>("PhotoShader");
};

class Registered : public ::testing::Test {
 protected:
  // Runs once for the suite, as the registry outlives the single tests.
  static void SetUpTestSuite() {
    registerGraphicComponents();
    registerGraphicComponents();  // twice is harmless
  }
  // Makes a component by type name and sets its fields from JSON.
  template <class T>
  T* make(SceneObject* o, const std::string& type, const char* json, bool expectOk = true) {
    // Follows the route from template to component: look the type up by name, build it, attach it
    // to the object, then run one setter for each JSON key. An unknown type records a failure and
    // returns null, so callers that go on to use the component assert on it first.
    const ComponentType* t = ComponentRegistry::instance().byName(type);
    EXPECT_NE(t, nullptr) << type;
    if (!t || !t->make) return nullptr;
    Component* c = o->addComponent(t->make());
    const Json fields = Json::parse(json);
    for (auto& [k, v] : fields.items()) {
      const FieldSetter* f = t->findField(k);
      std::string err;
      // A misspelt field fails the test even when expectOk is false, and is skipped because there
      // is no setter to call.
      if (!f) {
        ADD_FAILURE() << type << " has no field " << k;
        continue;
      }
      const bool ok = (*f)(*c, v, ctx, err);
      // expectOk applies to each field of the template alike, so a template meant to fail must
      // hold nothing but bad fields.
      EXPECT_EQ(ok, expectOk) << type << "." << k << ": " << err;
    }
    // Gives null if the registered name built some other class than T.
    return dynamic_cast<T*>(c);
  }
  Scene scene;
  StubContext ctx;
};

TEST_F(Registered, ImageFieldsIncludingTheGraphicBase) {
  auto* img = make<UIImage>(scene.createUIObject("I"), "Image", R"({
      "sprite": {"$asset": "atlas:dot"}, "color": "#FF000080", "raycastTarget": false,
      "material": {"$asset": "Materials/Photo"}, "preserveAspect": true, "type": "Filled",
      "fillMethod": "Vertical", "fillOrigin": 1, "fillAmount": 0.25})");
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->sprite, ctx.sprite);
  // The last two hex digits are the alpha: 0x80 is 128, so 128 / 255 or about 0.5.
  EXPECT_FLOAT_EQ(img->color.a, 128.0f / 255);
  EXPECT_FALSE(img->raycastTarget);
  // Fatal, because the checks below read through the material pointer.
  ASSERT_TRUE(img->material);
  EXPECT_NE(img->material, ctx.material) << "an image gets its own material copy";
  EXPECT_EQ(img->material->shader(), "PhotoShader");
  EXPECT_TRUE(img->preserveAspect);
  EXPECT_EQ(img->type, UIImage::Type::Filled);
  EXPECT_EQ(img->fillMethod, UIImage::FillMethod::Vertical);
  // The same number means a different side for each fill direction: for a vertical fill, 1 is the
  // top.
  EXPECT_EQ(img->fillOrigin, UIImage::kOriginTop);
  EXPECT_FLOAT_EQ(img->fillAmount, 0.25f);
  // Reaches setNativeSize by its registered name; the 3 x 2 sprite then sets the object's size.
  ASSERT_TRUE(img->callOperation("SetNativeSize"));
  EXPECT_EQ(img->object()->sizeDelta(), (Vec2{3, 2}));

  // Both setters must report an error: one gets a type name that is not accepted, the other a
  // sprite the stub cannot find. The returned components are not needed.
  make<UIImage>(scene.createUIObject("Bad"), "Image", R"({"type": "Sliced"})", false);
  make<UIImage>(scene.createUIObject("Bad2"), "Image", R"({"sprite": {"$asset": "atlas:none"}})",
                false);
}

TEST_F(Registered, TextCanvasAndEffectFields) {
  auto* t = make<Text>(scene.createUIObject("T"), "Text", R"({
      "text": "你好", "fontSize": 30, "alignment": "LowerRight", "bestFit": true, "minSize": 12,
      "maxSize": 50, "lineSpacing": 1.5, "color": [0, 0, 0], "horizontalOverflow": "Overflow",
      "verticalOverflow": "Overflow"})");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->text, "你好");
  EXPECT_EQ(t->alignment, TextAnchor::LowerRight);
  // One anchor name sets both axes: LowerRight becomes Right horizontally and Bottom vertically in
  // the text settings.
  EXPECT_EQ(t->settings().horizontalAlign, HorizontalAlign::Right);
  EXPECT_EQ(t->settings().verticalAlign, VerticalAlign::Bottom);
  EXPECT_EQ(t->horizontalOverflow, HorizontalOverflow::Overflow);
  EXPECT_EQ(t->verticalOverflow, VerticalOverflow::Overflow);
  EXPECT_EQ(t->maxSize, 50);

  SceneObject* c = scene.createUIObject("C");
  auto* scaler = make<CanvasScaler>(
      c, "CanvasScaler", R"({"referenceResolution": [720, 1280], "matchWidthOrHeight": 1})");
  EXPECT_EQ(scaler->referenceResolution, (Vec2{720, 1280}));
  EXPECT_EQ(make<Canvas>(c, "Canvas", R"({"sortingOrder": 4})")->sortingOrder, 4);
  auto* g = make<CanvasGroup>(c, "CanvasGroup",
                              R"({"alpha": 0.5, "interactable": false, "blocksRaycasts": false})");
  EXPECT_FALSE(g->blocksRaycasts);
  EXPECT_NE(make<RectMask>(c, "RectMask", "{}"), nullptr);

  auto* p = make<ParticleEmitter>(scene.createUIObject("P"), "ParticleEmitter", R"({
      "rate": 5, "lifetime": 2, "speed": 3, "size": 4, "color": [1, 0, 0, 1], "seed": 9,
      "round": true, "playOnStart": false, "burst": 2})");
  EXPECT_EQ(p->seed, 9);
  EXPECT_TRUE(p->round);
  // playOnStart is false and no frame has run, so the playing state can come only from this
  // operation.
  ASSERT_TRUE(p->callOperation("Play"));
  EXPECT_TRUE(p->isPlaying());

  auto* l = make<LineRenderer>(scene.createUIObject("L"), "LineRenderer", R"({
      "points": [[0, 0], [10, 5, 1]], "startWidth": 2, "endWidth": 4,
      "startColor": "#00FF00", "endColor": [0, 0, 1, 0.5]})");
  // Points with two and with three numbers may be mixed in one list. The size is asserted first
  // because the next line indexes the second point.
  ASSERT_EQ(l->points.size(), 2u);
  EXPECT_EQ(l->points[1], (Vec3{10, 5, 1}));

  auto* a = make<AnimationPlayer>(scene.createUIObject("A"), "AnimationPlayer", R"({
      "clips": [{"name": "Pop", "curves": [{"property": "scale", "keys": [[0, 0], [0.2, 1]]}]}]})");
  ASSERT_EQ(a->clips.size(), 1u);
  // The clip gives no length, so its duration is the time of its last key.
  EXPECT_FLOAT_EQ(a->clips[0].duration(), 0.2f);
  // The clip name travels as the operation's argument, so this also covers the string Value
  // reaching play.
  ASSERT_TRUE(a->callOperation("Play", Value(std::string("Pop"))));
  EXPECT_TRUE(a->isPlaying("Pop"));
  // The clip has an event with a time but no call, and the failure has to surface through the
  // "clips" setter.
  make<AnimationPlayer>(scene.createUIObject("A2"), "AnimationPlayer",
                        R"({"clips": [{"name": "X", "events": [{"time": 1}]}]})", false);
}

}  // namespace

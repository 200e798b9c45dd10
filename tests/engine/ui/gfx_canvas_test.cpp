// Canvas layout, the screen scaler's match rule and the raycast helpers of graphics.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/scene.h"
#include "engine/render/graphic.h"
#include "engine/ui/image.h"
#include "gfx_fixture.h"

namespace {

using namespace engine;

// Checks canvas scaling and layout, hit testing and material ownership on small scenes built
// inside the tests. The scaler table passes screen sizes and match values straight to scaleFor,
// with no layout involved. The layout test then applies such a scale to a canvas object and reads
// the outcome back as world corners, first after an explicit layoutForScreen and later after a
// scene step.
struct ScalerCase {
  int w, h;
  float match;
  float expected;
};

class ScalerTable : public ::testing::TestWithParam<ScalerCase> {};

// The scale is 2 raised to a blend of log2(w / 1080) and log2(h / 1920), with match as the weight
// of the height. For 1080 x 1800, match 1 gives 1800 / 1920 = 0.9375 and match 0 gives 1. The 2160
// x 960 row tells this rule from a plain average of the two ratios, which would give 1.25.
TEST_P(ScalerTable, LogarithmicMatchRule) {
  const ScalerCase c = GetParam();
  Scene scene;
  CanvasScaler* scaler = scene.createUIObject("C")->addComponent<CanvasScaler>();
  scaler->referenceResolution = {1080, 1920};
  scaler->matchWidthOrHeight = c.match;
  EXPECT_NEAR(scaler->scaleFor(c.w, c.h), c.expected, 1e-5f)
      << c.w << "x" << c.h << " m" << c.match;
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScalerTable,
    ::testing::Values(ScalerCase{1080, 1920, 0, 1.0f}, ScalerCase{540, 960, 0, 0.5f},
                      ScalerCase{540, 960, 1, 0.5f}, ScalerCase{1080, 1800, 1, 0.9375f},
                      ScalerCase{1080, 1800, 0, 1.0f},
                      // Halfway between 2x the width and 0.5x the height: 2^0 = 1.
                      ScalerCase{2160, 960, 0.5f, 1.0f},
                      // Degenerate screens fall back to 1.
                      ScalerCase{0, 1920, 0, 1.0f}));

TEST(CanvasLayout, CanvasObjectBecomesTheScreen) {
  Scene scene;
  scene.setScreenSize(540, 1200);
  SceneObject* root = scene.createUIObject("UICanvas");
  root->addComponent<CanvasScaler>();  // 1080 x 1920, match width: scale 0.5
  Canvas* canvas = root->addComponent<Canvas>();
  canvas->layoutForScreen();
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
  // The rectangle is the screen divided by the scale, 540 / 0.5 by 1200 / 0.5, so its height
  // follows the screen's shape and not the reference's 1920.
  EXPECT_EQ(root->rect().size(), (Vec2{1080, 2400}));
  EXPECT_EQ(root->localScale(), (Vec3{0.5f, 0.5f, 1}));
  // A child filling the canvas covers the screen from (0, 0) to (540, 1200).
  SceneObject* full = scene.createUIObject("Full", root);
  full->setAnchors({0, 0}, {1, 1});
  full->setSizeDelta({0, 0});
  Vec3 c[4];
  // Corner 0 is the lower left and corner 2 the upper right, so these two fix the whole upright
  // rectangle.
  full->worldCorners(c);
  EXPECT_NEAR(c[0].x, 0, 1e-3);
  EXPECT_NEAR(c[0].y, 0, 1e-3);
  EXPECT_NEAR(c[2].x, 540, 1e-3);
  EXPECT_NEAR(c[2].y, 1200, 1e-3);

  // A nested canvas keeps the layout its parent gives it.
  SceneObject* nested = gfxtest::place(scene, root, "Popup", 10, 20, 300, 400);
  nested->addComponent<Canvas>()->layout(540, 1200);
  EXPECT_EQ(nested->rect().size(), (Vec2{300, 400}));
  EXPECT_EQ(nested->anchoredPosition(), (Vec2{10, 20}));

  // A changed screen size is picked up on the next frame.
  scene.setScreenSize(1080, 1920);
  scene.step(1.0f / 60);
  full->worldCorners(c);
  EXPECT_NEAR(c[2].x, 1080, 1e-3);
  EXPECT_NEAR(c[2].y, 1920, 1e-3);
}

TEST(GraphicRaycast, HitsFollowTheRectangleRotationAndGroups) {
  Scene scene;
  scene.setScreenSize(200, 200);
  SceneObject* root = scene.createUIObject("UICanvas");
  root->addComponent<Canvas>();
  SceneObject* group = gfxtest::place(scene, root, "Group", 0, 0, 200, 200);
  CanvasGroup* cg = group->addComponent<CanvasGroup>();
  SceneObject* o = scene.createUIObject("Bar", group);
  o->setAnchoredPosition({0, 0});
  o->setSizeDelta({100, 20});  // centred at (100, 100)
  UIImage* img = gfxtest::addImage(o, nullptr);

  // The bar spans x 50 to 150 and y 90 to 110. After the quarter turn it spans x 90 to 110 and y
  // 50 to 150, so (140, 105) drops out and (100, 140) comes in.
  EXPECT_TRUE(img->containsWorldPoint({140, 105}));
  EXPECT_FALSE(img->containsWorldPoint({100, 125}));
  o->setLocalEulerAngles({0, 0, 90});  // now tall
  EXPECT_FALSE(img->containsWorldPoint({140, 105}));
  EXPECT_TRUE(img->containsWorldPoint({100, 140}));

  // Three conditions are switched off one at a time and restored before the next, so a failure
  // points at a single one: the group's blocksRaycasts, the graphic's own raycastTarget and an
  // active parent.
  EXPECT_TRUE(img->acceptsRaycasts());
  cg->blocksRaycasts = false;
  EXPECT_FALSE(img->acceptsRaycasts());
  cg->blocksRaycasts = true;
  img->raycastTarget = false;
  EXPECT_FALSE(img->acceptsRaycasts());
  img->raycastTarget = true;
  group->setActive(false);
  EXPECT_FALSE(img->acceptsRaycasts());
  group->setActive(true);

  cg->alpha = 0.5f;
  // This second group sits on the image's own object, and nested alphas multiply: 0.5 * 0.5 =
  // 0.25.
  o->addComponent<CanvasGroup>()->alpha = 0.5f;
  EXPECT_FLOAT_EQ(img->groupAlpha(), 0.25f);
}

TEST(GraphicMaterial, OwnMaterialCopiesASharedOne) {
  Scene scene;
  UIImage* img = gfxtest::addImage(scene.createUIObject("I"), nullptr);
  // Registration comes before the material is built, because a new material takes its defaults,
  // here "_Gain" = 1, from the registered shader.
  gfxtest::registerTestShader();
  auto shared = std::make_shared<Material>(gfxtest::kTestShader);
  img->material = shared;
  MaterialPtr keep = shared;
  // The write has to land in a private copy. If it reached the shared material, `shared` would
  // read 0.5 and other graphics holding the same pointer would change too.
  img->ownMaterial().setFloat("_Gain", 0.5f);
  EXPECT_FLOAT_EQ(shared->getFloat("_Gain"), 1.0f);
  EXPECT_FLOAT_EQ(img->material->getFloat("_Gain"), 0.5f);
  EXPECT_NE(img->material, shared);
}

}  // namespace

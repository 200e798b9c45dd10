// The UI text drawn with the fixed-metrics font, and the line renderer.
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/text.h"
#include "engine/ui/text.h"
#include "gfx_fixture.h"

namespace {

using namespace engine;
using namespace gfxtest;

class TextFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    scene.setScreenSize(60, 40);
    root = scene.createUIObject("UICanvas");
    root->addComponent<Canvas>();
    holder = place(scene, root, "Label", 10, 10, 40, 20);
    text = holder->addComponent<Text>();
    text->font = Font::fixedMetrics();  // every character a full S x S box
    text->text = "AB";
    text->fontSize = 10;
    text->alignment = TextAnchor::MiddleCenter;
  }
  Image render() {
    Image out;
    renderScene(scene, out);
    return out;
  }
  Scene scene;
  SceneObject* root = nullptr;
  SceneObject* holder = nullptr;
  Text* text = nullptr;
};

TEST_F(TextFixture, AlignedBoxesLandWhereExpected) {
  // "AB" at 10: 20 x 10 centred in [10, 50] x [10, 30]: ink [20, 40] x [15, 25].
  Image img = render();
  EXPECT_TRUE(near(at(img, 21, 16), kWhite)) << str(at(img, 21, 16));
  EXPECT_TRUE(near(at(img, 38, 23), kWhite));
  EXPECT_TRUE(near(at(img, 17, 20), kBlack));
  EXPECT_TRUE(near(at(img, 42, 20), kBlack));
  EXPECT_TRUE(near(at(img, 30, 27), kBlack));

  text->alignment = TextAnchor::UpperLeft;
  text->color = {1, 0, 0, 1};
  img = render();
  EXPECT_TRUE(near(at(img, 11, 28), kRed)) << str(at(img, 11, 28));
  EXPECT_TRUE(near(at(img, 11, 15), kBlack));
}

TEST_F(TextFixture, BestFitAndPreferredSize) {
  text->bestFit = true;
  text->minSize = 4;
  text->maxSize = 40;
  text->horizontalOverflow = HorizontalOverflow::Overflow;
  EXPECT_EQ(text->layout().fontSize, 20);  // 2 x 20 = 40 wide, 20 high: fits exactly
  text->bestFit = false;
  EXPECT_EQ(text->preferredSize(), (Vec2{20, 10}));
}

TEST_F(TextFixture, RectMaskClipsText) {
  root->find("Label")->setParent(nullptr);  // re-home under a masked viewport
  SceneObject* viewport = place(scene, root, "Viewport", 10, 10, 20, 20);
  viewport->addComponent<RectMask>();
  holder->setParent(viewport, false);
  holder->setAnchoredPosition({0, 0});
  Image img = render();
  EXPECT_TRUE(near(at(img, 25, 20), kWhite)) << str(at(img, 25, 20));
  EXPECT_TRUE(near(at(img, 32, 20), kBlack)) << "clipped: " << str(at(img, 32, 20));
}

TEST(LineRendererDraw, ThickSegmentsWithColoursAlongTheLine) {
  Scene scene;
  scene.setScreenSize(100, 60);
  SceneObject* root = scene.createUIObject("UICanvas");
  root->addComponent<Canvas>();
  SceneObject* o = place(scene, root, "Line", 0, 0, 100, 60);
  auto* line = o->addComponent<LineRenderer>();
  line->points = {{10, 30}, {50, 30}, {90, 30}};
  line->startWidth = line->endWidth = 6;
  line->startColor = {1, 0, 0, 1};
  line->endColor = {0, 0, 1, 1};
  Image img;
  renderScene(scene, img);
  const Rgba first = at(img, 30, 30), second = at(img, 70, 30);
  EXPECT_GT(first[0], 150) << str(first);    // mostly red
  EXPECT_GT(second[2], 150) << str(second);  // mostly blue
  EXPECT_EQ(first[3], 255);
  EXPECT_TRUE(near(at(img, 30, 36), kBlack));  // 6 wide: [27, 33]
  EXPECT_TRUE(near(at(img, 5, 30), kBlack));

  line->points = {{10, 10}, {90, 50}};  // diagonal
  line->startColor = line->endColor = Color::white();
  renderScene(scene, img);
  EXPECT_TRUE(near(at(img, 50, 30), kWhite, 2)) << str(at(img, 50, 30));
  EXPECT_TRUE(near(at(img, 50, 40), kBlack));
}

// A segment of 3e9 units and a rotated plain rectangle scaled past the int range: sizes
// stay floating point until they are clamped (the sanitizer build checks every cast), and
// the drawing goes on with nothing drawn out of bounds.
TEST(HugeGeometry, IsClampedBeforeItBecomesAnInt) {
  Scene scene;
  scene.setScreenSize(100, 60);
  SceneObject* root = scene.createUIObject("UICanvas");
  root->addComponent<Canvas>();
  auto* line = place(scene, root, "Line", 0, 0, 100, 60)->addComponent<LineRenderer>();
  line->points = {{10, 30}, {3e9f, 30}, {-3e9f, 1e9f}};
  line->startWidth = 4;
  line->endWidth = 1e30f;
  SceneObject* box = place(scene, root, "Box", 40, 20, 10, 10);
  addImage(box, nullptr, Color{0, 1, 0, 1});
  box->setLocalEulerAngles({0, 0, 30});
  box->setLocalScale({3e9f, 3e9f, 1});
  Image img;
  renderScene(scene, img);
  renderScene(scene, img);  // the second frame draws through the kept white picture
  EXPECT_EQ(img.width, 100);
  line->points = {{10, 30}, {50, 30}};
  line->startWidth = line->endWidth = 6;
  box->setActive(false);
  renderScene(scene, img);
  EXPECT_GT(at(img, 30, 30)[0], 150);  // still draws normally
}

TEST(LineRendererDraw, WorldSpacePointsLandOnTheScreenInAnyCanvas) {
  struct Case {
    const char* canvas;
    int sortingOrder;
    Vec2 reference;  // the canvas scaler's: the scale factor is 100 / reference.x
  };
  const std::vector<Case> cases = {
      {"UICanvas", 0, {100, 60}}, {"Other", -5, {50, 30}}, {"Overlay", 7, {200, 120}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.canvas);
    Scene scene;
    scene.setScreenSize(100, 60);
    SceneObject* root = scene.createUIObject(c.canvas);
    root->addComponent<Canvas>()->sortingOrder = c.sortingOrder;
    root->addComponent<CanvasScaler>()->referenceResolution = c.reference;
    // Under a moved and scaled parent: world points ignore both.
    SceneObject* o = place(scene, root, "Stroke", 7, 9, 10, 10);
    o->setLocalScale({3, 3, 1});
    auto* line = o->addComponent<LineRenderer>();
    line->useWorldSpace = true;
    line->points = {{10, 30, 1}, {90, 30, 1}};
    line->startWidth = line->endWidth = 6;
    Image img;
    renderScene(scene, img);
    EXPECT_TRUE(near(at(img, 50, 30), kWhite, 2)) << str(at(img, 50, 30));
    EXPECT_TRUE(near(at(img, 50, 36), kBlack)) << str(at(img, 50, 36));
    EXPECT_TRUE(near(at(img, 5, 30), kBlack));
  }
}

TEST(CameraConversion, ScreenPointsMapToTheCanvasWorldAtTheCameraDepth) {
  Scene scene;
  EXPECT_EQ(Camera::main(&scene), nullptr);
  SceneObject* off = scene.createObject("Off");
  off->addComponent<Camera>()->setEnabled(false);
  SceneObject* cam = scene.createObject("Main Camera");
  cam->setLocalPosition({300, 400, -100});
  cam->addComponent<Camera>();
  ASSERT_EQ(Camera::main(&scene), cam->getComponent<Camera>());
  EXPECT_EQ(Camera::main(&scene)->screenToWorldPoint({12, 34, 1}), (Vec3{12, 34, -99}));
}

}  // namespace

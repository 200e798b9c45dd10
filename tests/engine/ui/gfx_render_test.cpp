// The renderer on a small fixture canvas: order, activity, groups, tints, mirroring,
// masks, canvas order, overlays and the offscreen capture.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/bridge/overlay.h"
#include "engine/core/scene.h"
#include "engine/render/scene_renderer.h"
#include "engine/ui/image.h"
#include "gfx_fixture.h"

namespace {

using namespace engine;
using namespace gfxtest;

// A 100 x 80 screen with one canvas at scale 1:
//   A    red    [10, 50] x [10, 50]
//   B    green  [30, 70] x [30, 70]        (later: over A)
//   C    blue   [30, 70] x [30, 70]        (inactive: skipped)
//   G    group alpha 0.5 with a white child [80, 90] x [60, 70]
//   T    white sprite tinted (1, 0.5, 0) at [80, 90] x [40, 50]
//   M    a 20 x 10 sprite, left red / right blue, turned (0, 180, 0), centred at (85, 20)
//   V    RectMask [60, 75] x [0, 10] with a yellow child [50, 100] x [0, 10]
class RenderFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // There is no CanvasScaler, so one canvas unit is one pixel and the coordinates below can be
    // read directly as probe positions.
    scene.setScreenSize(100, 80);
    canvasObj = scene.createUIObject("UICanvas");
    canvas = canvasObj->addComponent<Canvas>();
    addImage(place(scene, canvasObj, "A", 10, 10, 40, 40), solidSprite(4, 4, kRed));
    addImage(place(scene, canvasObj, "B", 30, 30, 40, 40), solidSprite(4, 4, kGreen));
    SceneObject* c = place(scene, canvasObj, "C", 30, 30, 40, 40);
    addImage(c, solidSprite(4, 4, kBlue));
    // C lies exactly over B and was added later, so it would turn B's pixels blue if it were
    // drawn.
    c->setActive(false);
    SceneObject* g = place(scene, canvasObj, "G", 80, 60, 10, 10);
    g->addComponent<CanvasGroup>()->alpha = 0.5f;
    SceneObject* gc = scene.createUIObject("W", g);
    // Anchors at opposite corners with a zero size delta stretch the child over its parent, so W
    // takes G's 10 x 10 square.
    gc->setAnchors({0, 0}, {1, 1});
    gc->setSizeDelta({0, 0});
    gc->setAnchoredPosition({0, 0});
    addImage(gc, solidSprite(2, 2, kWhite));
    addImage(place(scene, canvasObj, "T", 80, 40, 10, 10), solidSprite(2, 2, kWhite),
             Color{1, 0.5f, 0, 1});
    mirrored = place(scene, canvasObj, "M", 75, 15, 20, 10);
    // Moving the pivot to the middle and the position to (85, 20) leaves the rectangle at [75, 95]
    // x [15, 25] but makes it turn in place. About its lower-left corner, the half turn would
    // swing it over to x 55 to 75.
    mirrored->setPivot({0.5f, 0.5f});
    mirrored->setAnchoredPosition({85, 20});
    mirrored->setLocalEulerAngles({0, 180, 0});
    addImage(mirrored, halvesSprite(20, 10, kRed, kBlue));
    SceneObject* v = place(scene, canvasObj, "V", 60, 0, 15, 10);
    v->addComponent<RectMask>();
    // The child starts at 60 - 10 = 50 and ends at 100, so it sticks out of the mask on both sides
    // and both edges get tested.
    addImage(place(scene, v, "Y", -10, 0, 50, 10), solidSprite(2, 2, {255, 255, 0, 255}));
  }

  Image render() {
    Image out;
    renderScene(scene, out);
    return out;
  }

  Scene scene;
  SceneObject* canvasObj = nullptr;
  Canvas* canvas = nullptr;
  SceneObject* mirrored = nullptr;
};

TEST_F(RenderFixture, DrawsTheFixtureToExpectedPixels) {
  const Image img = render();
  // The size checks are fatal because the pixel helper counts rows from the image height and does
  // no bounds check of its own.
  ASSERT_EQ(img.width, 100);
  ASSERT_EQ(img.height, 80);
  struct Probe {
    int x, y;
    Rgba expected;
    const char* what;
  };
  // Half of 255 is 127.5, expected here as 128; the comparison allows a difference of 1 per
  // channel. The probes at x 74 and 76 lie on either side of the mask's edge at 75.
  const Probe probes[] = {
      {5, 5, kBlack, "background"},
      {15, 15, kRed, "A alone"},
      {40, 40, kGreen, "B over A, inactive C skipped"},
      {65, 65, kGreen, "B alone"},
      {85, 65, {128, 128, 128, 255}, "white at group alpha 0.5 over black"},
      {85, 45, {255, 128, 0, 255}, "tinted white"},
      {78, 20, kBlue, "mirrored: the sprite's right half on the left"},
      {92, 20, kRed, "mirrored: the sprite's left half on the right"},
      {55, 5, kBlack, "masked out, left of the viewport"},
      {62, 5, {255, 255, 0, 255}, "inside the viewport"},
      {74, 5, {255, 255, 0, 255}, "inside the viewport, last column"},
      {76, 5, kBlack, "masked out, right of the viewport"},
  };
  for (const Probe& p : probes) {
    const Rgba got = at(img, p.x, p.y);
    EXPECT_TRUE(near(got, p.expected)) << p.what << " at (" << p.x << ", " << p.y << "): got "
                                       << str(got) << ", expected " << str(p.expected);
  }
}

TEST_F(RenderFixture, OutputIsDeterministic) {
  // An angle off the axes gives slanted edges, where repeated runs would be most likely to differ;
  // the images must match exactly.
  scene.find("UICanvas/M")->setLocalEulerAngles({0, 180, 33});
  const Image a = render();
  const Image b = render();
  EXPECT_TRUE(a == b);
}

TEST_F(RenderFixture, DisabledGraphicAndInactiveCanvasDrawNothing) {
  // With B switched off and C still inactive, A shows through in the area where they overlap.
  scene.find("UICanvas/B")->getComponent<UIImage>()->setEnabled(false);
  EXPECT_TRUE(near(at(render(), 40, 40), kRed));
  canvasObj->setActive(false);
  const Image img = render();
  EXPECT_TRUE(near(at(img, 15, 15), kBlack));
  EXPECT_TRUE(near(at(img, 85, 45), kBlack));
}

TEST(RenderProjection, HalfTurnAboutYMirrorsTheRotation) {
  Scene scene;
  scene.setScreenSize(100, 100);
  SceneObject* root = scene.createUIObject("UICanvas");
  root->addComponent<Canvas>();
  SceneObject* o = scene.createUIObject("Layer", root);
  RenderTarget target(100, 100);
  // Covers no turn, a slanted one, a quarter turn and one beyond 180 degrees, so a wrong sign in a
  // sine or cosine term shows up.
  for (float z : {0.0f, 30.0f, 90.0f, 200.0f}) {
    o->setLocalEulerAngles({0, 180, z});
    const Affine2D m = target.objectToPixels(*o);
    const double cz = std::cos(z * kDeg2Rad), sz = std::sin(z * kDeg2Rad);
    // World [[-cos z, sin z], [sin z, cos z]], then y flipped into image rows.
    EXPECT_NEAR(m.a, -cz, 1e-5) << z;
    EXPECT_NEAR(m.c, sz, 1e-5) << z;
    EXPECT_NEAR(m.b, -sz, 1e-5) << z;
    EXPECT_NEAR(m.d, -cz, 1e-5) << z;
    // The layer sits in the middle of the 100 x 100 target, and the rotation must not move that
    // point.
    EXPECT_NEAR(m.tx, 50, 1e-4);
    EXPECT_NEAR(m.ty, 50, 1e-4);
  }
}

TEST(RenderCanvases, BySortingOrderThenRootOrder) {
  Scene scene;
  scene.setScreenSize(40, 40);
  // Builds one root canvas with a single filled rectangle, so the colour of a pixel tells which
  // canvas was drawn last there.
  auto makeCanvas = [&](const char* name, int order, float x, float y, float w, float h, Rgba c) {
    SceneObject* r = scene.createUIObject(name);
    r->addComponent<Canvas>()->sortingOrder = order;
    addImage(place(scene, r, "Fill", x, y, w, h), solidSprite(2, 2, c));
  };
  // Created in an order unlike the drawing order; "Base" and "Strip" share an order.
  makeCanvas("Popup", 5, 0, 20, 20, 20, kBlue);
  makeCanvas("Front", 2, 0, 0, 20, 40, kGreen);
  makeCanvas("Base", 1, 0, 0, 40, 40, kRed);
  makeCanvas("Back", -1, 0, 0, 40, 40, kWhite);
  makeCanvas("Strip", 1, 0, 0, 30, 10, {255, 0, 255, 255});
  std::vector<std::string> names;
  for (Canvas* c : canvasesInDrawingOrder(scene)) names.push_back(c->object()->name());
  // Sorted by order -1, 1, 1, 2, 5; Base and Strip tie, and Base comes first because its root was
  // created first.
  EXPECT_EQ(names, (std::vector<std::string>{"Back", "Base", "Strip", "Front", "Popup"}));
  Image img;
  renderScene(scene, img);
  // The probes sit where the canvases in question overlap. At (35, 35) there are just Back and
  // Base, (25, 5) lies right of Front's edge at x 20, and (5, 35) lies in Popup's square above
  // Strip.
  EXPECT_TRUE(near(at(img, 35, 35), kRed)) << "Base over Back: " << str(at(img, 35, 35));
  EXPECT_TRUE(near(at(img, 25, 5), {255, 0, 255, 255}))
      << "Strip over Base (same order, later root)";
  EXPECT_TRUE(near(at(img, 5, 5), kGreen)) << "Front over Strip";
  EXPECT_TRUE(near(at(img, 5, 35), kBlue)) << "Popup over Front";
}

TEST(RenderCanvases, OverlaysDrawOnTop) {
  Scene scene;
  scene.setScreenSize(40, 40);
  SceneObject* r = scene.createUIObject("UICanvas");
  r->addComponent<Canvas>();
  addImage(place(scene, r, "Fill", 0, 0, 40, 40), solidSprite(2, 2, kRed));
  // Overlays are not part of the scene, so one left by another test would be drawn here as well.
  // They are cleared again after rendering so that this one does not leak onward.
  bridge::clearOverlays();
  bridge::Overlay ov;
  ov.name = "test.card";
  ov.rect = bridge::OverlayRect::pixels(0, 0, 10, 10);  // top-left, y down
  ov.fill = {0, 0, 255, 255};
  bridge::setOverlay(ov);
  Image img;
  renderScene(scene, img);
  bridge::clearOverlays();
  // The overlay's top 10 rows are y 30 to 40 when counted upward, so (5, 35) is inside it and (15,
  // 35) is just to its right.
  EXPECT_TRUE(near(at(img, 5, 35), kBlue)) << str(at(img, 5, 35));
  EXPECT_TRUE(near(at(img, 15, 35), kRed));
}

TEST(RenderOffscreen, LaysTheCanvasOutForItsOwnTargetAndRestores) {
  Scene scene;
  scene.setScreenSize(800, 600);
  SceneObject* root = scene.createUIObject("ModelCanvas");
  root->addComponent<CanvasScaler>();  // 1080 x 1920, fit width
  Canvas* canvas = root->addComponent<Canvas>();
  // A 100 x 100 square in the top-right corner of the reference canvas.
  SceneObject* sq = scene.createUIObject("Corner", root);
  // Anchored to the top-right corner, the square moves with the canvas size, so its place in the
  // picture shows which layout was used.
  sq->setAnchors({1, 1}, {1, 1});
  sq->setPivot({1, 1});
  sq->setAnchoredPosition({0, 0});
  sq->setSizeDelta({100, 100});
  addImage(sq, solidSprite(2, 2, kGreen));

  const float screenScale = 800.0f / 1080.0f;
  // The canvas already has its screen layout at this point without an explicit call: 800 / 1080 is
  // about 0.741.
  ASSERT_NEAR(canvas->scaleFactor(), screenScale, 1e-6);
  const Vec2 screenSize = root->rect().size();

  const Image photo = renderCanvasOffscreen(canvas, 1080, 1920);
  ASSERT_EQ(photo.width, 1080);
  ASSERT_EQ(photo.height, 1920);
  // At 1080 x 1920 the scale is 1 and the square covers x 980 to 1080 and y 1820 to 1920. The next
  // two probes lie just outside it, one past the corner and one below.
  EXPECT_TRUE(near(at(photo, 1030, 1870), kGreen));
  EXPECT_TRUE(near(at(photo, 975, 1815), {0, 0, 0, 0})) << "outside the square: transparent";
  EXPECT_TRUE(near(at(photo, 1030, 1810), {0, 0, 0, 0}));

  // The screen layout is back.
  EXPECT_NEAR(canvas->scaleFactor(), screenScale, 1e-6);
  EXPECT_EQ(root->rect().size(), screenSize);
  EXPECT_EQ(root->localScale(), (Vec3{screenScale, screenScale, 1}));
  Image screen;
  renderScene(scene, screen);
  ASSERT_EQ(screen.width, 800);
  EXPECT_TRUE(near(at(screen, 770, 570), kGreen));  // 74 px square at the top right
  // The square's left edge is at about 800 - 74 = 726, so x 715 misses it. The screen's background
  // is opaque black, unlike the transparent one of the offscreen picture.
  EXPECT_TRUE(near(at(screen, 715, 570), kBlack));

  // A null canvas is accepted and gives a blank image of the requested size.
  EXPECT_TRUE(renderCanvasOffscreen(nullptr, 4, 4) == Image(4, 4));
}

}  // namespace

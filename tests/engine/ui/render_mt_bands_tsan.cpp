// Drawing a frame in bands on several threads: the pixels are exactly those of one
// thread, whatever the thread count, and recorded frames keep what they draw alive.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/particles.h"
#include "engine/core/scene.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/worker_pool.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "gfx_fixture.h"

namespace {

using namespace engine;
using namespace gfxtest;

// A premultiplied picture with a gradient and a transparent corner, so that every
// sampling path (copy, bilinear, padded edges, tint) shows its rounding.
SpritePtr gradientSprite(int w, int h) {
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = img.pixel(x, y);
      const int a = (x + y < 3) ? 0 : 128 + (x * 127) / std::max(1, w - 1);
      p[0] = static_cast<std::uint8_t>((x * 255 / std::max(1, w - 1)) * a / 255);
      p[1] = static_cast<std::uint8_t>((y * 255 / std::max(1, h - 1)) * a / 255);
      p[2] = static_cast<std::uint8_t>(((x ^ y) & 1 ? 200 : 40) * a / 255);
      p[3] = static_cast<std::uint8_t>(a);
    }
  return Sprite::fromImage("gradient", std::move(img));
}

// A 333 x 517 screen (bands do not divide it evenly) with every kind of drawing:
// full-screen magnified layers, a minified and a rotated sprite, a fractional
// translation, plain and rotated fills, a filtered material, a filled image, a masked
// scroll area with text (drawn through a scratch picture), unmasked text, a line, a
// particle burst and a canvas group; then a second canvas on top.
class BandFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    scene.setScreenSize(kW, kH);
    SceneObject* canvasObj = scene.createUIObject("ModelCanvas");
    canvasObj->addComponent<Canvas>();
    const SpritePtr grad = gradientSprite(24, 40);
    addImage(place(scene, canvasObj, "BG1", 0, 0, kW, kH), grad);
    addImage(place(scene, canvasObj, "BG2", -3.25f, 1.5f, kW + 7, kH - 2), grad,
             Color{1, 1, 1, 0.6f});
    addImage(place(scene, canvasObj, "Small", 20, 30, 9, 13), grad);
    addImage(place(scene, canvasObj, "Frac", 40.5f, 300.25f, 24, 40), grad);
    SceneObject* turned = place(scene, canvasObj, "Turned", 150, 200, 90, 60);
    turned->setPivot({0.5f, 0.5f});
    turned->setLocalEulerAngles({0, 0, 27});
    addImage(turned, grad, Color{0.9f, 0.7f, 1, 0.8f});
    SceneObject* fill = place(scene, canvasObj, "Fill", 10, 100, 200, 17);
    fill->addComponent<UIImage>()->color = Color{0.2f, 0.4f, 0.9f, 0.5f};
    SceneObject* tilted = place(scene, canvasObj, "TiltedFill", 200, 380, 80, 40);
    tilted->setLocalEulerAngles({0, 0, -15});
    tilted->addComponent<UIImage>()->color = Color{1, 0.5f, 0, 0.7f};
    UIImage* filtered = addImage(place(scene, canvasObj, "Photo", 180, 40, 120, 150), grad);
    gfxtest::registerTestShader();
    filtered->material = std::make_shared<Material>(gfxtest::kTestShader);
    filtered->ownMaterial().setFloat("_Gain", 0.7f);
    UIImage* bar = addImage(place(scene, canvasObj, "Bar", 30, 470, 250, 20), grad);
    bar->type = UIImage::Type::Filled;
    bar->fillAmount = 0.62f;

    SceneObject* chose = scene.createUIObject("ChoseCanvas");
    chose->addComponent<Canvas>();
    SceneObject* view = place(scene, chose, "View", 15, 140, 300, 95);
    view->addComponent<RectMask>();
    for (int i = 0; i < 6; ++i) {
      SceneObject* item =
          place(scene, view, "Item" + std::to_string(i), -20.0f + 60 * i, -10, 55, 70);
      addImage(item, grad, Color{1, 1 - 0.1f * i, 1, 1});
      SceneObject* label = place(scene, item, "Label", 0, 0, 55, 30);
      Text* t = label->addComponent<Text>();
      t->text = "Item " + std::to_string(i);
      t->fontSize = 13;
      t->alignment = TextAnchor::MiddleCenter;
    }
    SceneObject* title = place(scene, chose, "Title", 5, 250, 320, 40);
    Text* tt = title->addComponent<Text>();
    tt->text = "Banded frame\nsecond line";
    tt->fontSize = 17;
    tt->color = Color{1, 1, 0.6f, 0.9f};
    SceneObject* lineObj = place(scene, chose, "Line", 0, 0, 1, 1);
    auto* line = lineObj->addComponent<LineRenderer>();
    line->setPositions({{10, 10, 0}, {160, 90, 0}, {320, 20, 0}});
    line->startWidth = 3;
    line->endWidth = 7;
    line->endColor = Color{0, 1, 0.5f, 0.5f};
    SceneObject* group = place(scene, chose, "Group", 60, 330, 200, 120);
    group->addComponent<CanvasGroup>()->alpha = 0.55f;
    SceneObject* sparks = place(scene, group, "Sparks", 100, 60, 1, 1);
    auto* emitter = sparks->addComponent<ParticleEmitter>();
    emitter->playOnStart = false;
    emitter->burst = 40;
    emitter->round = true;
    emitter->size = 9;
    emitter->play();
    emitter->simulate(0.35f);
    addImage(place(scene, group, "Ghost", 10, 10, 80, 80), grad);
  }

  Image renderWith(int threads) {
    setRenderThreads(threads);
    Image out;
    renderScene(scene, out);
    return out;
  }

  void TearDown() override { setRenderThreads(0); }

  static constexpr int kW = 333, kH = 517;
  Scene scene;
};

TEST_F(BandFixture, EveryThreadCountGivesTheSameBytes) {
  const Image one = renderWith(1);
  ASSERT_EQ(one.width, kW);
  ASSERT_EQ(one.height, kH);
  // The frame is not trivially uniform: the layers, text and particles left marks.
  EXPECT_NE(at(one, 5, 5), at(one, 300, 400));
  for (int threads : {2, 3, 7, 16, 64}) {
    const Image many = renderWith(threads);
    ASSERT_EQ(many.rgba.size(), one.rgba.size());
    std::size_t firstDiff = one.rgba.size();
    for (std::size_t i = 0; i < one.rgba.size(); ++i)
      if (one.rgba[i] != many.rgba[i]) {
        firstDiff = i;
        break;
      }
    EXPECT_EQ(firstDiff, one.rgba.size())
        << threads << " threads differ at pixel (" << (firstDiff / 4) % kW << ", "
        << (firstDiff / 4) / kW << ")";
  }
  // Again, so a pool that already runs is reused and still agrees.
  EXPECT_TRUE(renderWith(7) == one);
  EXPECT_TRUE(renderWith(7) == one);
}

TEST_F(BandFixture, OffscreenCaptureAgreesAcrossThreadCounts) {
  Canvas* model = scene.find("ModelCanvas")->getComponent<Canvas>();
  setRenderThreads(1);
  const Image one = renderCanvasOffscreen(model, 200, 355);
  setRenderThreads(9);
  const Image many = renderCanvasOffscreen(model, 200, 355);
  EXPECT_TRUE(one == many);
}

// An image whose draw runs the base drawing twice with different parts shown, so its
// edge cache is rebuilt while the frame is still being recorded.
class TwiceImage : public UIImage {
 public:
  void draw(RenderTarget& target) const override {
    auto* self = const_cast<TwiceImage*>(this);
    self->type = Type::Filled;
    self->fillAmount = 1.0f;
    UIImage::draw(target);
    self->fillAmount = 0.4f;
    self->color = Color{1, 0.3f, 0.3f, 1};
    UIImage::draw(target);
    self->color = Color::white();
  }
};

TEST(RenderBands, RecordedFrameMatchesDrawingEachGraphicAtOnce) {
  Scene scene;
  scene.setScreenSize(120, 90);
  SceneObject* canvasObj = scene.createUIObject("UICanvas");
  Canvas* canvas = canvasObj->addComponent<Canvas>();
  SceneObject* o = place(scene, canvasObj, "Twice", 5, 5, 110, 80);
  auto* twice = o->addComponent<TwiceImage>();
  twice->sprite = gradientSprite(11, 9);
  SceneObject* label = place(scene, canvasObj, "Label", 0, 30, 120, 30);
  label->addComponent<Text>()->text = "Once";
  canvas->layout(120, 90);

  // Drawn at once, graphic by graphic, on a target that is not recording.
  RenderTarget direct(120, 90);
  twice->draw(direct);
  label->getComponent<Text>()->draw(direct);

  for (int threads : {1, 6}) {
    setRenderThreads(threads);
    RenderTarget recorded(120, 90);
    renderCanvas(*canvas, recorded);
    EXPECT_TRUE(recorded.image == direct.image) << threads << " threads";
  }
  setRenderThreads(0);
}

}  // namespace

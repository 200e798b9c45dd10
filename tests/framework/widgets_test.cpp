// Frame animation, the panel animator, the carousel tool and the small widgets.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll.h"
#include "framework/animation/FrameAnimator.h"
#include "framework/animation/FrameController.h"
#include "framework/animation/UIAnimator.h"
#include "framework/widgets/MainScrollView.h"
#include "framework/widgets/PinchZoom.h"
#include "framework/widgets/ScrollViewTool.h"
#include "framework/widgets/UniversalToggle.h"
#include "framework/widgets/temp2.h"

namespace {

// Builds small scenes by hand, fills in a widget's public fields, steps the scene and reads back
// sprites, positions, scales and counters. The frame animation tests share a fixture and advance
// by fixed steps, one per animation frame; the others mostly use frames of 1/60 s. Components that
// read their fields on starting are added between beginBatch and endBatch, so that they start with
// the fields already set. The blank sprites made here are told apart by name or size.
engine::SpritePtr sprite(const std::string& name, int w = 1, int h = 1) {
  return engine::Sprite::fromImage(name, engine::Image(w, h));
}

class Frames : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::setLogEcho(false);
    scene_.createObject("Controller")->addComponent<FrameController>();
    auto* o = scene_.createUIObject("Anim");
    img_ = o->addComponent<engine::UIImage>();
    scene_.beginBatch();
    ani_ = o->addComponent<FrameAnimator>();
    ani_->frameSprites = {sprite("a"), sprite("b"), sprite("c")};
    ani_->播放时长 = 0.06f;  // 0.02 s per frame: one fixed step each
    ani_->自动播放 = true;
    scene_.endBatch();
  }
  void fixedSteps(int n) {
    for (int i = 0; i < n; ++i) scene_.step(engine::Scene::kFixedStep);
  }
  engine::Scene scene_;
  engine::UIImage* img_ = nullptr;
  FrameAnimator* ani_ = nullptr;
};

TEST_F(Frames, LoopingPassRunsFrameCallbackThenCompletionOncePerPass) {
  ani_->循环播放 = true;
  std::vector<std::string> log;
  // A second handler for the same frame replaces this one, so "first" must not appear in the log.
  ani_->SetFrameEvent(2, [&] { log.push_back("first"); });
  ani_->SetFrameEvent(2, [&] { log.push_back("frame2:" + img_->sprite->name); });
  ani_->OnComplete([&] { log.push_back("done"); });
  // One step starts the animation and each pass takes three, so seven steps hold exactly two
  // passes. The log also shows that the sprite is already switched when the frame's handler runs.
  fixedSteps(7);
  EXPECT_EQ(log, (std::vector<std::string>{"frame2:c", "done", "frame2:c", "done"}));
}

TEST_F(Frames, PauseThenPlayRestartsOnlyWhenNotLooping) {
  fixedSteps(3);  // start + two frames shown
  ASSERT_NE(img_->sprite, nullptr);
  const int before = ani_->frameIndex;
  ani_->Pause();
  fixedSteps(3);
  EXPECT_EQ(ani_->frameIndex, before);
  ani_->Play();
  EXPECT_EQ(ani_->frameIndex, 0);
  ani_->循环播放 = true;
  fixedSteps(1);
  ani_->Pause();
  const int at = ani_->frameIndex;
  // While looping, Play resumes at the paused frame; without looping, the call above went back to
  // frame 0.
  ani_->Play();
  EXPECT_EQ(ani_->frameIndex, at);
}

TEST_F(Frames, IntervalTimerAndEmptyAnimator) {
  auto* c = FrameController::This;
  ASSERT_NE(c, nullptr);
  ani_->frameSprites.clear();
  ani_->frameIntervals = 1e30f;
  fixedSteps(5);  // no frames: never shows one, never fails
  scene_.step(0.25f);
  std::vector<bool> got;
  // Each call adds the 0.25 s delta: 0.25 and 0.5 are too little, 0.75 reaches the interval and
  // the timer starts over, so the fourth call is false again. Quarters are exact in binary, so no
  // rounding blurs the limit.
  for (int i = 0; i < 4; ++i) got.push_back(c->IsDeltaTime(0.75f));
  // The delta stays that of the last frame (0.25 s) between calls.
  EXPECT_EQ(got, (std::vector<bool>{false, false, true, false}));
}

TEST(Animator, SlideInFromLeftStartsOffScreenAndReturnsFadeOutShrinks) {
  engine::setLogEcho(false);
  engine::Scene scene;
  scene.setScreenSize(1080, 1920);
  auto* root = scene.createUIObject("Panel");
  auto* target = scene.createUIObject("Item", root);
  target->setSizeDelta({200, 100});
  auto* g = target->addComponent<engine::UIImage>();
  auto* shrink = scene.createUIObject("Shrink", root);
  auto* g2 = shrink->addComponent<engine::UIImage>();
  auto* hide = scene.createUIObject("Hide", root);
  hide->setActive(false);
  scene.beginBatch();
  auto* a = root->addComponent<UIAnimator>();
  a->自动播放 = true;
  // The hiding callback set on the second action acts on this object, not on that action's own
  // target.
  a->目标 = hide;
  a->动作列表.resize(2);
  a->动作列表[0].target = target;
  a->动作列表[0].action = UIAnimatorType::从左移入;
  a->动作列表[0].dur = 0.5f;
  a->动作列表[0].ease = 0;
  a->动作列表[1].target = shrink;
  a->动作列表[1].action = UIAnimatorType::渐小;
  a->动作列表[1].dur = 0.2f;
  a->动作列表[1].onComplete = UIAnimatorCallbackType::隐藏目标;
  scene.endBatch();
  // Both start in the same frame (no completion times). The screen's left edge is x 0 in
  // the root's space; the item jumps to it minus its width.
  EXPECT_FLOAT_EQ(target->localPosition().x, -200);
  // 15 frames are 0.25 s, half of the slide, so the item must be between both ends; after 40
  // frames, 0.667 s, it has arrived.
  for (int i = 0; i < 15; ++i) scene.step(1 / 60.0f);
  EXPECT_GT(target->localPosition().x, -200);
  EXPECT_LT(target->localPosition().x, 0);
  for (int i = 0; i < 25; ++i) scene.step(1 / 60.0f);
  EXPECT_NEAR(target->localPosition().x, 0, 1e-3);
  EXPECT_EQ(shrink->localScale(), (engine::Vec3{0, 0, 1}));
  EXPECT_NEAR(g2->color->a, 0, 1e-4);
  EXPECT_NEAR(g->color->a, 1, 1e-4);
  EXPECT_FALSE(hide->activeSelf());
  // The index has moved past the last of the two actions.
  EXPECT_EQ(a->playindex, 2);
  a->cb();  // nothing pending beyond the list: harmless
}

TEST(Carousel, ChangeGridValueSizesAVerticalGrid) {
  engine::setLogEcho(false);
  engine::Scene scene;
  auto* view = scene.createUIObject("View");
  view->addComponent<engine::ScrollRect>();
  auto* content = scene.createUIObject("Content", view);
  auto* grid = content->addComponent<engine::GridLayoutGroup>();
  // The last two values are the vertical padding, and their sum of 20 is what normalValue reports
  // below.
  grid->padding = {0, 0, 5, 15};
  for (int i = 0; i < 7; ++i) {
    auto* item = scene.createUIObject("Item", content);
    item->addComponent<engine::UIImage>()->sprite = sprite("s", 50, 100);
  }
  auto* tool = view->addComponent<ScrollViewTool>();
  tool->InitGridValue(10, 1);
  EXPECT_EQ(tool->itemValue, 100);
  EXPECT_EQ(tool->normalValue, 20);
  tool->ChangeGridValue(3);
  EXPECT_EQ(tool->itemNum, 3);
  // Three cells of 100, two gaps of 10 and the padding of 20 make 340. The seven children do not
  // enter the sum.
  EXPECT_EQ(tool->contentValue, 340);
  EXPECT_FLOAT_EQ(content->rect().height, 340);
  tool->ChangeGridValue(0);  // refused, logged
  EXPECT_EQ(tool->contentValue, 340);
}

TEST(SmallWidgets, ToggleWithOnlyOnSetAndPinchLimits) {
  engine::setLogEcho(false);
  engine::Scene scene;
  auto* o = scene.createUIObject("Toggle");
  auto* toggle = o->addComponent<engine::Toggle>();
  toggle->setIsOn(true);
  auto* onObj = scene.createUIObject("On", o);
  auto* onGraphic = onObj->addComponent<engine::UIImage>();
  scene.beginBatch();
  auto* u = o->addComponent<UniversalToggle>();
  // Only this graphic is assigned, so the widget has to work without a counterpart for the off
  // state.
  u->On = onGraphic;
  scene.endBatch();
  scene.step(1 / 60.0f);
  EXPECT_TRUE(onObj->activeSelf());
  toggle->setIsOn(false);
  EXPECT_FALSE(onObj->activeSelf());

  std::vector<engine::Vec2> touches;
  // Touches is static and the lambda refers to a local vector, so it must be cleared before the
  // test returns, or later calls would read a dead object.
  PinchZoom::Touches = [&] { return touches; };
  auto* pic = scene.createUIObject("Pic");
  auto* pinch = pic->addComponent<PinchZoom>();
  scene.step(1 / 60.0f);
  EXPECT_EQ(scene.targetFrameRate(), 60);
  struct Step {
    float distance;
    int fingers;
    float scale;
  };
  // The scale follows the ratio of finger distances and stays within 1 to 6: 100 to 300 gives 3,
  // and 800 would give 8 but stops at 6. A third finger ends the pinch, so 400 starts a new one at
  // scale 6, and 200 halves it to 3. At 10 the result would be 0.15 and is held at 1.
  const Step steps[] = {{100, 2, 1}, {300, 2, 3}, {800, 2, 6}, {800, 3, 6},
                        {400, 2, 6}, {200, 2, 3}, {10, 2, 1}};
  for (const auto& s : steps) {
    touches.assign(static_cast<std::size_t>(s.fingers), {0, 0});
    touches[1] = {s.distance, 0};
    scene.step(1 / 60.0f);
    EXPECT_FLOAT_EQ(pic->localScale().x, s.scale) << s.distance << " with " << s.fingers;
  }
  touches = {{5, 5}, {5, 5}};  // a pinch that starts at one point changes nothing
  scene.step(1 / 60.0f);
  touches = {};
  scene.step(1 / 60.0f);
  touches = {{5, 5}, {5, 5}};
  scene.step(1 / 60.0f);
  // The fingers spread from a start distance of zero, for which no ratio exists, so the scale has
  // to stay as it was.
  touches = {{5, 5}, {50, 5}};
  scene.step(1 / 60.0f);
  EXPECT_FLOAT_EQ(pic->localScale().x, 1);
  (void)pinch;
  PinchZoom::Touches = nullptr;
}

TEST(SmallWidgets, CoverScaleOfTemp2) {
  engine::Scene scene;
  auto* canvasObj = scene.createUIObject("Canvas");
  canvasObj->addComponent<engine::Canvas>();
  canvasObj->addComponent<engine::CanvasScaler>();
  canvasObj->setSizeDelta({1080, 1920});
  auto* o = scene.createUIObject("Cover", canvasObj);
  o->setSizeDelta({540, 1200});
  o->addComponent<temp2>();
  scene.step(1 / 60.0f);
  // The width needs 1080 / 540 = 2 and the height 1920 / 1200 = 1.6; the larger factor wins, so
  // that both sides are covered.
  EXPECT_FLOAT_EQ(o->localScale().x, 2);
}

}  // namespace

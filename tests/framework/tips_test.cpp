// The tip's rise and fade, and the loading cover's sequence.
#include <gtest/gtest.h>

#include "engine/platform/services.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/panels/UILoding.h"
#include "framework/panels/UITips.h"
#include "startup_fixture.h"

namespace startup_test {
namespace {

// Exercises the tip popup and the loading cover inside a booted game. The fixture boots, runs one
// frame and looks up the tip object with its component; the tests then trigger it through the
// facade, let simulated time pass and read back height, alpha, text and active state. Every tip
// runs through rise, stay, fade and hide, so the checks depend on the time summed up since the
// last ShowTips call. The cover test fetches its own panel from the facade's panel table.
class Tips : public GameBoot {
 protected:
  void SetUp() override {
    GameBoot::SetUp();
    Boot();
    Frames(1);
    tip = scene->find("UICanvas/UITips");
    ASSERT_NE(tip, nullptr);
    tips = tip->getComponent<UITips>();
    ASSERT_NE(tips, nullptr);
  }
  float BgY() const { return tips->bg->object()->localPosition().y; }
  engine::SceneObject* tip = nullptr;
  UITips* tips = nullptr;
};

// The world rectangle of an object (its four corners' bounds).
engine::LocalRect WorldBounds(const engine::SceneObject* o) {
  // The bounds start from corner 0, not from zero, so a rectangle away from the origin is not
  // stretched to reach it.
  engine::Vec3 c[4];
  o->worldCorners(c);
  float x0 = c[0].x, y0 = c[0].y, x1 = c[0].x, y1 = c[0].y;
  for (const auto& p : c) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}
// The comparisons are strict, so rectangles that only share an edge do not overlap: x 0..2 against
// x 2..4 fails on 2 < 2.
bool Overlap(const engine::LocalRect& a, const engine::LocalRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST_F(Tips, TheNoNetworkTipKeepsClearOfTheDialogsTitle) {
  engine::platform::setReachability(engine::platform::Reachability::NotReachable);
  facade->IsToUINoNetWork([] {});
  engine::SceneObject* title = scene->find("UICanvas/UINoNetwork/BG/Window/TxtTitle");
  ASSERT_NE(title, nullptr);
  ASSERT_TRUE(title->activeInHierarchy());
  ASSERT_TRUE(tip->activeSelf());
  EXPECT_EQ(tips->txtTips->text, "NoNetWork!");
  const engine::LocalRect titleRect = WorldBounds(title);
  // Over the whole rise of the tip, at its start and at its end.
  for (int i = 0; i < 3; ++i) {
    // The samples fall at 0, 0.8 and 1.6 s.
    EXPECT_FALSE(Overlap(WorldBounds(tips->bg->object()), titleRect)) << BgY();
    Seconds(0.8f);
  }
  engine::platform::setReachability(engine::platform::Reachability::ViaLocalAreaNetwork);
}

TEST_F(Tips, StaysVisibleThenFadesAndHides) {
  facade->ShowTips("No ADS", 1);
  EXPECT_TRUE(tip->activeSelf());
  EXPECT_EQ(tips->txtTips->text, "No ADS");
  Seconds(0.9f);
  EXPECT_FLOAT_EQ(tips->txtTips->color->a, 1);
  // The background is translucent even at full strength, about 0.549, so it is held against its
  // own value and not against 1.
  EXPECT_NEAR(tips->bg->color->a, 140.0f / 255.0f, 1e-6);
  EXPECT_GT(BgY(), 0);
  Seconds(0.6f);  // 1.5 s: fading
  EXPECT_GT(tips->txtTips->color->a, 0);
  EXPECT_LT(tips->txtTips->color->a, 1);
  Seconds(0.55f);  // past 2 s: gone, and reset for the next tip
  EXPECT_FALSE(tip->activeSelf());
  EXPECT_FLOAT_EQ(BgY(), 0);
  EXPECT_FLOAT_EQ(tips->txtTips->color->a, 1);
}

TEST_F(Tips, ALongerStayDelaysTheFadeButNotTheRise) {
  facade->ShowTips("Payment failed", 3);
  Seconds(2.1f);
  // The rise is complete at 50 by 2.1 s although the stay lasts 3 s. The fade then takes the
  // fourth second, so 3.4 s lies inside it and 4.1 s after it.
  EXPECT_FLOAT_EQ(BgY(), 50);
  Seconds(0.8f);  // 2.9 s
  EXPECT_FLOAT_EQ(tips->txtTips->color->a, 1);
  EXPECT_TRUE(tip->activeSelf());
  Seconds(0.5f);  // 3.4 s
  EXPECT_LT(tips->txtTips->color->a, 1);
  Seconds(0.7f);  // 4.1 s
  EXPECT_FALSE(tip->activeSelf());
}

TEST_F(Tips, ANewTipRestartsTheSequence) {
  facade->ShowTips("first", 1);
  Seconds(0.5f);
  float risen = BgY();
  EXPECT_GT(risen, 0);
  // No frame runs between this call and the checks, so ShowTips itself must put the height back to
  // 0.
  facade->ShowTips("second", 1);
  EXPECT_EQ(tips->txtTips->text, "second");
  EXPECT_FLOAT_EQ(BgY(), 0);
  Seconds(1.9f);  // 2.4 s after the first: the first's fade would have hidden it
  EXPECT_TRUE(tip->activeSelf());
  Seconds(0.2f);  // 2.1 s after the second
  EXPECT_FALSE(tip->activeSelf());
}

TEST_F(Tips, LoadingCoverStepsThroughItsTextsThenHides) {
  auto* cover = dynamic_cast<UILoding*>(facade->currentScenePanelDic.find("UILoading")->second);
  ASSERT_NE(cover, nullptr);
  ASSERT_NE(cover->text, nullptr);
  ASSERT_NE(cover->mask, nullptr);
  EXPECT_FALSE(cover->object()->activeSelf());
  cover->EnterPanel();
  EXPECT_TRUE(cover->object()->activeSelf());
  EXPECT_EQ(cover->object()->siblingIndex(), cover->object()->parent()->childCount() - 1);
  EXPECT_EQ(cover->text->text, "Loading.");
  Frames(11);  // 0.183 s
  EXPECT_EQ(cover->text->text, "Loading.");
  Frames(2);  // 0.217 s
  EXPECT_EQ(cover->text->text, "Loading..");
  Frames(2);  // 0.25 s
  EXPECT_EQ(cover->text->text, "Loading...");
  // This brings the total to 0.5 s, when the mask is already fading but the object is still
  // active; by 0.85 s it has hidden itself.
  Seconds(0.25f);
  EXPECT_TRUE(cover->object()->activeSelf());
  EXPECT_LT(cover->mask->color->a, 1);
  Seconds(0.35f);
  EXPECT_FALSE(cover->object()->activeSelf());

  cover->EnterPanel();  // each entry starts again from full cover
  EXPECT_FLOAT_EQ(cover->mask->color->a, 1);
  EXPECT_FLOAT_EQ(cover->text->color->a, 1);
  EXPECT_EQ(cover->text->text, "Loading.");
}

}  // namespace
}  // namespace startup_test

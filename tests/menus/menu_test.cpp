// The main menu on the running game: side pages, open buttons, banner and no-ads button.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/bridge/overlay.h"
#include "engine/render/scene_renderer.h"
#include "menus/UICreate.h"
#include "menus/UIPanel.h"
#include "menus_fixture.h"
#include "standins/sdk/sdk_standin.h"

namespace menus_test {
namespace {

const std::string kMenu = "UICanvas/UIPanel/";

class MainMenu : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Boot();
    menu = facade->GetPanel<UIPanel>();
    ASSERT_NE(menu, nullptr);
  }
  UIPanel* menu = nullptr;
};

TEST_F(MainMenu, TogglingASidePageTwiceRestoresPageAndMarks) {
  struct Side {
    const char* toggle;
    const char* page;
  };
  for (Side side : {Side{"LeftButton", "LeftPage"}, Side{"RightButton", "RightPage"}}) {
    const std::string on = kMenu + side.toggle + "/On", off = kMenu + side.toggle + "/Off";
    const std::string page = kMenu + side.page;
    const bool pageShown = Active(page), onShown = Active(on), offShown = Active(off);
    ASSERT_NE(onShown, offShown) << side.toggle;

    const int clicks = Clicks();
    Click(kMenu + side.toggle);
    Frames(1);
    EXPECT_EQ(Clicks(), clicks + 1);
    EXPECT_EQ(Active(page), !pageShown) << side.page;
    EXPECT_EQ(Active(on), !onShown);
    EXPECT_EQ(Active(off), !offShown);

    Click(kMenu + side.toggle);
    Frames(1);
    EXPECT_EQ(Active(page), pageShown) << side.page;
    EXPECT_EQ(Active(on), onShown);
    EXPECT_EQ(Active(off), offShown);
  }
}

TEST_F(MainMenu, EveryOpenButtonClicksAndOpensItsDialog) {
  // Dialogs without an interstitial in front open in the same frame; the others after
  // the advertisement, which the desktop stand-in always has ready.
  struct Row {
    const char* button;
    const char* panel;
  };
  const Row rows[] = {
      {"LeftPage/SetButton", "UISetting"},
      {"LeftPage/NullADVButton", "UINoADV"},
      {"LeftPage/RangeButton", "UIRangeTips"},
      {"RightPage/StoreButton", "UIShop"},
  };
  for (const Row& row : rows) {
    const int clicks = Clicks();
    Click(kMenu + row.button);
    EXPECT_EQ(Clicks(), clicks + 1) << row.button;
    const std::string panel = std::string("UICanvas/") + row.panel;
    EXPECT_TRUE(Until([&] { return Active(panel); })) << row.panel;
    Find(panel)->setActive(false);
    PassAdGap();
  }
}

TEST_F(MainMenu, OpenButtonsClickEvenWhenTheDialogWaitsForTheNetwork) {
  engine::platform::setReachability(engine::platform::Reachability::NotReachable);
  const int clicks = Clicks();
  Click(kMenu + "RightPage/StoreButton");
  EXPECT_EQ(Clicks(), clicks + 1);
  Frames(2);
  EXPECT_FALSE(Active("UICanvas/UIShop"));
  EXPECT_TRUE(Active("UICanvas/UINoNetwork"));
}

TEST_F(MainMenu, OperationsWithoutAControlOpenTheOffersAndUIOpenFindsNothing) {
  menu->MovePoints();
  EXPECT_TRUE(Active("UICanvas/UIPoints"));
  menu->MoveADV();
  EXPECT_TRUE(Active("UICanvas/UIADV"));
  const int clicks = Clicks();
  menu->MoveOpen();  // no panel of that name: only the click
  EXPECT_EQ(Clicks(), clicks + 1);
}

TEST_F(MainMenu, ANewPlayerGetsTheBannerRequest) {
  const auto banners = sdk->calls("CreateBanner");
  ASSERT_EQ(banners.size(), 1u);
  EXPECT_TRUE(Active(kMenu + "LeftPage/NullADVButton"));
}

// A rectangle on the screen in pixels, y up.
struct ScreenRect {
  float x0, y0, x1, y1;
  ScreenRect meet(const ScreenRect& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  }
  bool empty() const { return x1 - x0 < 0.5f || y1 - y0 < 0.5f; }
  bool covers(const ScreenRect& o) const {
    return x0 <= o.x0 && y0 <= o.y0 && x1 >= o.x1 && y1 >= o.y1;
  }
};

ScreenRect boundsOf(const engine::SceneObject& o) {
  engine::Vec3 c[4];
  o.worldCorners(c);
  ScreenRect r{c[0].x, c[0].y, c[0].x, c[0].y};
  for (const auto& p : c) {
    r.x0 = std::min(r.x0, p.x), r.y0 = std::min(r.y0, p.y);
    r.x1 = std::max(r.x1, p.x), r.y1 = std::max(r.y1, p.y);
  }
  return r;
}

struct ShownButton {
  std::string path;
  ScreenRect rect;  // what shows of it: inside the screen and every mask above it
};

// Every button a player can see and press: active, enabled, and not wholly clipped
// away. A backdrop button that covers its whole panel (a tap outside closes the panel)
// is left out.
std::vector<ShownButton> shownButtons(engine::Scene& scene) {
  std::vector<ShownButton> out;
  const ScreenRect screen{0, 0, static_cast<float>(scene.screenWidth()),
                          static_cast<float>(scene.screenHeight())};
  for (engine::SceneObject* root : scene.roots()) {
    if (!root) continue;
    for (engine::Button* b : root->getComponentsInChildren<engine::Button>()) {
      if (!b->isActiveAndEnabled()) continue;
      const engine::SceneObject* o = b->object();
      ScreenRect r = boundsOf(*o).meet(screen);
      const engine::SceneObject* panel = o;
      for (const engine::SceneObject* a = o->parent(); a; a = a->parent()) {
        if (a->getComponent<engine::RectMask>()) r = r.meet(boundsOf(*a));
        if (a->parent() && !a->parent()->parent()) panel = a;  // the canvas's child
      }
      if (r.empty()) continue;
      if (panel != o && boundsOf(*o).covers(boundsOf(*panel))) continue;
      out.push_back({o->path(), r});
    }
  }
  return out;
}

// No two shown buttons overlap, and none meets the banner as the SDK stand-in draws it.
void expectUncrowded(engine::Scene& scene) {
  const auto buttons = shownButtons(scene);
  EXPECT_GT(buttons.size(), 20u);
  for (std::size_t i = 0; i < buttons.size(); ++i)
    for (std::size_t j = i + 1; j < buttons.size(); ++j)
      EXPECT_TRUE(buttons[i].rect.meet(buttons[j].rect).empty())
          << buttons[i].path << " overlaps " << buttons[j].path;
  for (const auto& overlay : engine::bridge::overlaySnapshot()) {
    if (overlay.name != standins::kBannerOverlay || !overlay.visible) continue;
    const auto px =
        engine::bridge::resolveOverlayRect(overlay.rect, scene.screenWidth(), scene.screenHeight());
    const float h = static_cast<float>(scene.screenHeight());
    const ScreenRect banner{static_cast<float>(px.x), h - static_cast<float>(px.y + px.h),
                            static_cast<float>(px.x + px.w), h - static_cast<float>(px.y)};
    for (const auto& b : buttons)
      EXPECT_TRUE(b.rect.meet(banner).empty()) << b.path << " is under the banner";
  }
}

// The main screen at 1080 x 1920 with a character being edited (the picker closed).
class MainScreen : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Boot();
    ASSERT_EQ(scene->screenWidth(), 1080);
    ASSERT_EQ(scene->screenHeight(), 1920);
    facade->GetPanel<UICreate>("UICreate")->Create(1);
    Seconds(1);
    ASSERT_FALSE(Active("UICanvas/UICreate"));
  }
};

TEST_F(MainScreen, NoTwoButtonsOverlapAndNoneIsUnderTheBanner) {
  const auto overlays = engine::bridge::overlaySnapshot();
  ASSERT_TRUE(std::any_of(overlays.begin(), overlays.end(), [](const auto& o) {
    return o.name == standins::kBannerOverlay && o.visible;
  })) << "no banner to check against";
  expectUncrowded(*scene);
}

TEST_F(MainScreen, WithoutTheBannerNoTwoButtonsOverlap) {
  pm->isVip = 1;
  facade->ToVip();  // the banner goes, and the no-ads button
  Frames(1);
  expectUncrowded(*scene);
}

// A player who bought no-ads earlier: no banner request, no no-ads button.
class VipMainMenu : public GameFixture {};

TEST_F(VipMainMenu, NoBannerAndNoNoAdsButtonAfterARestart) {
  Boot();
  pm->isVip = 1;
  facade->ToVip();
  Shutdown();  // the progress record keeps isVip
  sdk->clearJournal();
  Boot();
  EXPECT_EQ(pm->isVip, 1);
  EXPECT_EQ(Calls("CreateBanner"), 0u);
  EXPECT_FALSE(Active(kMenu + "LeftPage/NullADVButton"));
  EXPECT_TRUE(Active("UICanvas/UIPanel"));
}

}  // namespace
}  // namespace menus_test

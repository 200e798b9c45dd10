// The main menu on the running game: side pages, open buttons, banner and no-ads button.
#include <gtest/gtest.h>

#include "menus/UIPanel.h"
#include "menus_fixture.h"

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

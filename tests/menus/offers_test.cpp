// The points store, the watch-ad offer with its price notice and the coin pack.
#include <gtest/gtest.h>

#include "data/player/DataManager.h"
#include "framework/events/EventManager.h"
#include "framework/events/EventName.h"
#include "menus/ItemBrainCoin.h"
#include "menus/PointItemController.h"
#include "menus/UIPoints.h"
#include "menus_fixture.h"

namespace menus_test {
namespace {

// Clicks through the points packs and the watch-ad offer on a booted game, and calls the coin
// pack's payment callback directly. The two fixtures open their panel in SetUp, so each of their
// tests starts with it on screen and reads results from the views, the player data and the
// recorded SDK calls. The coin test boots no game: it works on the shared DataManager instance and
// runs the main-thread queue by hand.
const std::string kPoints = "UICanvas/UIPoints/BG/Scroll View/Viewport/Content/PointItem_";

class Points : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Boot();
    points = facade->GetPanel<UIPoints>();
    ASSERT_NE(points, nullptr);
    points->EnterPanel();
    ASSERT_TRUE(Active("UICanvas/UIPoints"));
  }
  // Which of the item's views are shown: Seedetails, Close, Explain, Img_ShopEnd,
  // Title, Purchased.
  std::string Views(const char* character) const {
    // One digit per view in list order, so "100010" means that just Seedetails and Title are
    // shown.
    std::string out;
    for (const char* child :
         {"Seedetails", "Close", "Explain", "Img_ShopEnd", "Title", "Purchased"})
      out += Active(kPoints + character + "/" + child) ? '1' : '0';
    return out;
  }
  UIPoints* points = nullptr;
};

TEST_F(Points, TextsOfThePacksAndTheMissingRowsAreEmpty) {
  EXPECT_EQ(TextAt(kPoints + std::string("Ridad/Money")), "1400 Points");
  EXPECT_EQ(TextAt(kPoints + std::string("Ridad/Title")), "Add 450 Tolbe Series Outfits!!");
  EXPECT_EQ(TextAt(kPoints + std::string("Zodo/Title")), "2title");
  // The packs of the characters 3 to 5 name text rows the table does not hold.
  for (const char* c : {"Rerer", "Zaza", "Vevedu"}) {
    EXPECT_EQ(TextAt(kPoints + c + "/Title"), "") << c;
    EXPECT_EQ(TextAt(kPoints + c + "/Explain"), "") << c;
  }
  EXPECT_EQ(TextAt(kPoints + std::string("Vevedu/Money")), "2402 Points");
}

TEST_F(Points, DetailsAndBackReturnEachItemToItsCollapsedView) {
  // Rerer is the only pack still for sale with fresh tables.
  EXPECT_EQ(Views("Rerer"), "100010");
  // Ridad is already owned: its collapsed view shows Img_ShopEnd and Purchased in place of Title.
  EXPECT_EQ(Views("Ridad"), "100101");
  // Both items are expanded before either is closed, so each Close has to bring back the collapsed
  // view of its own item, for sale or owned.
  for (const char* c : {"Rerer", "Ridad"}) {
    Click(kPoints + c + "/Seedetails");
    EXPECT_EQ(Views(c), "011100") << c;
  }
  Click(kPoints + std::string("Rerer/Close"));
  Click(kPoints + std::string("Ridad/Close"));
  EXPECT_EQ(Views("Rerer"), "100010");
  EXPECT_EQ(Views("Ridad"), "100101");
}

TEST_F(Points, BuyingAPackOwnsItOnceAndForAll) {
  // Guards the premise: with the pack already owned, the click below would prove nothing.
  ASSERT_EQ(pm->shopDataDic.at(CharcterType::Rerer).isLock, 1);
  Click(kPoints + std::string("Rerer/Money"));
  EXPECT_EQ(pm->shopDataDic.at(CharcterType::Rerer).isLock, 0);
  EXPECT_EQ(Views("Rerer"), "100101");
  Click(kPoints + std::string("Rerer/Money"));  // owned: nothing more
  EXPECT_EQ(Views("Rerer"), "100101");
  // Pack purchases here do not go through the SDK's payment call.
  EXPECT_EQ(Calls("Pay"), 0u);
}

// ---- watch-ad offer and price notice

class Offer : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Boot();
    facade->GetPanel<IBasePanel>("UIADV")->EnterPanel();
    ASSERT_TRUE(Active("UICanvas/UIADV"));
  }
};

TEST_F(Offer, AWatchedAdvertisementLeadsToThePriceNotice) {
  PassAdGap();
  Click("UICanvas/UIADV/BG/ViewButton");
  EXPECT_TRUE(Active("UICanvas/UIADV"));
  ASSERT_TRUE(Until([&] { return Active("UICanvas/UIPrice"); }));
  EXPECT_FALSE(Active("UICanvas/UIADV"));
  for (const char* button : {"ConfirmButton", "CloseButton"}) {
    // Each button closes the notice, so it is entered again for the second round.
    facade->GetPanel<IBasePanel>("UIPrice")->EnterPanel();
    // Taken after entering, so the difference covers the button's click alone.
    const int clicks = Clicks();
    Click(std::string("UICanvas/UIPrice/BG/") + button);
    EXPECT_FALSE(Active("UICanvas/UIPrice"));
    EXPECT_EQ(Clicks(), clicks + 1);
  }
}

TEST_F(Offer, AnUnwatchedAdvertisementKeepsTheOfferOpen) {
  sdk->setDefaultReady(false);
  PassAdGap();
  Click("UICanvas/UIADV/BG/ViewButton");
  // A fixed wait, because the test looks for something that must not happen and Until would have
  // no condition to stop on.
  Seconds(2);
  EXPECT_TRUE(Active("UICanvas/UIADV"));
  EXPECT_FALSE(Active("UICanvas/UIPrice"));
  Click("UICanvas/UIADV/BG/CancelButton");
  EXPECT_FALSE(Active("UICanvas/UIADV"));
}

// ---- coin pack

TEST(CoinPack, OnlyAPaymentOfTheOrderedProductGrantsCoinsOnTheMainThread) {
  // No fixture boots the game here, so the test names its own thread as the main one.
  engine::markMainThread();
  // A reference into the shared player data: a grant shows up here directly, and the last line
  // puts the old value back for later tests.
  double& balance = DataManager::Instance().playerData.brainPower;
  const double start = balance;
  ItemBrainCoin::OnPayed("com.coins.50", 50, "order-1", "com.coins.other");
  // Draining the queue shows that the mismatched product left no grant waiting in it.
  EventManager::MainThreadCall();
  EXPECT_EQ(balance, start);

  int changes = 0;
  // The handler is kept in a variable so that the same one can be removed. It captures a local by
  // reference and must not stay registered after the test returns.
  auto handler = EventHandler::Of(std::function<void()>([&] { ++changes; }));
  EventManager::AddEvent(EventName::OnPlayerDataChange, handler);
  ItemBrainCoin::OnPayed("com.coins.50", 50, "order-2", "com.coins.50");
  EXPECT_EQ(balance, start);  // queued, not yet granted
  EventManager::MainThreadCall();
  EXPECT_EQ(balance, start + 50);
  EXPECT_EQ(changes, 1);
  EventManager::RemoveEvent(EventName::OnPlayerDataChange, handler);
  balance = start;
}

}  // namespace
}  // namespace menus_test

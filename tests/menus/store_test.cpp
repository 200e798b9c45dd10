// The store, the no-ads purchase and the unlock entry, on the running game.
#include <gtest/gtest.h>

#include "data/tables/Tables.h"
#include "editor/ChosePanel.h"
#include "editor/ContentController.h"
#include "framework/Tool.h"
#include "menus/PartsItemController.h"
#include "menus/ShopItemController.h"
#include "menus/UINoADV.h"
#include "menus/UIShop.h"
#include "menus/UIUnlock.h"
#include "menus_fixture.h"

namespace menus_test {
namespace {

// Buys packs, watches advertisements and unlocks parts on a booted game, then compares labels,
// button states and the lock fields of the player data. The fixtures boot the game and fetch their
// panels, and the tests open the panels themselves. Payment and reward results arrive some frames
// after the request, so tests check that nothing has changed yet and then step with Until. Where
// nothing may change at all, they let a fixed time pass instead. A lock value of 0 means owned or
// open.
const std::string kShop = "UICanvas/UIShop/BG/Scroll View/Viewport/Content/";

class Store : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Boot();
    shop = facade->GetPanel<UIShop>();
    ASSERT_NE(shop, nullptr);
  }
  // The store opens through the default entry: after an interstitial when one plays.
  void OpenStore() {
    shop->EnterPanel();
    ASSERT_TRUE(Until([&] { return Active("UICanvas/UIShop"); }));
  }
  std::string PackText(const char* character) const {
    return TextAt(kShop + "ShopItem_" + character + "/ButPage/btn_Buy/Money");
  }
  // The label counts watched advertisements, as in "Watch(1/2)", and turns to "Owned" when the
  // bundle is complete.
  std::string BundleText(int id) const {
    return TextAt(kShop + "PartsItem_" + std::to_string(id) + "/btn_ADV/txt_Watch");
  }
  engine::Button* Buy(const char* character) const {
    return Find(kShop + "ShopItem_" + character + "/ButPage/btn_Buy")
        ->getComponent<engine::Button>();
  }
  UIShop* shop = nullptr;
};

TEST_F(Store, FreshTablesShowThePriceOfTheOnePackForSaleAndOwnedElsewhere) {
  OpenStore();
  const std::pair<const char*, const char*> packs[] = {{"Ridad", "Owned"},
                                                       {"Zodo", "Owned"},
                                                       {"Rerer", "$4.99"},
                                                       {"Zaza", "Owned"},
                                                       {"Vevedu", "Owned"}};
  for (auto [character, text] : packs) {
    EXPECT_EQ(PackText(character), text) << character;
    // The expected button state follows from the label: "$4.99" must leave the button enabled,
    // "Owned" must disable it.
    EXPECT_EQ(Buy(character)->interactable, std::string(text) != "Owned") << character;
  }
  for (int id = 1; id <= 6; ++id) EXPECT_EQ(BundleText(id), "Watch(0/2)") << id;
  // The restore buttons stay hidden.
  EXPECT_FALSE(Active(kShop + "ShopItem_Rerer/ButPage/btn_Restor"));
}

TEST_F(Store, BuyingThePackThroughTheStandInOwnsItAndDisablesItsButton) {
  OpenStore();
  Click(kShop + "ShopItem_Rerer/ButPage/btn_Buy");
  // The request goes out during the click itself; the ownership checked below follows only after
  // more frames.
  ASSERT_EQ(Calls("Pay"), 1u);
  ASSERT_TRUE(Until([&] { return PackText("Rerer") == "Owned"; }));
  EXPECT_EQ(pm->shopDataDic.at(CharcterType::Rerer).isLock, 0);
  EXPECT_FALSE(Buy("Rerer")->interactable);
  EXPECT_NE(sdk->calls("Pay")[0].args.empty(), true);
}

// A player state in which a pack without a price row is still locked.
class StoreWithUnpricedPack : public Store {
 protected:
  // The factory has to be replaced before Store::SetUp boots the game, so that the game starts
  // with the changed lock. The lambda reads the data folder when it is called, not when it is
  // installed here.
  void SetUp() override {
    GameManager::MakePlayerManager = [this] {
      auto made = std::make_unique<PlayerManager>(data.string());
      made->shopDataDic.at(CharcterType::Zodo).isLock = 1;
      return made;
    };
    Store::SetUp();
  }
};

TEST_F(StoreWithUnpricedPack, ItsBuyButtonAsksForNoPayment) {
  // A shopID of -1 marks the pack as having no price row, which is the case under test.
  ASSERT_EQ(pm->shopDataDic.at(CharcterType::Zodo).shopID, -1);
  OpenStore();
  // The label still shows a dollar amount, taken from the pack's own data, although the button
  // leads to no payment.
  EXPECT_EQ(PackText("Zodo"),
            "$" + Tool::GeneralFormat(pm->shopDataDic.at(CharcterType::Zodo).dollar));
  Click(kShop + "ShopItem_Zodo/ButPage/btn_Buy");
  Seconds(1);
  EXPECT_EQ(Calls("Pay"), 0u);
  EXPECT_EQ(pm->shopDataDic.at(CharcterType::Zodo).isLock, 1);
}

TEST_F(Store, AnAdBundleOpensItsPartsAfterItsSecondAdvertisement) {
  const PartsData& bundle = pm->shopPartLockDataDic.at(1);
  ASSERT_EQ(bundle.advSumTime, 2);
  // The parts are joined by '&', so "a&b" gives "a". With no separator, find returns npos and
  // substr takes the whole text.
  const std::string part = bundle.parts.substr(0, bundle.parts.find('&'));
  ASSERT_EQ(pm->GetShopPartIsLock(part), 1);
  OpenStore();
  PassAdGap();  // the interstitial in front of the store started the gap

  const std::string button = kShop + "PartsItem_1/btn_ADV";
  // Compared as a difference, so advertisements shown earlier do not matter.
  const std::size_t adsBefore = Calls("ShowRewardVideoAd");
  Click(button);
  ASSERT_EQ(Calls("ShowRewardVideoAd"), adsBefore + 1);
  // Nothing changes before the advertisement has been watched.
  EXPECT_EQ(BundleText(1), "Watch(0/2)");
  ASSERT_TRUE(Until([&] { return BundleText(1) == "Watch(1/2)"; }));
  // One of two advertisements raises the count but opens no part yet.
  EXPECT_EQ(pm->GetShopPartIsLock(part), 1);

  // The first rewarded advertisement starts a gap of its own, which has to pass before the second
  // click.
  PassAdGap();
  Click(button);
  ASSERT_TRUE(Until([&] { return BundleText(1) == "Owned"; }));
  // The count has reached advSumTime, 2 of 2, and that opens the parts and disables the button.
  EXPECT_EQ(pm->shopPartLockDataDic.at(1).advTime, 2);
  EXPECT_FALSE(Find(button)->getComponent<engine::Button>()->interactable);
  EXPECT_EQ(pm->GetShopPartIsLock(part), 0);
  // The other bundles are untouched.
  EXPECT_EQ(BundleText(2), "Watch(0/2)");
}

TEST_F(Store, ARefusedAdvertisementChangesNoBundle) {
  // With no advertisement ready, the click must not count as a watched one: advTime stays 0.
  sdk->setDefaultReady(false);
  OpenStore();
  Click(kShop + "PartsItem_3/btn_ADV");
  Seconds(2);
  EXPECT_EQ(BundleText(3), "Watch(0/2)");
  EXPECT_EQ(pm->shopPartLockDataDic.at(3).advTime, 0);
}

// ---- no-ads

class NoAds : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Boot();
    dialog = facade->GetPanel<UINoADV>();
    ASSERT_NE(dialog, nullptr);
  }
  UINoADV* dialog = nullptr;
};

TEST_F(NoAds, BuyingClosesAtOnceAndThePaymentRemovesBannerAndButton) {
  // The banner is created once during boot, which gives the later ClearBanner something to remove.
  EXPECT_EQ(Calls("CreateBanner"), 1u);
  ASSERT_TRUE(Active("UICanvas/UIPanel/LeftPage/NullADVButton"));
  Click("UICanvas/UIPanel/LeftPage/NullADVButton");
  EXPECT_TRUE(Active("UICanvas/UINoADV"));
  EXPECT_FALSE(Active("UICanvas/UINoADV/BG/Panel/RestoreButton"));

  Click("UICanvas/UINoADV/BG/Panel/USDButton");
  EXPECT_FALSE(Active("UICanvas/UINoADV"));  // closed before the payment result
  // Closing the dialog grants nothing; isVip changes only when the payment result comes in.
  EXPECT_EQ(pm->isVip, 0);
  ASSERT_TRUE(Until([&] { return pm->isVip == 1; }));
  EXPECT_EQ(Calls("ClearBanner"), 1u);
  EXPECT_FALSE(Active("UICanvas/UIPanel/LeftPage/NullADVButton"));
}

TEST_F(NoAds, AFailedPaymentLeavesThePlayerWithAds) {
  // Scripts the reply to Pay as an error, so the same button click ends in a declined payment.
  sdk->setAnswers("Pay", {standins::SdkReply::payError(1, "declined")});
  dialog->EnterPanel();
  Click("UICanvas/UINoADV/BG/Panel/USDButton");
  Seconds(2);
  EXPECT_EQ(pm->isVip, 0);
  EXPECT_EQ(Calls("ClearBanner"), 0u);
  EXPECT_TRUE(Active("UICanvas/UIPanel/LeftPage/NullADVButton"));
}

// ---- unlock by rewarded advertisement

class Unlock : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Boot();
    chose = facade->GetPanel<ChosePanel>();
    unlock = facade->GetPanel<UIUnlock>();
    ASSERT_NE(chose, nullptr);
    ASSERT_NE(unlock, nullptr);
  }
  // Opens a new creation of Ridad and returns an ad-locked item of some open tab.
  ContentController* LockedItem() {
    // The parts offered depend on the character, so a creation must exist before the tabs are
    // searched.
    facade->Create(static_cast<int>(CharcterType::Ridad));
    Frames(2);
    for (PartSpriteType part : facade->GetCharcterAllPartType(0)) {
      // Some part types may have no tab; they are skipped before GetTabMessage is asked to open
      // one.
      if (!chose->tabDic.contains(part)) continue;
      chose->GetTabMessage(part, nullptr);
      Frames(1);
      // When the tab did not open, contentList still belongs to another one, and an item from it
      // would be paired with the wrong part.
      if (chose->curTab != part) continue;
      for (ContentController* item : chose->contentList)
        if (item->isADV) return item;
    }
    // Null when no open tab holds an ad-locked item; callers assert on it before use.
    return nullptr;
  }
  ChosePanel* chose = nullptr;
  UIUnlock* unlock = nullptr;
};

TEST_F(Unlock, TheItemIsUnlockedAndChosenOnlyAfterTheAdvertisement) {
  ContentController* item = LockedItem();
  ASSERT_NE(item, nullptr) << "no ad-locked part in the open tabs";
  // Copied by value, because the item is pooled and its spriteName changes when it stands for
  // another entry.
  const std::string entry = item->spriteName;
  const PartSpriteType tab = chose->curTab;
  facade->PlayADVByUIUnlock(item, UIUnlock::Mode::TryOn, nullptr);
  EXPECT_FALSE(Active("UICanvas/UIUnlock"));
  // The request alone unlocks nothing: entry and item stay locked until the reward arrives.
  EXPECT_NE(pm->GetPartIsLock(entry), 0);
  EXPECT_TRUE(item->isADV);
  ASSERT_TRUE(Until([&] { return pm->GetPartIsLock(entry) == 0; }));
  EXPECT_FALSE(item->isADV);
  // The unlocked part is also worn: the model of the tab must be the resource at the item's
  // position.
  EXPECT_EQ(pm->GetModelData(tab)->spriteName,
            facade->GetResourceIDStructByIndex(tab, item->id, 0).modelID);
  // No item is left in the try-on state once the part is chosen.
  EXPECT_EQ(chose->tryContentItem, nullptr);
}

TEST_F(Unlock, ARewardAfterTheTabChangedUnlocksTheEntryAskedFor) {
  ContentController* item = LockedItem();
  ASSERT_NE(item, nullptr) << "no ad-locked part in the open tabs";
  const std::string entry = item->spriteName;
  const PartSpriteType tab = chose->curTab;
  // Tab and position are saved along with the name, since after the tab change the item can no
  // longer tell which entry was asked for.
  const int position = item->id;
  facade->PlayADVByUIUnlock(item, UIUnlock::Mode::TryOn, nullptr);
  // Before the reward arrives the player opens another tab: the pooled item now
  // stands for an entry of that tab.
  chose->GetTabMessage(PartSpriteType::身体, nullptr);
  Frames(1);
  ASSERT_NE(chose->curTab, tab);
  ASSERT_TRUE(Until([&] { return pm->GetPartIsLock(entry) == 0; }));
  // Checked against the saved tab and position: the reward must reach the entry of the request,
  // not the one the item shows now.
  EXPECT_EQ(pm->GetModelData(tab)->spriteName,
            facade->GetResourceIDStructByIndex(tab, position, 0).modelID);
  EXPECT_EQ(chose->GetTabContentID(tab), position);
  // The items of the tab now open keep the locks of their own entries.
  for (ContentController* shown : chose->contentList) {
    int lock = pm->GetPartIsLock(shown->spriteName);
    // Lock 1 marks an item as ad-locked in any case, lock 4 only while showADS is set. With lock 4
    // and showADS off, or with lock 0, isADV must be false.
    EXPECT_EQ(shown->isADV, lock == 1 || (lock == 4 && pm->showADS)) << shown->spriteName;
  }
}

}  // namespace
}  // namespace menus_test

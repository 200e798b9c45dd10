// The chooser panel on the real templates and generated content, the game running headless.
#include <gtest/gtest.h>

#include "engine/platform/services.h"
#include "engine/res/atlas.h"
#include "framework/factories/FactoryManager.h"
#include "tests/editor/editor_fixture.h"

namespace editor_test {
namespace {

using P = PartSpriteType;
using ChosePanelTest = EditorGame;

// A missing image gives the clear colour, so a comparison with white or grey fails instead of
// dereferencing null.
engine::Color ColorOf(const engine::UIImage* image) {
  return image ? image->color : engine::Color::clear();
}

TEST_F(ChosePanelTest, AfterALoadTheBodyTabIsOpenWithItsEntryFramed) {
  ASSERT_EQ(chose->curTab, P::身体);
  TabController* body = chose->tabDic[P::身体];
  EXPECT_TRUE(body->go_Chose->activeSelf());
  EXPECT_FALSE(body->go_Tab->activeSelf());
  // The stored index doubles as the position in contentList, so exactly the item at this position
  // may carry the frame.
  const int selected = Record(P::身体)->spriteIndex;
  EXPECT_EQ(body->contentID, selected);
  ASSERT_EQ(chose->contentList.size(), Entries(P::身体).size());
  for (int i = 0; i < static_cast<int>(chose->contentList.size()); ++i)
    EXPECT_EQ(chose->contentList[i]->go_Chose->activeSelf(), i == selected) << i;
  // The three controls follow entry 0 of the slot, not the selected entry. canColor and canMove
  // count only when they are 1, canClose for anything but 0.
  const auto first = facade->GetResourceIDStructByIndex(P::身体, 0, 0);
  EXPECT_EQ(chose->colorButton->object()->activeSelf(), first.canColor == 1);
  EXPECT_EQ(chose->moveButton->object()->activeSelf(), first.canMove == 1);
  EXPECT_EQ(chose->contentItemClose->activeSelf(), first.canClose != 0);
  // Only the character's tabs are shown.
  for (auto& [slot, tab] : chose->tabDic) {
    auto slots = facade->GetCharcterAllPartType(0);
    bool own = std::find(slots.begin(), slots.end(), slot) != slots.end();
    EXPECT_EQ(tab->object()->activeSelf(), own) << static_cast<int>(slot);
  }
}

TEST_F(ChosePanelTest, TheFourthCountedTabTapWaitsForAnInterstitial) {
  player->showADS = true;
  player->isVip = 0;
  Seconds(4);  // past the gap since any earlier advertisement
  sdk->clearJournal();
  // The second tap repeats the tab that is already open and is still counted: 衣服, 衣服, 头饰 should
  // leave playADSTime at 3 although only two different tabs were opened.
  const P taps[] = {P::衣服, P::衣服, P::头饰, P::嘴巴};
  for (int i = 0; i < 3; ++i) {
    chose->tabDic[taps[i]]->OnClick();
    Frames(1);
  }
  EXPECT_EQ(chose->curTab, P::头饰);
  EXPECT_EQ(chose->playADSTime, 3);
  EXPECT_TRUE(sdk->calls("ShowInterstitialAd").empty());

  chose->tabDic[taps[3]]->OnClick();
  Frames(1);
  EXPECT_EQ(sdk->calls("ShowInterstitialAd").size(), 1u);
  EXPECT_TRUE(chose->tabDic[P::嘴巴]->go_Chose->activeSelf());  // highlighted at once
  EXPECT_EQ(chose->curTab, P::头饰);                            // content waits
  // Time for the advertisement to run its course; only then does the waiting tab fill the content
  // list and the count return to 0.
  Seconds(2);
  EXPECT_EQ(chose->curTab, P::嘴巴);
  EXPECT_EQ(chose->playADSTime, 0);
  EXPECT_EQ(chose->contentList.size(), Entries(P::嘴巴).size());
}

// The tabs shown as chosen.
std::vector<P> Highlighted(ChosePanel* chose) {
  std::vector<P> out;
  for (auto& [slot, tab] : chose->tabDic)
    if (tab->go_Chose->activeSelf()) out.push_back(slot);
  return out;
}

TEST_F(ChosePanelTest, OneTabStaysHighlightedAfterARefusedAndThenAnAllowedSwitch) {
  player->showADS = true;
  player->isVip = 0;
  Seconds(4);
  // Stands for three counted taps, so the next tap is the fourth and has to ask for an
  // interstitial.
  chose->playADSTime = 3;
  engine::platform::setReachability(engine::platform::Reachability::NotReachable);
  chose->tabDic[P::嘴巴]->OnClick();  // needs the interstitial: the network gate refuses
  Frames(2);
  engine::SceneObject* noNetwork = scene->find("UICanvas/UINoNetwork");
  ASSERT_NE(noNetwork, nullptr);
  EXPECT_TRUE(noNetwork->activeSelf());
  EXPECT_EQ(chose->curTab, P::身体);                       // the content waits for the gate
  EXPECT_EQ(Highlighted(chose), std::vector<P>{P::嘴巴});  // the highlight moved before it

  // The network comes back and ads go off before the next taps, so each of them switches the
  // content within one frame.
  engine::platform::setReachability(engine::platform::Reachability::ViaLocalAreaNetwork);
  player->showADS = false;
  for (P tab : {P::眉毛, P::身体, P::衣服}) {
    chose->tabDic[tab]->OnClick();
    Frames(1);
    EXPECT_EQ(chose->curTab, tab);
    EXPECT_EQ(Highlighted(chose), std::vector<P>{tab});
    // go_Tab is the counterpart of go_Chose: the open tab hides it and every other tab shows it.
    for (auto& [slot, t] : chose->tabDic)
      EXPECT_EQ(t->go_Tab->activeSelf(), slot != tab) << static_cast<int>(slot);
  }
}

TEST_F(ChosePanelTest, WithAdsOffTheFourthSwitchHappensAtOnceAndResetsTheCount) {
  player->showADS = false;
  sdk->clearJournal();
  // As many taps as would bring up an interstitial with ads on; here the fourth goes straight
  // through and only sets the count back to 0.
  for (P tab : {P::衣服, P::头饰, P::嘴巴, P::眉毛}) {
    chose->tabDic[tab]->OnClick();
    Frames(1);
  }
  EXPECT_EQ(chose->curTab, P::眉毛);
  EXPECT_EQ(chose->playADSTime, 0);
  EXPECT_TRUE(sdk->calls("ShowInterstitialAd").empty());
}

// Finds a slot of the character whose entries include each look; opens it.
struct Looks {
  P slot = P::Null;
  // Positions in table order, which also index contentList once the slot is open; -1 means no such
  // entry was found.
  int adLocked = -1, bundleLocked = -1, free = -1;
};

// Only searches, so the caller has to open the returned slot with GetTabMessage. Returns the first
// slot that has all three looks, or one with slot P::Null if there is none.
Looks FindLooks(EditorGame& g, UIFacade* facade, PlayerManager* player) {
  for (P slot : facade->GetCharcterAllPartType(0)) {
    Looks l;
    l.slot = slot;
    auto ids = g.facade->GetAllResourceIDStruct(slot, 0);
    int i = 0;
    for (const auto& [id, entry] : *ids) {
      const int lock = player->GetPartIsLock(id);
      const bool shop = player->GetShopPartIsLock(id) == 1;
      // The ad lock wins over the shop lock: an entry with lock 1 that is also shop-locked counts
      // as adLocked only. Entries with another nonzero lock value, such as 4, fit none of the
      // three looks but still advance i, which keeps positions aligned with the table.
      if (lock == 1 && l.adLocked < 0) l.adLocked = i;
      if (lock == 0 && shop && l.bundleLocked < 0) l.bundleLocked = i;
      if (lock == 0 && !shop && l.free < 0) l.free = i;
      ++i;
    }
    if (l.adLocked >= 0 && l.bundleLocked >= 0 && l.free >= 0) return l;
  }
  return {};
}

TEST_F(ChosePanelTest, ContentItemsShowTheirThreeLooks) {
  const Looks looks = FindLooks(*this, facade, player);
  ASSERT_NE(looks.slot, P::Null) << "no slot with all three looks";
  chose->GetTabMessage(looks.slot, nullptr);
  ASSERT_EQ(chose->curTab, looks.slot);
  const engine::Color grey{0.5f, 0.5f, 0.5f, 1};
  struct Expect {
    int position;
    bool adv, mask, isADV, isADVColor;
    engine::Color tint;
  };
  // An ad-locked item shows the badge and the mask in its normal colour. A bundle-locked one has
  // neither and is told apart only by its grey tint and isADVColor. A free one has no mark at all.
  for (Expect e : {Expect{looks.adLocked, true, true, true, false, engine::Color::white()},
                   Expect{looks.bundleLocked, false, false, false, true, grey},
                   Expect{looks.free, false, false, false, false, engine::Color::white()}}) {
    SCOPED_TRACE(e.position);
    ContentController* item = chose->contentList.at(e.position);
    EXPECT_EQ(item->go_ADV->activeSelf(), e.adv);
    EXPECT_EQ(item->img_Mask->activeSelf(), e.mask);
    EXPECT_EQ(item->isADV, e.isADV);
    EXPECT_EQ(item->isADVColor, e.isADVColor);
    EXPECT_EQ(ColorOf(item->itemImage), e.tint);
    EXPECT_EQ(ColorOf(item->image), e.tint);
    EXPECT_NE(item->image->sprite, nullptr);
    EXPECT_EQ(item->spriteName, Entries(looks.slot).at(e.position));
  }
}

TEST_F(ChosePanelTest, LockValueFourIsAdLockedOnlyWhileAdsAreOn) {
  P slot = P::Null;
  for (P s : facade->GetCharcterAllPartType(0)) {
    for (const auto& id : Entries(s))
      if (player->GetPartIsLock(id) == 4 && s != P::身体) slot = s;
    if (slot != P::Null) break;
  }
  ASSERT_NE(slot, P::Null);
  chose->GetTabMessage(slot, nullptr);
  ASSERT_EQ(chose->curTab, slot);
  for (bool ads : {true, false}) {
    SCOPED_TRACE(ads);
    player->showADS = ads;
    // Brings the items already listed in line with showADS, so the flag must be set before this
    // call. The tab is not reopened between the two rounds.
    chose->UpdataShopContentLock();
    int checked = 0;
    for (ContentController* item : chose->contentList) {
      if (player->GetPartIsLock(item->spriteName) != 4) continue;
      EXPECT_EQ(item->isADV, ads) << item->spriteName;
      EXPECT_EQ(item->go_ADV->activeSelf(), ads);
      ++checked;
    }
    // Without this the test would pass on a list with no value 4 item, as the loop would have
    // skipped everything.
    EXPECT_GT(checked, 0);
  }
}

TEST_F(ChosePanelTest, ChoosingAFreeItemPutsItOnTheLayerWithTheDressingSound) {
  const P slot = P::身体;
  // Picks a free entry that is not the one worn, so the choice is a real change. With free
  // positions 2 and 5 and 2 worn, skip becomes 1 and the result is 5.
  const int position = FreePosition(slot, Record(slot)->spriteIndex == FreePosition(slot) ? 1 : 0);
  ASSERT_GE(position, 0);
  // Drops the sounds recorded so far, so that a 换装 found below can only come from this choice.
  engine::audio::recording()->events.clear();
  chose->contentList.at(position)->SendUpOnClick();
  EXPECT_EQ(Record(slot)->spriteIndex, position);
  EXPECT_EQ(Layer(slot)->spriteIndx, position);
  EXPECT_TRUE(chose->contentList[position]->go_Chose->activeSelf());
  EXPECT_EQ(chose->tabDic[slot]->contentID, position);
  bool dressed = false;
  for (const auto& ev : engine::audio::recording()->events) dressed |= ev.clip == "换装";
  EXPECT_TRUE(dressed);

  // The remove item hides the layer without the sound.
  engine::audio::recording()->events.clear();
  chose->GetContentMessage(-1, false);
  EXPECT_FALSE(Layer(slot)->object()->activeSelf());
  EXPECT_EQ(Record(slot)->spriteIndex, -1);
  for (const auto& ev : engine::audio::recording()->events) EXPECT_NE(ev.clip, "换装");
}

TEST_F(ChosePanelTest, AnItemWithoutAnIconStillTakesItsEntryAndState) {
  // Built with no pictures added, so no icon can be found for any entry.
  auto payload = engine::AtlasBuilder(64).build();
  ASSERT_TRUE(payload);
  // The atlas must be replaced before UpdatePanel, which fills the items again and looks up their
  // icons.
  gm->factoryManager->spriteFactory->contentAtlas =
      engine::SpriteAtlas::load(std::move(*payload), "empty");
  // With ads on, lock value 4 counts as ad-locked just like 1, which the last check of the loop
  // relies on.
  player->showADS = true;
  chose->UpdatePanel();
  const auto ids = Entries(P::身体);
  ASSERT_EQ(chose->contentList.size(), ids.size());
  for (std::size_t i = 0; i < ids.size(); ++i) {
    ContentController* item = chose->contentList[i];
    EXPECT_EQ(item->id, static_cast<int>(i));
    EXPECT_EQ(item->spriteName, ids[i]);
    EXPECT_EQ(item->image->sprite, nullptr);
    // The image component is switched off along with the missing sprite, while id, name and lock
    // state are still filled in.
    EXPECT_FALSE(item->image->enabled());
    const int lock = player->GetPartIsLock(ids[i]);
    EXPECT_EQ(item->isADV, lock == 1 || lock == 4);
  }
}

}  // namespace
}  // namespace editor_test

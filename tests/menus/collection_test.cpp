// The achievement summary and the collection: counts from the lock tables, the page
// strip's wrap-around and the input lock around a page turn.
#include <gtest/gtest.h>

#include "engine/tween/shortcuts.h"
#include "engine/ui/scroll.h"
#include "engine/ui/text.h"
#include "menus/CollectionItemController.h"
#include "menus/CollectionPageController.h"
#include "menus/UIAchievement.h"
#include "menus/UICollection.h"
#include "menus_game.h"

namespace menus_test {
namespace {

// Checks the achievement summary and the collection against the player's lock tables. The first
// test calls the static total formatter alone; the others share a fixture that boots the game,
// creates character 1 and fetches both panels. Each collection test enters the panel and steps one
// frame before it reads the grid. Unlocks are made by calling the methods directly, without an
// advertisement, and their effect is then read from both the player data and the panels.
TEST(AchievementTotal, FullWidthColonAndTheSum) {
  EXPECT_EQ(UIAchievement::TotalText(12, 3), "Total\uFF1A15");
  EXPECT_EQ(UIAchievement::TotalText(0, 0), "Total：0");
}

class Collection : public MenusGame {
 protected:
  // The fatal assertions on both panels end a test here, before its body could dereference a null
  // pointer.
  void SetUp() override {
    MenusGame::SetUp();
    Boot();
    CreateCharacter(1);
    collection = Panel<UICollection>();
    achievement = Panel<UIAchievement>();
    ASSERT_NE(collection, nullptr);
    ASSERT_NE(achievement, nullptr);
  }
  // Counts by each child's own active flag, so children that are switched off do not count as
  // shown icons.
  int ActiveItems() {
    int n = 0;
    for (auto* c : collection->content->children()) n += c->activeSelf() ? 1 : 0;
    return n;
  }
  UICollection* collection = nullptr;
  UIAchievement* achievement = nullptr;
};

TEST_F(Collection, AchievementCountsUnlockedPartsFromTheTables) {
  // With an empty table the counts below would compare zeros and prove little.
  ASSERT_FALSE(player->staticPartAllLockDic.empty());
  player->rangeTime = 3;
  achievement->UpdatePanel();
  // curPartAllLockDic holds the parts still locked, so the difference is the unlocked ones: 40 in
  // all with 38 locked gives 2.
  const int unlockedAtStart =
      static_cast<int>(player->staticPartAllLockDic.size() - player->curPartAllLockDic.size());
  EXPECT_EQ(achievement->txt_Left->text, std::to_string(unlockedAtStart));
  EXPECT_EQ(achievement->txt_Right->text, "3");
  // Two parts unlocked: both numbers and the total follow.
  auto it = player->curPartAllLockDic.begin();
  // Both names are copied before the first unlock, because that call may change the dictionary the
  // iterator points into.
  const std::string first = it->first, second = std::next(it)->first;
  player->ChangePartLockData(first);
  player->ChangePartLockData(second);
  achievement->UpdatePanel();
  EXPECT_EQ(achievement->txt_Left->text, std::to_string(unlockedAtStart + 2));
  EXPECT_EQ(achievement->txt_Total->text, "Total：" + std::to_string(unlockedAtStart + 2 + 3));
}

TEST_F(Collection, PageShowsTheCharactersLockablePartsLockedFirst) {
  collection->EnterPanel();
  Frames(1);
  EXPECT_EQ(collection->charcterType, CharcterType::Ridad);
  // The expected size is built from the character's slots; a slot without a lock table returns
  // null and adds nothing.
  int lockable = 0;
  for (PartSpriteType slot : facade->GetCharcterAllPartType(1))
    if (auto* locks = facade->GetLockDic(1, slot)) lockable += static_cast<int>(locks->size());
  EXPECT_EQ(static_cast<int>(collection->allPartIsLock.size()), lockable);
  EXPECT_EQ(ActiveItems(), lockable);
  // Badged icons lead the grid; the page counter shows the rest.
  auto children = collection->content->children();
  // Once a free icon has been seen, any later locked one breaks the order.
  bool seenFree = false;
  int locked = 0;
  for (auto* c : children) {
    auto* item = c->getComponent<CollectionItemController>();
    if (!item || !c->activeSelf()) continue;
    if (item->isADV) {
      EXPECT_FALSE(seenFree) << "a locked icon after a free one";
      ++locked;
    } else {
      seenFree = true;
    }
  }
  // Without a locked icon the order check above would pass on anything.
  EXPECT_GT(locked, 0);
  // The counter reads unlocked/total: 10 lockable parts with 4 locked show "6/10".
  EXPECT_EQ(collection->contentPageList[0]->txt_Num->text,
            std::to_string(lockable - locked) + "/" + std::to_string(lockable));
  EXPECT_EQ(collection->txt_AllNum->text, std::to_string(UICollection::CurAllNum(*player)) + "/" +
                                              std::to_string(UICollection::AllNum(*player)));
}

TEST_F(Collection, PageTurnsWrapAroundAndBlockInputForTheTween) {
  collection->EnterPanel();
  Frames(1);
  const int pages = static_cast<int>(collection->contentPageList.size());
  ASSERT_EQ(pages, 5);
  collection->Btn_Left();  // from the first page to the last
  EXPECT_EQ(collection->index, pages - 1);
  EXPECT_EQ(collection->charcterType, CharcterType::Vevedu);
  // Checked before any frame runs, so the lock must be set by the button call itself.
  EXPECT_FALSE(gm->eventSystem->activeSelf());
  Seconds(0.3f);
  EXPECT_TRUE(gm->eventSystem->activeSelf());
  // The normalized position runs from 0 at the first page to 1 at the last.
  EXPECT_NEAR(collection->pageScrollRect->horizontalNormalizedPosition(), 1.0f, 1e-4);
  collection->Btn_Right();  // from the last page back to the first
  EXPECT_EQ(collection->index, 0);
  Seconds(0.3f);
  EXPECT_NEAR(collection->pageScrollRect->horizontalNormalizedPosition(), 0.0f, 1e-4);
  EXPECT_TRUE(gm->eventSystem->activeSelf());
}

TEST_F(Collection, InputLockEndsWhenThePageTweenIsKilled) {
  collection->EnterPanel();
  Frames(1);
  collection->Btn_Right();
  EXPECT_FALSE(gm->eventSystem->activeSelf());
  // A killed tween does not reach its normal end, so the lock must not depend on completion alone.
  engine::killTweensOf(collection->pageScrollRect);
  Frames(1);
  EXPECT_TRUE(gm->eventSystem->activeSelf());
  // Closed in the middle of a turn: the lock goes too.
  collection->Btn_Right();
  collection->ExitPanel();
  Frames(1);
  EXPECT_TRUE(gm->eventSystem->activeSelf());
}

TEST_F(Collection, UnlockAfterTheAdvertisementCountsOnce) {
  collection->EnterPanel();
  Frames(1);
  CollectionItemController* locked = nullptr;
  for (auto* c : collection->content->children())
    if (auto* item = c->getComponent<CollectionItemController>(); item && item->isADV) {
      locked = item;
      break;
    }
  ASSERT_NE(locked, nullptr);
  const std::string part = locked->spriteName;
  const int before = UICollection::CurAllNum(*player);
  // Page count and overall count are kept separately, as one unlock must raise both by exactly
  // one.
  const int pageBefore = collection->curNum;
  collection->UnlockPart(locked, part);
  EXPECT_EQ(player->GetPartIsLock(part), 0);
  EXPECT_FALSE(locked->isADV);
  EXPECT_EQ(collection->curNum, pageBefore + 1);
  EXPECT_EQ(UICollection::CurAllNum(*player), before + 1);
  // Takes the digits before the slash, so "7/90" is compared as "7".
  EXPECT_EQ(collection->txt_AllNum->text.substr(0, collection->txt_AllNum->text.find('/')),
            std::to_string(before + 1));
}

TEST_F(Collection, LateUnlockOpensTheTappedPartNotWhatTheItemShowsNow) {
  collection->EnterPanel();
  Frames(1);
  CollectionItemController* locked = nullptr;
  for (auto* c : collection->content->children())
    if (auto* item = c->getComponent<CollectionItemController>(); item && item->isADV) {
      locked = item;
      break;
    }
  ASSERT_NE(locked, nullptr);
  // Copied now, since the page turn can give the same item another part to show.
  const std::string part = locked->spriteName;
  collection->Btn_Right();  // the player moves on before the advertisement ends
  Seconds(0.3f);
  // Read after the turn, so it belongs to the new page and must survive the late unlock unchanged.
  const int pageCount = collection->curNum;
  collection->UnlockPart(locked, part);
  EXPECT_EQ(player->GetPartIsLock(part), 0);
  EXPECT_EQ(collection->curNum, pageCount);  // the page shown is another character's
}

}  // namespace
}  // namespace menus_test

// The UI facade's network gate and the forwarding it does around it.
#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "framework/panels/UINoNetwork.h"
#include "startup_fixture.h"

namespace startup_test {
namespace {

using engine::platform::Reachability;

// Boots the game for each test and looks up the dialog and the tip in the real scene. A failed
// ASSERT in SetUp keeps the test body from running, so the tests use both pointers unchecked.
class Gate : public GameBoot {
 protected:
  void SetUp() override {
    GameBoot::SetUp();
    Boot();
    Frames(1);
    dialog = scene->find("UICanvas/UINoNetwork");
    ASSERT_NE(dialog, nullptr);
    tip = scene->find("UICanvas/UITips");
    ASSERT_NE(tip, nullptr);
  }
  // Invokes the button's click handlers directly, without pointer input or a check that the dialog
  // is showing. The button must exist under BG, as the lookup result is used as it comes.
  void Press(const char* button) {
    dialog->find(std::string("BG/") + button)->getComponent<engine::Button>()->onClick.invoke();
  }
  engine::SceneObject* dialog = nullptr;
  engine::SceneObject* tip = nullptr;
};

TEST_F(Gate, PassesAtOnceWithEitherConnection) {
  for (Reachability r : {Reachability::ViaCarrierDataNetwork, Reachability::ViaLocalAreaNetwork}) {
    engine::platform::setReachability(r);
    int ran = 0;
    // With a connection the request runs inside the call itself: the counter is already 1 on
    // return, with no frame stepped between.
    facade->IsToUINoNetWork([&] { ++ran; });
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(dialog->activeSelf());
  }
}

TEST_F(Gate, NoConnectionShowsTheDialogAndTipAndHoldsTheRequest) {
  engine::platform::setReachability(Reachability::NotReachable);
  int ran = 0;
  facade->IsToUINoNetWork([&] { ++ran; });
  EXPECT_EQ(ran, 0);
  EXPECT_TRUE(dialog->activeSelf());
  EXPECT_EQ(dialog->siblingIndex(), dialog->parent()->childCount() - 2);  // only the tip above
  EXPECT_TRUE(tip->activeSelf());
  // The tip is the last child and the dialog the one before it; with ten children they sit at 9
  // and 8.
  EXPECT_EQ(tip->siblingIndex(), tip->parent()->childCount() - 1);
  EXPECT_EQ(tip->find("tipBg/txtTips")->getComponent<engine::Text>()->text, "NoNetWork!");

  // Retry while still offline: the dialog comes back with the same request.
  Press("RetryButton");
  EXPECT_EQ(ran, 0);
  EXPECT_TRUE(dialog->activeSelf());

  engine::platform::setReachability(Reachability::ViaCarrierDataNetwork);
  Press("RetryButton");
  // The request was handed over only once, before the first retry. A failed retry therefore has to
  // keep it, and the successful one runs it exactly once.
  EXPECT_EQ(ran, 1);
  EXPECT_FALSE(dialog->activeSelf());
}

// The gate holds one request, not a list. The second refusal replaces the first, which is then
// never run.
TEST_F(Gate, RetryRunsOnlyTheLastRefusedRequest) {
  engine::platform::setReachability(Reachability::NotReachable);
  int first = 0, second = 0;
  facade->IsToUINoNetWork([&] { ++first; });
  facade->IsToUINoNetWork([&] { ++second; });
  engine::platform::setReachability(Reachability::ViaLocalAreaNetwork);
  Press("RetryButton");
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(Gate, CloseDropsTheRequestAndANewRefusalReplacesIt) {
  engine::platform::setReachability(Reachability::NotReachable);
  int dropped = 0, later = 0;
  facade->IsToUINoNetWork([&] { ++dropped; });
  // Closing hides the dialog without running the request. The retry further down runs only the one
  // refused after it.
  Press("CloseButton");
  EXPECT_FALSE(dialog->activeSelf());
  facade->IsToUINoNetWork([&] { ++later; });
  engine::platform::setReachability(Reachability::ViaLocalAreaNetwork);
  Press("RetryButton");
  EXPECT_EQ(dropped, 0);
  EXPECT_EQ(later, 1);
}

TEST_F(Gate, InterstitialEntryIsSkippedForVipAndWithoutAds) {
  struct Case {
    bool showADS;
    int isVip;
  };
  // These are three of the four combinations; the one left out, ads on and no VIP, is the case not
  // skipped. In the others the action must still run once, or the player would be stuck waiting
  // for an advertisement.
  for (Case c : {Case{false, 0}, Case{true, 1}, Case{false, 1}}) {
    gm->playerManager->showADS = c.showADS;
    gm->playerManager->isVip = c.isVip;
    // Emptied in each round, so that calls recorded during boot or by an earlier case do not count
    // against this one.
    sdk->clearJournal();
    int ran = 0;
    facade->PlayNoSaveADV([&] { ++ran; });
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(sdk->journal().empty());
  }
}

TEST_F(Gate, CharacterZeroMeansTheCurrentSave) {
  auto save = gm->playerManager->CreateSave(CharcterType::Rerer);
  ASSERT_NE(save, nullptr);
  gm->playerManager->curSave = save;
  // 0 is resolved through curSave, here a Rerer save, and gives 3. A value other than 0, such as
  // the 2 below, is returned unchanged even though the current save is of another character.
  EXPECT_EQ(facade->SetCharcter(0), 3);
  EXPECT_EQ(facade->SetCharcter(2), 2);
  EXPECT_EQ(facade->GetCharcterAllPartType(0),
            gm->playerManager->GetCharcterAllPartType(CharcterType::Rerer));
}

}  // namespace
}  // namespace startup_test

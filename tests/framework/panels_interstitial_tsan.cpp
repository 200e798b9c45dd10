// A panel entry with advertisements on waits for the interstitial, whose close comes
// back from the SDK's thread through the main-thread queue.
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "framework/panels/BasePanel.h"
#include "startup_fixture.h"

namespace startup_test {
namespace {

TEST_F(GameBoot, EntryWithAdsOpensOnlyAfterTheInterstitialCloses) {
  Boot();
  Frames(1);
  auto* go = scene->createUIObject("TestPanel", scene->find("UICanvas"));
  go->setActive(false);
  scene->createUIObject("BG", go)->addComponent<engine::UIImage>();
  auto* panel = go->addComponent<BasePanel>();
  gm->playerManager->showADS = true;
  gm->playerManager->isVip = 0;
  sdk->clearJournal();
  panel->EnterPanel();
  EXPECT_FALSE(go->activeSelf());
  ASSERT_EQ(sdk->calls("ShowInterstitialAd").size(), 1u);
  int frames = 0;
  while (!go->activeSelf() && frames < 300) {
    Frames(1);
    sdk->waitIdle();
    ++frames;
  }
  EXPECT_TRUE(go->activeSelf());
  EXPECT_GE(frames, 55);  // the desktop advertisement lasts about a second
}

}  // namespace
}  // namespace startup_test

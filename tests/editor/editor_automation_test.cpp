// The maker screen driven through the automation interface, as a player would.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/bridge/overlay.h"
#include "engine/platform/runner.h"
#include "tests/editor/editor_fixture.h"

namespace editor_test {
namespace {

using P = PartSpriteType;

class EditorAutomationTest : public EditorGame {
 public:
  void SetUp() override {
    EditorGame::SetUp();
    if (HasFailure()) return;
    engine::platform::RunOptions options;
    options.headless = true;
    runner = std::make_unique<engine::platform::Runner>(*scene, options);
  }
  void TearDown() override {
    runner.reset();
    EditorGame::TearDown();
  }
  int Run(const std::vector<std::string>& lines) {
    std::string err;
    int status = runner->runScript(lines, err);
    EXPECT_EQ(status, engine::platform::kExitOk) << err;
    return status;
  }
  // The scene path of content item `position` of the open tab.
  std::string ItemPath(int position) const {
    return "ChoseCanvas/ChosePanel/BG/ContentScroll/Viewport/Content/ContentItem[" +
           std::to_string(position) + "]";
  }
  // The capture window of the maker screen: columns 105 to 974, rows 229 to 1039.
  static long long WindowDifference(const engine::Image& a, const engine::Image& b) {
    long long changed = 0;
    for (int y = 229; y <= 1039; ++y)
      for (int x = 105; x <= 974; ++x) {
        const std::size_t i = (static_cast<std::size_t>(y) * a.width + x) * 4;
        for (int k = 0; k < 3; ++k)
          if (std::abs(int(a.rgba[i + k]) - int(b.rgba[i + k])) > 8) {
            ++changed;
            break;
          }
      }
    return changed;
  }

  std::unique_ptr<engine::platform::Runner> runner;
};

TEST_F(EditorAutomationTest, TappingAFreeItemChangesTheCharacterOnScreen) {
  // A free entry in the first row of the body tab that is not the one worn.
  const int worn = Record(P::身体)->spriteIndex;
  int position = -1;
  for (int skip = 0; skip < 5 && position < 0; ++skip) {
    int p = FreePosition(P::身体, skip);
    if (p >= 0 && p != worn && p < 4) position = p;
  }
  ASSERT_GE(position, 0);
  Run({"frames 2"});
  const engine::Image before = runner->renderNow();
  Run({"tap " + ItemPath(position), "frames 1"});
  const engine::Image after = runner->renderNow();
  EXPECT_EQ(Record(P::身体)->spriteIndex, position);
  EXPECT_GT(WindowDifference(before, after), 2000);
}

TEST_F(EditorAutomationTest, TappingALockedItemOfflineShowsTheNoNetworkDialog) {
  // A tab whose first row holds an ad-locked entry.
  P slot = P::Null;
  int position = -1;
  for (P s : facade->GetCharcterAllPartType(0)) {
    auto ids = Entries(s);
    for (int i = 0; i < 4 && i < static_cast<int>(ids.size()); ++i)
      if (player->GetPartIsLock(ids[i]) == 1) {
        slot = s;
        position = i;
        break;
      }
    if (slot != P::Null) break;
  }
  ASSERT_NE(slot, P::Null);
  chose->GetTabMessage(slot, nullptr);
  ASSERT_EQ(chose->curTab, slot);
  const ModelData before = *Record(slot);
  Run({"frames 1", "expect-inactive UICanvas/UINoNetwork", "reachability none",
       "tap " + ItemPath(position), "frames 2", "expect-active UICanvas/UINoNetwork"});
  EXPECT_EQ(*Record(slot), before);
  EXPECT_TRUE(chose->contentList.at(position)->isADV);
}

bool AdCardShown() {
  for (const auto& o : engine::bridge::overlaySnapshot())
    if (o.name == "sdk.ad") return o.visible;
  return false;
}

TEST_F(EditorAutomationTest, TapsDuringAnAdvertisementReachNothing) {
  Run({"frames 2"});
  bool rewarded = false;
  facade->PlayADV([&] { rewarded = true; });
  Run({"frames 2"});
  ASSERT_TRUE(sdk->waitIdle());  // the card is shown and hidden by the stand-in's worker
  ASSERT_TRUE(AdCardShown());
  Run({"tap UICanvas/UIPanel/RightPage/SaveButton", "frames 1",
       "tap UICanvas/UIPanel/RightPage/ArchiveButton", "frames 2",
       "expect-inactive UICanvas/UISave", "expect-inactive UICanvas/UIArchive"});
  ASSERT_TRUE(AdCardShown());  // still the advertisement's time
  Run({"wait 2"});
  ASSERT_TRUE(sdk->waitIdle());
  ASSERT_FALSE(AdCardShown());
  Run({"frames 1"});  // the reward reaches the game on the main thread, at the next frame
  EXPECT_TRUE(rewarded);
  Run({"tap UICanvas/UIPanel/RightPage/SaveButton", "frames 2", "expect-active UICanvas/UISave"});
}

}  // namespace
}  // namespace editor_test

// The start-up of the game's scene, its per-frame queue, the canvas fit and the
// progress-record writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/ChosePanel.h"
#include "editor/ModelPanel.h"
#include "engine/core/registry.h"
#include "framework/panels/BasePanel.h"
#include "framework/panels/UILoding.h"
#include "framework/panels/UINoNetwork.h"
#include "framework/shell/MainSceneState.h"
#include "framework/shell/SetCameraAndCanvas.h"
#include "menus/UIADV.h"
#include "menus/UIAchievement.h"
#include "menus/UIArchive.h"
#include "menus/UIArchiveChange.h"
#include "menus/UICapture.h"
#include "menus/UICollection.h"
#include "menus/UICreate.h"
#include "menus/UINoADV.h"
#include "menus/UIPanel.h"
#include "menus/UIPoints.h"
#include "menus/UIPrice.h"
#include "menus/UIRangeTips.h"
#include "menus/UIRate.h"
#include "menus/UISave.h"
#include "menus/UISetting.h"
#include "menus/UIShop.h"
#include "menus/UIText.h"
#include "menus/UIUnlock.h"
#include "startup_fixture.h"

namespace startup_test {
namespace {

// A panel that writes what happens to it into one journal.
struct Journal {
  // "create <name>" and "init <name>" entries in the order in which they happened, across all
  // recording panels.
  std::vector<std::string> lines;
  // The names already in the facade's dictionary at the moment UISave is initialised.
  std::vector<std::string> facadeKeysAtUISaveInit;
  // Overwritten by each InitPanel, so after the start it holds what the last panel saw. It begins
  // as true so that a start in which no panel is initialised fails the test that expects false.
  bool musicClipBeforeLastInit = true;
};
// The panels are created from templates and can't be handed a journal, so they reach it through
// this pointer. Null means nothing is recorded.
Journal* g_journal = nullptr;

// Stands in for the real panels: it keeps BasePanel's creation but replaces its initialisation
// with journal entries, so only the order of the start-up is observed.
class RecordingPanel : public BasePanel {
 public:
  void onCreate() override {
    BasePanel::onCreate();
    if (g_journal) g_journal->lines.push_back("create " + object()->name());
  }
  void InitPanel() override {
    if (!g_journal) return;
    g_journal->lines.push_back("init " + object()->name());
    if (object()->name() == "UISave")
      for (auto& [name, panel] : m_UIFacade->currentScenePanelDic)
        g_journal->facadeKeysAtUISaveInit.push_back(name);
    auto* gm = SingletonTemplate<GameManager>::_instance;
    auto& sources = gm->audioSourceManager->audioSource;
    // False both when there is no audio source yet and when the first source has no clip.
    g_journal->musicClipBeforeLastInit = !sources.empty() && sources[0]->clip != nullptr;
  }
};

// Start-up over a copy of the package whose 22 panel templates are replaced by
// recording panels (root named as registered, a "BG" child).
class StartupOrder : public GameBoot {
 protected:
  void SetUp() override {
    GameBoot::SetUp();
    // A failed ASSERT in the base SetUp only returns from that function, so the failure has to be
    // checked here before its temporary folder is used.
    if (HasFatalFailure()) return;
    g_journal = &journal;
    // This name must equal the "type" written into the templates below, or they could not create
    // the component.
    engine::ComponentRegistry::instance().add<RecordingPanel, BasePanel>("RecordingPanel");
    // Works on a copy in the temporary folder, so overwriting templates leaves the built package
    // untouched.
    fs::copy(kPackage / "Resources", dir / "Resources", fs::copy_options::recursive);
    for (auto& row : MainSceneState::Panels()) {
      // The stream is a temporary that closes at the end of the statement, so each file is
      // complete before a template is loaded. For UISave it writes an object named "UISave" with a
      // RecordingPanel and a "BG" child.
      std::ofstream(dir / "Resources" / "Prefabs" / "UIPanel" / (std::string(row.name) + ".json"))
          << R"({"name": ")" << row.name
          << R"(", "components": [{"type": "RecordingPanel"}], "children": [{"name": "BG"}]})";
    }
    engine::Resources::setRoot(dir / "Resources");
    // Templates cached from the package would otherwise be served in place of the recording ones.
    engine::AssetRegistry::instance().clearCache();
  }
  // The game stops first, while the journal is still reachable for panels that are alive; the
  // pointer is cleared before the journal member is destroyed.
  void TearDown() override {
    GameBoot::TearDown();
    g_journal = nullptr;
  }
  Journal journal;
};

TEST_F(StartupOrder, BundlesOpenBeforeTheProgressRecordIsRead) {
  bool bundlesOpen = false;
  // Has to be set before Boot, which calls it to create the player manager; the bundle table is
  // sampled at that moment.
  GameManager::MakePlayerManager = [&] {
    bundlesOpen = ABManager::DicAssetBundle().contains("chosepanelicon") &&
                  ABManager::DicAssetBundle().contains("modelpanelicon");
    return std::make_unique<PlayerManager>((dir / "data").string());
  };
  Boot();
  EXPECT_TRUE(bundlesOpen);
}

TEST_F(StartupOrder, AllPanelsAreCreatedThenInitialisedInRegistrationOrder) {
  Boot();
  std::vector<std::string> expected;
  // Two separate loops, because the whole list is created before the first panel is initialised:
  // "create UIPanel" and the other creates, then "init UIPanel" and the rest.
  for (auto& row : MainSceneState::Panels()) expected.push_back(std::string("create ") + row.name);
  for (auto& row : MainSceneState::Panels()) expected.push_back(std::string("init ") + row.name);
  EXPECT_EQ(journal.lines, expected);
  // UISave is the fourth panel, and only the three before it are listed: a panel enters the
  // facade's dictionary after its own InitPanel, so InitPanel can't look up itself or later panels
  // there.
  EXPECT_EQ(journal.facadeKeysAtUISaveInit,
            (std::vector<std::string>{"UIPanel", "ModelPanel", "ChosePanel"}));
  EXPECT_EQ(facade->currentScenePanelDic.size(), 22u);
}

TEST_F(StartupOrder, MusicIsAssignedAfterThePanelsAreInitialised) {
  Boot();
  // Even the last panel to be initialised saw no clip, so the music was assigned after it.
  EXPECT_FALSE(journal.musicClipBeforeLastInit);
  auto* music = gm->audioSourceManager->audioSource.at(0);
  ASSERT_NE(music->clip, nullptr);
  EXPECT_EQ(music->clip->name, "BGM");
  EXPECT_TRUE(music->isPlaying());  // a new player has music on
}

TEST_F(GameBoot, MusicStaysSilentWhileThePlayerSwitchedItOff) {
  GameManager::MakePlayerManager = [&] {
    auto pm = std::make_unique<PlayerManager>((dir / "data").string());
    // Changed before the manager is handed over, so the start-up already sees the music switched
    // off. The clip is still assigned; it just doesn't play.
    pm->playBGMusic = false;
    return pm;
  };
  Boot();
  auto* music = gm->audioSourceManager->audioSource.at(0);
  ASSERT_NE(music->clip, nullptr);
  EXPECT_EQ(music->clip->name, "BGM");
  EXPECT_FALSE(music->isPlaying());
}

TEST_F(GameBoot, InitialStateIsTheLastSdkCallOfTheStartUp) {
  Boot();
  auto journal = sdk->journal();
  ASSERT_FALSE(journal.empty());
  EXPECT_EQ(journal.back().method, "GetInitState");
  EXPECT_EQ(sdk->calls("GetInitState").size(), 1u);
}

TEST_F(GameBoot, PanelsSitOnTheirCanvases) {
  Boot();
  auto parentOf = [&](const std::string& name) -> std::string {
    auto* go = gm->uiManager->currentScenePanelDic.find(name)->second;
    // A panel without an object or parent gives an empty name, which matches no canvas and so
    // fails the comparison.
    return go && go->parent() ? go->parent()->name() : "";
  };
  for (auto& row : MainSceneState::Panels()) {
    // Any canvas type other than the model and chose canvases counts as the UI canvas.
    std::string expected = row.canvas == UIFacade::CanvasType::ModelCanvas   ? "ModelCanvas"
                           : row.canvas == UIFacade::CanvasType::ChoseCanvas ? "ChoseCanvas"
                                                                             : "UICanvas";
    EXPECT_EQ(parentOf(row.name), expected) << row.name;
  }
  EXPECT_NE(scene->find("ModelCanvas/ModelPanel"), nullptr);
  EXPECT_NE(scene->find("ChoseCanvas/ChosePanel"), nullptr);
  EXPECT_EQ(scene->find("UICanvas")->childCount(), 21);  // 20 panels and the tip
  EXPECT_EQ(scene->findAnywhere("UIOpen"), nullptr);
  EXPECT_FALSE(scene->multiTouchEnabled());
  EXPECT_EQ(gm->eventSystem, scene->find("EventSystem"));
}

// The registered names of the panels that GetPanel<T>() finds by their class, in the
// order of the classes given.
template <class... Panels>
std::vector<std::string> FoundByClass(const UIFacade& facade) {
  // The fold over the comma operator runs left to right, so the names keep the order of the
  // template arguments. A class that isn't found adds nothing, which leaves the list shorter than
  // the registered one.
  std::vector<std::string> names;
  ((facade.GetPanel<Panels>() ? names.push_back(Panels::kPanelName) : void()), ...);
  return names;
}

TEST_F(GameBoot, EveryPanelIsFoundByItsClass) {
  Boot();
  const std::vector<std::string> found =
      FoundByClass<UIPanel, ModelPanel, ChosePanel, UISave, UINoADV, UIADV, UINoNetwork, UIPoints,
                   UISetting, UIRate, UIShop, UIPrice, UICapture, UIText, UIArchive, UICreate,
                   UIUnlock, UIArchiveChange, UICollection, UIAchievement, UIRangeTips, UILoding>(
          *facade);
  std::vector<std::string> registered;
  for (auto& row : MainSceneState::Panels()) registered.push_back(row.name);
  EXPECT_EQ(found, registered);
}

TEST_F(GameBoot, QueuedActionsRunOnePerFrameOldestFirst) {
  Boot();
  Frames(1);
  std::vector<int> ran;
  // i is captured by value because the actions run after the loop has ended; ran is captured by
  // reference so they all write to one list.
  for (int i = 1; i <= 3; ++i) GameManager::AdsCallBack.Enqueue([&ran, i] { ran.push_back(i); });
  GameManager::AdsCallBack.Enqueue(nullptr);
  GameManager::AdsCallBack.Enqueue([&ran] { ran.push_back(5); });
  Frames(1);
  EXPECT_EQ(ran, (std::vector<int>{1}));
  Frames(1);
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  Frames(1);
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
  Frames(1);  // the empty action still takes its frame
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
  Frames(1);
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 5}));
}

TEST_F(GameBoot, AnActionQueuedByAnActionRunsOnALaterFrame) {
  Boot();
  Frames(1);
  int inner = 0;
  // The outer action runs in the first frame and queues the inner one, which has to wait for the
  // second frame even though the queue had nothing else from this test.
  GameManager::AdsCallBack.Enqueue([&] { GameManager::AdsCallBack.Enqueue([&] { ++inner; }); });
  Frames(1);
  EXPECT_EQ(inner, 0);
  Frames(1);
  EXPECT_EQ(inner, 1);
}

TEST_F(GameBoot, LosingFocusWritesTheProgressRecordEachTime) {
  Boot();
  const fs::path record = dir / "data" / "data.txt";
  std::error_code ec;
  // With the file gone, its presence after the focus loss shows that the loss wrote it.
  fs::remove(record, ec);
  scene->sendFocus(false);
  EXPECT_TRUE(fs::exists(record));
  fs::remove(record);
  // A second loss with no gain in between must write again, so the write can't depend on a change
  // of focus state.
  scene->sendFocus(false);
  EXPECT_TRUE(fs::exists(record));
  fs::remove(record);
  scene->sendFocus(true);
  EXPECT_FALSE(fs::exists(record));
  EXPECT_TRUE(engine::recentLogContains("保存"));
}

TEST_F(GameBoot, TearingTheSceneDownWritesTheProgressRecord) {
  Boot();
  const fs::path record = dir / "data" / "data.txt";
  fs::remove(record);
  // Destroys the scene inside the test, before TearDown stops the game, so the record can be
  // checked while the temporary folder is still there.
  scene.reset();
  EXPECT_TRUE(fs::exists(record));
}

TEST_F(GameBoot, FixedStepsAddToThePlayTime) {
  Boot();
  float before = gm->playerManager->gameTime;
  Seconds(1.0f);
  // Play time grows in whole fixed steps, so it may miss the full second by a little.
  EXPECT_NEAR(gm->playerManager->gameTime - before, 1.0f, 0.03f);
}

TEST(CanvasFit, MatchFactorByScreenRatio) {
  struct Case {
    int w, h;
    float match;
  };
  // The factor switches between ratios 0.59 and 0.6: 1080/1920 is 0.5625 and gives 0, while
  // 1080/1800 is exactly 0.6 and gives 1. A height of 0 gives 0.
  for (Case c : {Case{1080, 1920, 0}, Case{1080, 1800, 1}, Case{590, 1000, 0}, Case{600, 1000, 1},
                 Case{1920, 1080, 1}, Case{1080, 0, 0}}) {
    EXPECT_EQ(SetCameraAndCanvas::MatchFor(c.w, c.h), c.match) << c.w << "x" << c.h;
  }
}

TEST_F(GameBoot, StartUpFitsAllThreeCanvases) {
  // 1080 by 1800 has the ratio 0.6 and so needs factor 1, where the default 1080 by 1920 would
  // need 0.
  Boot(1080, 1800);
  for (const char* name : {"UICanvas", "ChoseCanvas", "ModelCanvas"})
    EXPECT_EQ(scene->find(name)->getComponent<engine::CanvasScaler>()->matchWidthOrHeight, 1.0f)
        << name;
}

}  // namespace
}  // namespace startup_test

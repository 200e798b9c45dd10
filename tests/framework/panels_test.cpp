// The panel base's entry and exit tweens and the scene state's exit.
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/widgets.h"
#include "framework/panels/BasePanel.h"
#include "framework/shell/MainSceneState.h"
#include "startup_fixture.h"

namespace startup_test {
namespace {

// Drives a plain BasePanel through its entry and exit on a booted scene and checks its BG child
// while the tweens run. SetUp boots the game, adds an inactive panel to the UI canvas and switches
// advertisements off, so EnterPanel depends only on the connection. The tests then pick an
// animation type, start it and advance time to look at the start, middle and end of the movement.
// The last test leaves the scene state instead and checks where the registered panels go.
class Panels : public GameBoot {
 protected:
  void SetUp() override {
    GameBoot::SetUp();
    Boot();
    Frames(1);
    // A panel with the base behaviour only, on the UI canvas.
    auto* go = scene->createUIObject("TestPanel", scene->find("UICanvas"));
    // Starts hidden, so an active panel later on proves that the entry opened it.
    go->setActive(false);
    bg = scene->createUIObject("BG", go);
    bg->addComponent<engine::UIImage>();
    panel = go->addComponent<BasePanel>();
    ASSERT_EQ(panel->m_UIFacade, facade);
    gm->playerManager->showADS = false;  // entries open at once
  }
  BasePanel* panel = nullptr;
  engine::SceneObject* bg = nullptr;
};

TEST_F(Panels, MoveLeftInSlidesBackgroundFromOffScreenKeepingYAndZ) {
  panel->uiPanelEnterAnimationType = UIPanelEnterAnimationType::MoveLeftIn;
  bg->setLocalPosition({0, 40, 0});
  panel->EnterPanel();
  EXPECT_TRUE(panel->object()->activeSelf());  // no ads, a connection: shown at once
  // Read before a frame has run: EnterPanel itself puts BG one screen width (1080) to the left.
  EXPECT_FLOAT_EQ(bg->localPosition().x, -1080);
  EXPECT_FLOAT_EQ(bg->localPosition().y, 40);
  // At 0.15 s the slide is still under way; after 0.2 s more, 0.35 s in all, it has to be
  // finished.
  Seconds(0.15f);
  EXPECT_GT(bg->localPosition().x, -1080);
  EXPECT_LT(bg->localPosition().x, 0);
  Seconds(0.2f);
  EXPECT_FLOAT_EQ(bg->localPosition().x, 0);
  EXPECT_FLOAT_EQ(bg->localPosition().y, 40);
  EXPECT_FLOAT_EQ(bg->localPosition().z, 0);
}

TEST_F(Panels, EnterTweensStartAndEnd) {
  struct Case {
    UIPanelEnterAnimationType type;
    engine::Vec3 startPos, startScale;
  };
  const Case cases[] = {
      {UIPanelEnterAnimationType::PopIn, {0, 0, 0}, {0, 0, 0}},
      {UIPanelEnterAnimationType::MoveUpIn, {0, -1920, 0}, {1, 1, 1}},
      {UIPanelEnterAnimationType::MoveDownIn, {0, 1920, 0}, {1, 1, 1}},
      {UIPanelEnterAnimationType::MoveRightIn, {1080, 0, 0}, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // Hides the panel left open by the previous case, so each entry starts from a closed panel
    // with BG at home and at full scale.
    panel->ExitPanel();
    bg->setLocalPosition({0, 0, 0});
    bg->setLocalScale({1, 1, 1});
    panel->uiPanelEnterAnimationType = c.type;
    panel->EnterPanel();
    EXPECT_EQ(bg->localPosition(), c.startPos);
    EXPECT_EQ(bg->localScale(), c.startScale);
    Seconds(0.35f);
    EXPECT_EQ(bg->localPosition(), (engine::Vec3{0, 0, 0}));
    EXPECT_EQ(bg->localScale(), (engine::Vec3{1, 1, 1}));
  }
}

TEST_F(Panels, PopInWithoutConnectionWaitsForRetryAndCloseDropsIt) {
  engine::platform::setReachability(engine::platform::Reachability::NotReachable);
  panel->uiPanelEnterAnimationType = UIPanelEnterAnimationType::PopIn;
  panel->EnterPanel();
  Seconds(0.5f);
  EXPECT_FALSE(panel->object()->activeSelf());
  // The scale is still 1, so the pop-in's starting scale of 0 was not applied while the entry
  // waited.
  EXPECT_EQ(bg->localScale(), (engine::Vec3{1, 1, 1}));
  auto* dialog = scene->find("UICanvas/UINoNetwork");
  ASSERT_TRUE(dialog->activeSelf());
  // Closing the dialog comes before the connection returns: the waiting entry must be gone by
  // then, or the panel would open in the next half second.
  dialog->find("BG/CloseButton")->getComponent<engine::Button>()->onClick.invoke();
  engine::platform::setReachability(engine::platform::Reachability::ViaLocalAreaNetwork);
  Seconds(0.5f);
  EXPECT_FALSE(panel->object()->activeSelf());
}

TEST_F(Panels, ExitAnimationHidesThenPutsBackgroundHome) {
  panel->object()->setActive(true);
  panel->uiPanelExitAnimationType = UIPanelExitAnimationType::MoveLeftOut;
  int called = 0;
  panel->ExitPanelAnimation([&] { ++called; });
  Seconds(0.15f);
  EXPECT_LT(bg->localPosition().x, 0);
  EXPECT_TRUE(panel->object()->activeSelf());
  Seconds(0.2f);
  EXPECT_FALSE(panel->object()->activeSelf());
  // BG is back at its home position once the panel is hidden, so the slide leaves no offset
  // behind.
  EXPECT_EQ(bg->localPosition(), (engine::Vec3{0, 0, 0}));
  EXPECT_EQ(called, 1);
}

TEST_F(Panels, LeavingTheSceneStateReturnsEveryPanelToThePool) {
  facade->currentSceneState->ExitScene();
  EXPECT_TRUE(facade->currentScenePanelDic.empty());
  EXPECT_TRUE(gm->uiManager->currentScenePanelDic.empty());
  for (auto& row : MainSceneState::Panels()) {
    // Returned panels are looked up as children of the GameManager's own object, which keeps them,
    // inactive, outside the canvases.
    auto* go = gm->object()->findChild(row.name);
    ASSERT_NE(go, nullptr) << row.name;
    EXPECT_FALSE(go->activeSelf()) << row.name;
  }
  EXPECT_EQ(scene->find("UICanvas")->childCount(), 2);  // the tip and the test panel
}

}  // namespace
}  // namespace startup_test

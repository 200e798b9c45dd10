// The photo mode in the running game: filter selection and strength on every layer,
// the neutral values on leaving, the mirror and the entry behind the network gate.
#include <gtest/gtest.h>

#include "editor/ModelItemController.h"
#include "engine/ui/widgets.h"
#include "menus/UICapture.h"
#include "menus_game.h"

namespace menus_test {
namespace {

// Runs the photo mode in a booted game with one created character and checks what it does to the
// pictures of every model layer. Open enters the panel and waits, TapTab fires a filter tab's
// click event, and ExpectOnAllLayers reads the shader property back from the materials. The
// panel's current filter, highlighted tab and slider carry over from step to step within a test,
// so Open has to come before the tabs and the slider.
class PhotoMode : public MenusGame {
 protected:
  void SetUp() override {
    MenusGame::SetUp();
    Boot();
    CreateCharacter(1);
    capture = Panel<UICapture>();
    ASSERT_NE(capture, nullptr);
  }

  // The property on every picture of every layer; fails when a layer differs.
  void ExpectOnAllLayers(const std::string& property, float want) {
    int pictures = 0;
    for (ModelItemController* layer : facade->GetAllModel()) {
      for (auto* image : layer->object()->getComponentsInChildren<engine::UIImage>()) {
        // Pictures without a material or with another shader take no part in the filters and are
        // skipped.
        if (!image->material || image->material->shader() != "MyShader") continue;
        ++pictures;
        // The fallback of -100 is far from the values the tests expect, so a property that was
        // never set fails instead of passing by chance.
        EXPECT_FLOAT_EQ(image->material->getFloat(property, -100), want)
            << property << " on " << image->object()->path();
      }
    }
    // Without this count a character with no matching picture would pass every check.
    EXPECT_GT(pictures, 0);
  }
  void TapTab(int index) {
    auto* tab = Find("UICanvas/UICapture/BG/Shader" + std::to_string(index));
    ASSERT_NE(tab, nullptr);
    tab->getComponent<engine::Button>()->onClick.invoke();
    Frames(1);
  }
  // The entry may play an interstitial first (a second of game time).
  void Open() {
    capture->EnterPanel();
    Seconds(1.5f);
  }
  engine::SceneObject* ModelObject() { return Find("ModelCanvas/ModelPanel"); }

  UICapture* capture = nullptr;
};

TEST_F(PhotoMode, EntrySelectsBrightnessAndHidesTheMainMenu) {
  Open();
  EXPECT_TRUE(capture->object()->activeSelf());
  EXPECT_FALSE(Find("UICanvas/UIPanel")->activeSelf());
  EXPECT_EQ(capture->curShaderName, "Brightness");
  EXPECT_EQ(capture->curButton, 2);
  EXPECT_TRUE(capture->ChoseBG[2]->activeSelf());
  ExpectOnAllLayers("_Brightness", 1);
}

TEST_F(PhotoMode, FilterStrengthFollowsTheTableAndLeavingRestoresNeutral) {
  Open();
  TapTab(0);  // Recolor
  EXPECT_EQ(capture->curShaderName, "Recolor");
  EXPECT_EQ(capture->curButton, 0);
  EXPECT_TRUE(capture->ChoseBG[0]->activeSelf());
  EXPECT_FALSE(capture->ChoseBG[2]->activeSelf());
  ExpectOnAllLayers("_RecolorFade1", 0.5f);
  // The fade is half the slider's value: 0.4 gives 0.2, so the starting 0.5 belongs to a full
  // slider. Contrast below takes the slider's value unscaled.
  capture->m_Slider->setValue(0.4f);
  ExpectOnAllLayers("_RecolorFade1", 0.2f);
  TapTab(3);  // Contrast: the fade returns to neutral, contrast starts at 1
  ExpectOnAllLayers("_RecolorFade1", 0);
  ExpectOnAllLayers("_Contrast", 1);
  capture->m_Slider->setValue(0.3f);
  ExpectOnAllLayers("_Contrast", 0.3f);
  capture->CancelButtonOnClick();
  Frames(1);
  EXPECT_FALSE(capture->object()->activeSelf());
  EXPECT_TRUE(Find("UICanvas/UIPanel")->activeSelf());
  EXPECT_EQ(capture->curShaderName, "");
  // Neutral means 0 for the two fades, which add an effect, and 1 for the other three. Only the
  // first element names std::pair; it fixes the type of the whole list.
  for (auto [property, neutral] : {std::pair{"_RecolorFade1", 0.0f},
                                   {"_RecolorFade2", 0.0f},
                                   {"_Brightness", 1.0f},
                                   {"_Contrast", 1.0f},
                                   {"_Saturation", 1.0f}})
    ExpectOnAllLayers(property, neutral);
}

TEST_F(PhotoMode, TappingTheHighlightedTabAgainChangesNothing) {
  Open();
  TapTab(1);  // Split Toning
  capture->m_Slider->setValue(0.6f);
  ExpectOnAllLayers("_RecolorFade2", 0.3f);
  auto* rec = engine::audio::recording();
  ASSERT_NE(rec, nullptr);
  // The earlier tap and slider move may have been recorded too; clearing leaves only what the
  // repeated tap plays.
  rec->events.clear();
  TapTab(1);
  ExpectOnAllLayers("_RecolorFade2", 0.3f);
  EXPECT_FLOAT_EQ(capture->m_Slider->value(), 0.6f);
  for (const auto& e : rec->events) EXPECT_NE(e.clip, "点击按钮");
}

TEST_F(PhotoMode, MirrorTwiceAndLeavingWhileMirroredGiveNoRotation) {
  Open();
  capture->Mirror();
  EXPECT_EQ(ModelObject()->localRotation(), engine::Quat(0, 1, 0, 0));
  // The second call has to restore the identity itself: multiplying two half turns would give its
  // negated form, with different components.
  capture->Mirror();
  EXPECT_EQ(ModelObject()->localRotation(), engine::Quat::identity());
  capture->Mirror();
  // Leaving has to undo the rotation, since the model object is not part of the capture panel and
  // stays in the scene.
  capture->ExitPanel();
  EXPECT_EQ(ModelObject()->localRotation(), engine::Quat::identity());
}

TEST_F(PhotoMode, RefusedNetworkGateLeavesTheScreenAsItWas) {
  // The connection must be down before Open, because the gate is passed on entry.
  engine::platform::setReachability(engine::platform::Reachability::NotReachable);
  Open();
  EXPECT_FALSE(capture->object()->activeSelf());
  EXPECT_TRUE(Find("UICanvas/UIPanel")->activeSelf());
  EXPECT_EQ(capture->curShaderName, "");
  // The retry after the connection is back opens the photo mode with its steps.
  engine::platform::setReachability(engine::platform::Reachability::ViaLocalAreaNetwork);
  // The refused attempt must leave nothing behind that blocks this one, so the same call now runs
  // the full entry.
  Open();
  EXPECT_TRUE(capture->object()->activeSelf());
  EXPECT_FALSE(Find("UICanvas/UIPanel")->activeSelf());
  EXPECT_EQ(capture->curShaderName, "Brightness");
}

}  // namespace
}  // namespace menus_test

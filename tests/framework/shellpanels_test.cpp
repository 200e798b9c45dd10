// The ready-made panel templates load with their components, and the settings panel's
// pages and toggles work through its bound buttons.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/boot.h"
#include "engine/res/assets.h"
#include "engine/res/resources.h"
#include "engine/res/template.h"
#include "framework/panels/SetPanel.h"
#include "game/Registration.h"
#include "tools/content/ui_sprites.h"

namespace {

// Loads the panel templates from the source tree's assets and works the settings panel without
// booting the game. SetUp points the resource root at those assets, registers the component types
// and replaces the sprite loader with one that accepts only names from the generator's list.
// load() then instantiates a template into the fixture's scene, and the tests call the panel's
// methods directly and step the scene by hand.
class ShellTemplates : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::setLogEcho(false);
    engine::Resources::setRoot(std::string(CHARMAKER_SOURCE_DIR) + "/assets/Resources");
    engine::platform::initEngine();
    registerGameComponents();
    // UI sprites resolve when the generator's list names them.
    engine::AssetRegistry::instance().setLoader(
        "sprite", [](const std::string& ref, std::string& err) {
          const auto& names = content::kUiSpriteNames;
          // Only references with the six-character prefix "atlas:" can match, and the rest is the
          // name looked up. A listed name gets a blank 2x2 image, since the tests compare sprite
          // pointers and not pixels.
          if (ref.rfind("atlas:", 0) == 0 &&
              std::find(names.begin(), names.end(), ref.substr(6)) != names.end())
            return std::shared_ptr<void>(engine::Sprite::fromImage(ref, engine::Image(2, 2)));
          err = "no UI sprite " + ref;
          return std::shared_ptr<void>();
        });
    // Drops assets cached by earlier tests, so sprites are requested through the loader set above.
    engine::AssetRegistry::instance().clearCache();
  }
  void TearDown() override { engine::AssetRegistry::instance().clearCache(); }
  engine::SceneObject* load(const std::string& name) {
    auto tpl = engine::AssetRegistry::instance().get<engine::Template>("template",
                                                                       "Prefabs/UIPanel/" + name);
    // Null means the template did not load; errors while instantiating fail the test here, but the
    // object is still returned.
    if (!tpl) return nullptr;
    std::string err;
    auto* o = tpl->instantiate(scene_, nullptr, err);
    EXPECT_TRUE(err.empty()) << err;
    return o;
  }
  engine::Scene scene_;
};

TEST_F(ShellTemplates, EveryReadyMadePanelLoads) {
  for (const char* name : {"StartLoadPanel", "MainPanel", "SetPanel"}) {
    engine::SceneObject* o = load(name);
    ASSERT_NE(o, nullptr) << name;
    EXPECT_NE(o->find("BG"), nullptr) << name;
  }
}

TEST_F(ShellTemplates, SettingsPanelPagesAndToggleSprites) {
  engine::SceneObject* o = load("SetPanel");
  ASSERT_NE(o, nullptr);
  auto* p = o->getComponent<SetPanel>();
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->btnSprite.size(), 4u);
  EXPECT_EQ(o->localPosition().x, -1920);  // waits off screen
  ASSERT_TRUE(p->optipnPageGo && p->statisticsPageGo && p->producerPageGo && p->panel_ResetGo);
  // Leaves another page open on purpose, so the check after EnterPanel shows that entering goes
  // back to the options page.
  p->ShowStatisticsPage();
  EXPECT_FALSE(p->optipnPageGo->activeSelf());
  EXPECT_TRUE(p->statisticsPageGo->activeSelf());
  p->EnterPanel();
  EXPECT_TRUE(p->optipnPageGo->activeSelf());
  // 40 steps of 1/60 s are about 0.67 s, enough for the slide from -1920 to reach 0.
  for (int i = 0; i < 40; ++i) scene_.step(1 / 60.0f);
  EXPECT_NEAR(o->localPosition().x, 0, 1e-3);
  p->CloseOrOpenBGMuisc();  // no facade in this scene: only the panel's own state
  EXPECT_FALSE(p->playBGMuisc);
  // One toggle switches the music off and shows sprite 3; the effects button shows sprite 1 after
  // its own toggle.
  EXPECT_EQ(p->img_BGtAidio->sprite, p->btnSprite[3]);
  p->CloseOrOpenEffectMuisc();
  EXPECT_EQ(p->img_EffectAidio->sprite, p->btnSprite[1]);
  p->ShowRestPanel();
  EXPECT_TRUE(p->panel_ResetGo->activeSelf());
  p->CloseResetPanel();
  EXPECT_FALSE(p->panel_ResetGo->activeSelf());
}

}  // namespace

#pragma once
// Boots the whole game headless in the test process over the built package (its UI
// atlas, bundles and settings), a fresh data folder, the recording audio backend and
// the desktop SDK stand-in; steps frames the way the loop does.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "data/player/PlayerManager.h"
#include "engine/audio/audio.h"
#include "engine/core/game_time.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/boot.h"
#include "engine/platform/paths.h"
#include "engine/platform/services.h"
#include "engine/res/assets.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "framework/factories/ABManager.h"
#include "framework/panels/UIFacade.h"
#include "framework/panels/UIManager.h"
#include "framework/shell/GameManager.h"
#include "game/Registration.h"
#include "sdk/ShowAdsEvent.h"
#include "server/Network.h"
#include "standins/sdk/sdk_standin.h"
#include "tests/support/headless_game.h"
#include "tools/package_paths.h"

namespace menus_test {

namespace fs = std::filesystem;

class GameFixture : public ::testing::Test, protected test_support::HeadlessGame {
 protected:
  void SetUp() override {
    ShowAdsEvent::curTime.reset();
    std::string err;
    ASSERT_TRUE(Start({.tempPrefix = "menus_game"}, err)) << err;
    data = dir;
    engine::Settings::reload();
  }

  void TearDown() override {
    Stop();
    ShowAdsEvent::curTime.reset();
  }

  // Builds the scene from "Scenes/Main" and runs its first frame.
  void Boot() {
    std::string err;
    ASSERT_TRUE(LoadMain(1080, 1920, err)) << err;
    pm = gm->playerManager.get();
    // The framework object that counts the seconds the ad gap is measured on.
    ASSERT_NE(Network::GetKypFW(), nullptr);
    Frames(1);
  }
  // Ends the run the way closing the window does (the progress record is written).
  void Shutdown() {
    CloseScene();
    pm = nullptr;
  }

  // Steps frames until `done` holds, at most `seconds` of game time; whether it held.
  bool Until(const std::function<bool()>& done, float seconds = 10) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) Frames(1);
    return done();
  }
  // Lets the ad gap of the policy (more than three counted seconds) pass.
  void PassAdGap() { Seconds(4.5f); }

  engine::SceneObject* Find(const std::string& path) const {
    engine::SceneObject* go = scene->find(path);
    EXPECT_NE(go, nullptr) << path;
    return go;
  }
  // A click on the button at the scene path, as the pointer would give it.
  void Click(const std::string& path) {
    engine::SceneObject* go = Find(path);
    if (!go) return;
    auto* button = go->getComponent<engine::Button>();
    ASSERT_NE(button, nullptr) << path;
    ASSERT_TRUE(button->isInteractable()) << path;
    button->onClick.invoke();
  }
  std::string TextAt(const std::string& path) const {
    engine::SceneObject* go = scene->find(path);
    auto* text = go ? go->getComponent<engine::Text>() : nullptr;
    return text ? text->text : std::string("<no text at " + path + ">");
  }
  bool Active(const std::string& path) const {
    engine::SceneObject* go = scene->find(path);
    return go && go->activeInHierarchy();
  }
  std::size_t Calls(std::string_view method) const { return sdk->calls(method).size(); }
  // How often the button click clip has been played.
  static int Clicks() {
    int n = 0;
    if (auto* rec = engine::audio::recording())
      for (const auto& e : rec->events)
        if (e.clip == "点击按钮" &&
            (e.kind == engine::AudioEvent::PlayOnce || e.kind == engine::AudioEvent::Play))
          ++n;
    return n;
  }

  fs::path data;  // the data folder
  PlayerManager* pm = nullptr;
};

}  // namespace menus_test

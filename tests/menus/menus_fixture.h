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
#include "framework/ABManager.h"
#include "framework/GameManager.h"
#include "framework/Registration.h"
#include "framework/UIFacade.h"
#include "framework/UIManager.h"
#include "sdk/ShowAdsEvent.h"
#include "server/Network.h"
#include "standins/sdk/sdk_standin.h"
#include "tools/package_paths.h"

namespace menus_test {

namespace fs = std::filesystem;

class GameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::setLogEcho(false);
    engine::markMainThread();
    char tmpl[] = "/tmp/menus_game_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    data = tmpl;
    content::useBuiltPackage();
    engine::Settings::reload();
    engine::platform::setDataFolder(data.string());
    ABManager::DicAssetBundle().clear();
    ABManager::listAssets().clear();
    engine::AssetRegistry::instance().clearCache();
    engine::platform::setReachability(engine::platform::Reachability::ViaLocalAreaNetwork);
    engine::audio::useRecordingBackend();
    if (auto* rec = engine::audio::recording()) rec->events.clear();
    engine::GameTime::publish(0);
    ShowAdsEvent::curTime.reset();
    sdk = std::make_shared<standins::SdkStandin>(standins::SdkStandin::Mode::Desktop);
    sdk->start();
    engine::platform::initEngine();
    registerGameComponents();
    GameManager::AdsCallBack.Clear();
  }

  void TearDown() override {
    scene.reset();
    if (sdk) sdk->stop();
    GameManager::MakePlayerManager = nullptr;
    GameManager::AdsCallBack.Clear();
    ShowAdsEvent::curTime.reset();
    engine::platform::setReachability(engine::platform::Reachability::ViaLocalAreaNetwork);
    std::error_code ec;
    fs::remove_all(data, ec);
    engine::setLogEcho(true);
  }

  // Builds the scene from "Scenes/Main" and runs its first frame.
  void Boot() {
    scene = std::make_unique<engine::Scene>();
    scene->makeCurrent();
    scene->setScreenSize(1080, 1920);
    std::string err;
    ASSERT_TRUE(engine::platform::loadPackagedScene(*scene, "Scenes/Main", err)) << err;
    gm = SingletonTemplate<GameManager>::_instance;
    ASSERT_NE(gm, nullptr);
    ASSERT_NE(gm->uiManager, nullptr);
    facade = gm->uiManager->m_UIFacade.get();
    pm = gm->playerManager.get();
    // The framework object that counts the seconds the ad gap is measured on.
    ASSERT_NE(Network::GetKypFW(), nullptr);
    Frames(1);
  }
  // Ends the run the way closing the window does (the progress record is written).
  void Shutdown() {
    if (scene) scene->shutdown();
    scene.reset();
    gm = nullptr;
    facade = nullptr;
    pm = nullptr;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      scene->step(1.0f / 60.0f);
      engine::GameTime::publish(scene->time());
      sdk->waitIdle();
    }
  }
  void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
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

  fs::path data;
  std::shared_ptr<standins::SdkStandin> sdk;
  std::unique_ptr<engine::Scene> scene;
  GameManager* gm = nullptr;
  UIFacade* facade = nullptr;
  PlayerManager* pm = nullptr;
};

}  // namespace menus_test

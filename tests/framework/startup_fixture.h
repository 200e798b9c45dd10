#pragma once
// Boots the game's scene in-process, the way the executable does: the built package's
// resources and bundles, a temporary data folder, the recording audio backend and the
// SDK stand-in.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "data/player/PlayerManager.h"
#include "engine/audio/audio.h"
#include "engine/core/game_time.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/boot.h"
#include "engine/platform/paths.h"
#include "engine/platform/services.h"
#include "engine/res/assets.h"
#include "engine/res/bundle.h"
#include "engine/res/resources.h"
#include "engine/res/settings.h"
#include "framework/ABManager.h"
#include "framework/AudioSourceManager.h"
#include "framework/GameManager.h"
#include "framework/Registration.h"
#include "framework/UIFacade.h"
#include "framework/UIManager.h"
#include "standins/sdk/sdk_standin.h"

namespace startup_test {

namespace fs = std::filesystem;

// The package folder the build lays out beside the executables.
inline const fs::path kPackage = fs::path(CHARMAKER_BINARY_DIR) / "app" / "package";

class GameBoot : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::setLogEcho(getenv("FW_LOG") != nullptr);
    engine::markMainThread();
    ASSERT_TRUE(fs::exists(kPackage / "Resources" / "Scenes")) << "build the content target";
    char tmpl[] = "/tmp/fw_startup_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    fs::create_directories(dir / "data");
    engine::Resources::setRoot(kPackage / "Resources");
    engine::Resources::setStreamingAssetsPath(kPackage / "assets");
    engine::Settings::setPath(fs::path(CHARMAKER_BINARY_DIR) / "app" / "settings" /
                              "deployment.json");
    engine::platform::setDataFolder((dir / "data").string());
    ABManager::DicAssetBundle().clear();
    ABManager::listAssets().clear();
    engine::AssetRegistry::instance().clearCache();
    engine::platform::setReachability(engine::platform::Reachability::ViaLocalAreaNetwork);
    engine::audio::useRecordingBackend();
    if (auto* rec = engine::audio::recording()) rec->events.clear();
    engine::GameTime::publish(0);
    sdk = std::make_shared<standins::SdkStandin>(standins::SdkStandin::Mode::Desktop);
    sdk->start();
    engine::platform::initEngine();
    registerGameComponents();
    GameManager::AdsCallBack.Clear();
    engine::clearRecentLog();
  }

  void TearDown() override {
    scene.reset();
    if (sdk) sdk->stop();
    GameManager::MakePlayerManager = nullptr;
    GameManager::AdsCallBack.Clear();
    engine::platform::setReachability(engine::platform::Reachability::ViaLocalAreaNetwork);
    std::error_code ec;
    fs::remove_all(dir, ec);
    engine::setLogEcho(true);
  }

  // Builds the scene from "Scenes/Main" on a screen of w x h pixels.
  void Boot(int w = 1080, int h = 1920) {
    scene = std::make_unique<engine::Scene>();
    scene->makeCurrent();
    scene->setScreenSize(w, h);
    std::string err;
    ASSERT_TRUE(engine::platform::loadPackagedScene(*scene, "Scenes/Main", err)) << err;
    gm = SingletonTemplate<GameManager>::_instance;
    ASSERT_NE(gm, nullptr);
    ASSERT_NE(gm->uiManager, nullptr);
    facade = gm->uiManager->m_UIFacade.get();
  }

  // Runs frames of 1/60 s, publishing the game clock as the loop does.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      scene->step(1.0f / 60.0f);
      engine::GameTime::publish(scene->time());
    }
  }
  // Runs frames until `seconds` of game time have passed.
  void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

  fs::path dir;
  std::shared_ptr<standins::SdkStandin> sdk;
  std::unique_ptr<engine::Scene> scene;
  GameManager* gm = nullptr;
  UIFacade* facade = nullptr;
};

}  // namespace startup_test

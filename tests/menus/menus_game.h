#pragma once
// Boots the whole game in the test process over the built package, a temporary data
// folder and pictures folder, the recording audio backend and the desktop SDK
// stand-in, and steps it frame by frame as the headless loop does.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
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
#include "framework/ABManager.h"
#include "framework/GameManager.h"
#include "framework/Registration.h"
#include "framework/UIFacade.h"
#include "framework/UIManager.h"
#include "menus/UICreate.h"
#include "standins/sdk/sdk_standin.h"
#include "tools/package_paths.h"

namespace menus_test {

namespace fs = std::filesystem;

class MenusGame : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::setLogEcho(false);
    engine::markMainThread();
    char tmpl[] = "/tmp/menus_game_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    fs::create_directories(dir / "data");
    fs::create_directories(dir / "pictures");
    content::useBuiltPackage();
    engine::platform::setDataFolder((dir / "data").string());
    engine::platform::setPicturesFolder((dir / "pictures").string());
    engine::platform::setGallery(std::make_unique<engine::platform::FolderGallery>());
    ABManager::DicAssetBundle().clear();
    ABManager::listAssets().clear();
    engine::AssetRegistry::instance().clearCache();
    engine::platform::setReachability(engine::platform::Reachability::ViaLocalAreaNetwork);
    engine::audio::useRecordingBackend();
    engine::GameTime::publish(0);
    sdk = std::make_shared<standins::SdkStandin>(standins::SdkStandin::Mode::Desktop);
    sdk->start();
    engine::platform::initEngine();
    registerGameComponents();
    GameManager::AdsCallBack.Clear();
  }

  void TearDown() override {
    scene.reset();
    if (sdk) sdk->stop();
    GameManager::AdsCallBack.Clear();
    engine::platform::setReachability(engine::platform::Reachability::ViaLocalAreaNetwork);
    std::error_code ec;
    fs::remove_all(dir, ec);
    engine::setLogEcho(true);
  }

  void Boot(int w = 1080, int h = 1920) {
    scene = std::make_unique<engine::Scene>();
    scene->makeCurrent();
    scene->setScreenSize(w, h);
    std::string err;
    ASSERT_TRUE(engine::platform::loadPackagedScene(*scene, "Scenes/Main", err)) << err;
    gm = SingletonTemplate<GameManager>::_instance;
    ASSERT_NE(gm, nullptr);
    facade = gm->uiManager->m_UIFacade.get();
    player = facade->m_PlayerManager;
    Frames(2);
  }

  // Frames of 1/60 s; the SDK stand-in's answers due by then are delivered.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      scene->step(1.0f / 60.0f);
      engine::GameTime::publish(scene->time());
      if (sdk) sdk->waitIdle();
    }
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

  template <class T>
  T* Panel(const std::string& name) const {
    return facade->GetPanel<T>(name);
  }
  engine::SceneObject* Find(const std::string& path) const { return scene->find(path); }

  // A creation of the character as a tap in the picker makes it, loading cover and all.
  void CreateCharacter(int character) {
    auto* create = Panel<UICreate>("UICreate");
    ASSERT_NE(create, nullptr);
    create->Create(character);
    Seconds(1.0f);
  }

  fs::path dir;
  std::shared_ptr<standins::SdkStandin> sdk;
  std::unique_ptr<engine::Scene> scene;
  GameManager* gm = nullptr;
  UIFacade* facade = nullptr;
  PlayerManager* player = nullptr;
};

}  // namespace menus_test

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
#include "framework/factories/ABManager.h"
#include "framework/panels/UIFacade.h"
#include "framework/panels/UIManager.h"
#include "framework/shell/GameManager.h"
#include "game/Registration.h"
#include "menus/UICreate.h"
#include "standins/sdk/sdk_standin.h"
#include "tests/support/headless_game.h"
#include "tools/package_paths.h"

namespace menus_test {

namespace fs = std::filesystem;

class MenusGame : public ::testing::Test, protected test_support::HeadlessGame {
 protected:
  void SetUp() override {
    std::string err;
    ASSERT_TRUE(Start({.tempPrefix = "menus_game", .dataSubfolder = true}, err)) << err;
    fs::create_directories(dir / "pictures");
    engine::platform::setPicturesFolder((dir / "pictures").string());
    engine::platform::setGallery(std::make_unique<engine::platform::FolderGallery>());
  }

  void TearDown() override { Stop(); }

  void Boot(int w = 1080, int h = 1920) {
    std::string err;
    ASSERT_TRUE(LoadMain(w, h, err)) << err;
    player = facade->m_PlayerManager;
    Frames(2);
  }

  template <class T>
  T* Panel() const {
    return facade->GetPanel<T>();
  }
  engine::SceneObject* Find(const std::string& path) const { return scene->find(path); }

  // A creation of the character as a tap in the picker makes it, loading cover and all.
  void CreateCharacter(int character) {
    auto* create = Panel<UICreate>();
    ASSERT_NE(create, nullptr);
    create->Create(character);
    Seconds(1.0f);
  }

  PlayerManager* player = nullptr;
};

}  // namespace menus_test

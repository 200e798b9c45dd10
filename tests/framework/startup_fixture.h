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
#include "framework/audio/AudioSourceManager.h"
#include "framework/factories/ABManager.h"
#include "framework/panels/UIFacade.h"
#include "framework/panels/UIManager.h"
#include "framework/shell/GameManager.h"
#include "game/Registration.h"
#include "standins/sdk/sdk_standin.h"
#include "tests/support/headless_game.h"
#include "tools/package_paths.h"

namespace startup_test {

namespace fs = std::filesystem;

// The package folder the build lays out beside the executables.
inline const fs::path kPackage = content::builtPackageDir();

// Frames do not wait for the SDK stand-in: the tests here wait for it themselves.
class GameBoot : public ::testing::Test, protected test_support::HeadlessGame {
 protected:
  void SetUp() override {
    std::string err;
    ASSERT_TRUE(Start({.tempPrefix = "fw_startup",
                       .dataSubfolder = true,
                       .echoLog = getenv("FW_LOG") != nullptr,
                       .waitForSdk = false},
                      err))
        << err;
    engine::clearRecentLog();
  }

  void TearDown() override { Stop(); }

  // Builds the scene from "Scenes/Main" on a screen of w x h pixels.
  void Boot(int w = 1080, int h = 1920) {
    std::string err;
    ASSERT_TRUE(LoadMain(w, h, err)) << err;
  }
};

}  // namespace startup_test

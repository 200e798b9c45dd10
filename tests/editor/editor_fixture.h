#pragma once
// The game running headless in the test process over the built package (generated
// pictures, icons and bundles), a temporary data folder, the recording audio backend
// and the SDK stand-in; a character of Ridad made with UIFacade::Create.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/player/PlayerManager.h"
#include "editor/ChosePanel.h"
#include "editor/ContentController.h"
#include "editor/ModelItemController.h"
#include "editor/ModelPanel.h"
#include "editor/TabController.h"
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
#include "standins/sdk/sdk_standin.h"
#include "tests/support/headless_game.h"
#include "tools/package_paths.h"

namespace editor_test {

namespace fs = std::filesystem;

class EditorGame : public ::testing::Test, public test_support::HeadlessGame {
 public:
  void SetUp() override {
    std::string err;
    ASSERT_TRUE(Start({.tempPrefix = "editor_game"}, err)) << err;
    Boot();
  }

  void TearDown() override { Stop(); }

  void Boot() {
    std::string err;
    ASSERT_TRUE(LoadMain(1080, 1920, err)) << err;
    player = facade->m_PlayerManager;
    model = facade->GetPanel<ModelPanel>();
    chose = facade->GetPanel<ChosePanel>();
    ASSERT_NE(model, nullptr);
    ASSERT_NE(chose, nullptr);
    Frames(2);
    facade->Create(static_cast<int>(CharcterType::Ridad));
    // The first start offers the new-creation dialog; the character is made above.
    if (auto* dialog = facade->GetPanel<IBasePanel>("UICreate")) dialog->ExitPanel();
    Frames(2);
    ASSERT_NE(player->curSave, nullptr);
  }

  ModelItemController* Layer(PartSpriteType slot) const { return model->GetModel(slot); }
  std::shared_ptr<ModelData> Record(PartSpriteType slot) const {
    return player->GetModelData(slot);
  }
  // The entry ids of a slot of the current character, in table order.
  std::vector<std::string> Entries(PartSpriteType slot) const {
    std::vector<std::string> out;
    if (const auto* dic = facade->GetAllResourceIDStruct(slot, 0))
      for (const auto& [id, entry] : *dic) out.push_back(id);
    return out;
  }
  // The first position of the slot whose entry is free of every lock.
  int FreePosition(PartSpriteType slot, int skip = 0) const {
    auto ids = Entries(slot);
    for (int i = 0; i < static_cast<int>(ids.size()); ++i) {
      if (player->curPartAllLockDic.contains(ids[i]) || player->GetShopPartIsLock(ids[i]) == 1)
        continue;
      if (skip-- == 0) return i;
    }
    return -1;
  }
  // An ad-locked position (lock value 1) of the slot, or -1.
  int LockedPosition(PartSpriteType slot) const {
    auto ids = Entries(slot);
    for (int i = 0; i < static_cast<int>(ids.size()); ++i)
      if (player->GetPartIsLock(ids[i]) == 1) return i;
    return -1;
  }

  PlayerManager* player = nullptr;
  ModelPanel* model = nullptr;
  ChosePanel* chose = nullptr;
};

}  // namespace editor_test

/*
 * Puts the process id and the full test name into the folder's path, so tests running side by side
 * do not share files. Start() opens a PlayerManager on that folder and can be called again to see
 * what a later start reads back, with the byte helpers used to inspect or overwrite files in
 * between.
 */
#pragma once
// A private data folder per test for the player state, removed afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/player/PlayerManager.h"
#include "engine/codec/file_io.h"
#include "engine/core/log.h"

class PlayerFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    // Parameterised tests have '/' in their names, which would turn the name into nested folders.
    std::replace(name.begin(), name.end(), '/', '_');
    dir_ = std::filesystem::temp_directory_path() /
           ("charmaker_player_" + std::to_string(::getpid()) + "_" + name);
    // A run that was killed may have left a folder with the same process id and name.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    engine::setLogEcho(false);
    engine::clearRecentLog();
  }
  void TearDown() override {
    // The fail point outlives the test object and would otherwise carry over into the next test.
    engine::setAtomicWriteFailPointForTest(engine::AtomicWriteFailPoint::None);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    engine::setLogEcho(true);
  }

  std::unique_ptr<PlayerManager> Start() const {
    return std::make_unique<PlayerManager>(dir_.string());
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  // File names in the folder, sorted.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  void WriteBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    ASSERT_TRUE(engine::writeFileAtomic(Path(name), bytes));
  }
  // A file that cannot be read gives an empty vector, the same as an empty file.
  std::vector<std::uint8_t> ReadBytes(const std::string& name) const {
    auto bytes = engine::readFile(Path(name));
    return bytes ? *bytes : std::vector<std::uint8_t>{};
  }

  std::filesystem::path dir_;
};

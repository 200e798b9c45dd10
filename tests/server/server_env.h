#pragma once
// What the framework's tests share: a signing key of their own in the environment, a
// fresh private data folder, a fixed request clock, and the framework's run-wide
// memory (warnings, account, start-up state) cleared before and after.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/codec/md5.h"
#include "engine/core/log.h"
#include "engine/platform/paths.h"
#include "game/Identity.h"
#include "server/KypFWSettings.h"
#include "server/Network.h"

namespace server_test {

inline constexpr const char* kKey = "TestKey-0123456789abc";  // 21 characters
inline constexpr std::int64_t kNow = 1700000000;

// The reply format: body + "|&&|" + md5(body + time + key).
inline std::string Signed(const std::string& body, std::int64_t time) {
  return body + "|&&|" + engine::md5Hex(body + std::to_string(time) + kKey);
}

inline void ResetNetwork(Network& n) {
  n.userdata = {};
  n.token.clear();
  n.cursertime = 0;
  n.day_end = n.day_end_last = n.week_end = n.week_end_last = n.month_end = 0;
  n.verlist = engine::Json::array();
  n.needUpdate = false;
  n.storeid.clear();
  n.updatelevel = 0;
  n.gameInitState.reset();
  n.gameInitCallback = nullptr;
  n.lastGetLevelTime = n.lastGetLevelCacheTime = 0;
}

class ServerEnv : public ::testing::Test {
 protected:
  void SetUp() override {
    useGameIdentity();
    setenv("CHARMAKER_SIGNKEY", kKey, 1);
    unsetenv("CHARMAKER_SERVERSCHEME");
    unsetenv("CHARMAKER_REQUESTCLOCKOFFSET");
    setenv("CHARMAKER_SDKHOST", "sdk.kypfw.test", 1);
    char tmpl[] = "/tmp/server_test_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    engine::platform::setDataFolder(dir_);
    KypFWSettings::SetInstance(std::make_unique<KypFWSettings>());
    Network::ResetSendWarnings();
    Network::SetClockForTest([this] { return now_; });
    ResetNetwork(*Network::instance);
    engine::clearRecentLog();
  }
  void TearDown() override {
    Network::SetClockForTest({});
    ResetNetwork(*Network::instance);
    KypFWSettings::Unload();
    unsetenv("CHARMAKER_SIGNKEY");
    unsetenv("CHARMAKER_SDKHOST");
    unsetenv("CHARMAKER_SERVERSCHEME");
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string dir_;
  std::int64_t now_ = kNow;
};

}  // namespace server_test

/*
 * Checks the URL openers and the device description against process-wide state: the PATH variable,
 * the recent log, the installed opener and the device info. Each test puts that state in place,
 * calls the service and reads the result back through the log or a getter. What a test replaces it
 * sets again before it ends.
 */
#include "engine/platform/services.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "engine/core/log.h"

namespace engine::platform {
namespace {

int countLog(LogType type, const std::string& fragment) {
  int n = 0;
  for (const LogMessage& m : recentLog())
    if (m.type == type && m.text.find(fragment) != std::string::npos) ++n;
  return n;
}

TEST(UrlOpener, AMissingDesktopOpenerWarnsOnce) {
  const char* path = std::getenv("PATH");
  // Copied into a string because the setenv below may invalidate the pointer from getenv.
  const std::string saved = path ? path : "";
  setenv("PATH", "/nonexistent-charmaker-bin", 1);
  setLogEcho(false);
  clearRecentLog();
  DesktopUrlOpener opener;
  for (int i = 0; i < 3; ++i) opener.open("market://details?id=com.example.app");
  setenv("PATH", saved.c_str(), 1);
  setLogEcho(true);
  // Three opens give one warning, then two plain log entries.
  EXPECT_EQ(countLog(LogType::Warning, "no desktop opener"), 1);
  EXPECT_EQ(countLog(LogType::Log, "not opened"), 2);
}

TEST(UrlOpener, ARecordingOpenerKeepsEveryUrl) {
  setUrlOpener(std::make_unique<RecordingUrlOpener>());
  urlOpener().open("market://details?id=a.b");
  urlOpener().open("https://example.test/");
  // The reference cast throws if the installed opener is of another type.
  auto& rec = dynamic_cast<RecordingUrlOpener&>(urlOpener());
  EXPECT_EQ(rec.opened,
            (std::vector<std::string>{"market://details?id=a.b", "https://example.test/"}));
  setUrlOpener(nullptr);
}

TEST(DeviceInfo, TheDesktopHasNumberNameAndNoPackageFile) {
  setDeviceInfo({});
  const DeviceInfo& d = deviceInfo();
  EXPECT_EQ(d.platform, Platform::Desktop);
  EXPECT_EQ(platformName(d.platform), std::string("Desktop"));
  EXPECT_EQ(platformNumber(d.platform), 1);
  EXPECT_FALSE(d.deviceName.empty());
  EXPECT_FALSE(d.operatingSystem.empty());
  EXPECT_FALSE(d.graphicsDeviceName.empty());
  EXPECT_FALSE(d.installedPackagePath.empty());
  // The path above is not empty, so the platform decides this result.
  EXPECT_EQ(installedPackageInfo(), "") << "the desktop installs no package file";
  DeviceInfo android;
  android.platform = Platform::Android;
  android.installedPackagePath = "/data/app/base.apk";
  setDeviceInfo(android);
  EXPECT_EQ(installedPackageInfo(), "/data/app/base.apk");
  EXPECT_EQ(platformName(Platform::Android), std::string("Android"));
  setDeviceInfo({});
}

}  // namespace
}  // namespace engine::platform

// The SDK test scene: one object carrying DemoTorvan, run against the SDK stand-in (the
// desktop one by default). It runs by itself from the SDK's answers; headless without a
// script it runs 5 seconds of frames. The exit status is 1 when anything was logged as
// an error.
#include <atomic>
#include <cstdio>
#include <memory>
#include <string>

#include "app/app_options.h"
#include "engine/core/log.h"
#include "engine/platform/boot.h"
#include "engine/platform/paths.h"
#include "engine/platform/runner.h"
#include "engine/platform/services.h"
#include "game/Identity.h"
#include "standins/sdk/sdk_standin.h"
#include "testscenes/DemoTorvan.h"

int main(int argc, char** argv) {
  engine::markMainThread();
  useGameIdentity();
  engine::platform::RunOptions options;
  std::string sdk = "desktop";
  engine::platform::CommandLine commandLine("sdk-testscene");
  app::addSdkOption(commandLine, sdk);
  commandLine.setDefaultText(
      "--frames",
      "a window runs until it is closed; headless runs 5 seconds of frames, or none "
      "after a script");
  if (auto status = commandLine.parseOrExit(argc, argv, options)) return *status;
  engine::platform::settleHeadless(options);
  if (options.headless && options.frames < 0 && options.script.empty()) {
    options.frames = static_cast<int>(5 * options.fps);
  }
  if (!options.dataDir.empty()) engine::platform::setDataFolder(options.dataDir);
  // Headless, URLs are recorded and logged, never handed to the desktop.
  if (options.headless)
    engine::platform::setUrlOpener(std::make_unique<engine::platform::RecordingUrlOpener>());

  std::atomic<int> errors{0};
  int subscription = engine::subscribeLog([&errors](const engine::LogMessage& m) {
    if (m.type == engine::LogType::Error || m.type == engine::LogType::Exception ||
        m.type == engine::LogType::Assert) {
      ++errors;
    }
  });
  if (!standins::installSdkStandin(sdk)) return engine::platform::kExitBadArguments;

  int status = engine::platform::kExitOk;
  {
    engine::Scene scene;
    scene.setScreenSize(options.width, options.height);
    engine::platform::initEngine();
    // Each frame first lets the stand-in deliver every answer due on the new game time,
    // so a headless run does not race the SDK's thread.
    scene.addFrameHook(engine::FramePhase::Input, [](float) {
      if (auto sdk = standins::installedSdkStandin()) sdk->waitIdle();
    });
    scene.createObject("DemoTorvan")->addComponent<DemoTorvan>();
    scene.notifyLoaded();
    engine::platform::Runner runner(scene, options);
    status = runner.run();
    scene.shutdown();
  }
  standins::shutdownSdkStandin();
  engine::pumpLog();
  engine::unsubscribeLog(subscription);
  if (status == engine::platform::kExitOk && errors > 0) {
    std::fprintf(stderr, "sdk-testscene: %d error(s) in the log\n", errors.load());
    status = 1;
  }
  return status;
}

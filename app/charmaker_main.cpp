// The game executable: the single scene in a window or headless.
#include <cstdio>
#include <memory>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/platform/boot.h"
#include "engine/platform/paths.h"
#include "engine/platform/runner.h"
#include "engine/platform/services.h"
#include "framework/Registration.h"
#include "standins/sdk/sdk_standin.h"

int main(int argc, char** argv) {
  engine::markMainThread();
  engine::platform::RunOptions options;
  std::string err;
  if (!engine::platform::parseOptions(argc, argv, options, err)) {
    std::fprintf(stderr, "charmaker: %s\n", err.c_str());
    std::fprintf(stderr,
                 "usage: charmaker [--headless] [--data-dir DIR] [--frames N] [--fps F] [--script FILE]\n"
                 "                 [--screenshot FILE] [--size WxH] [--reachability none|carrier|lan]\n"
                 "                 [--sdk desktop|scripted:FILE]\n");
    return engine::platform::kExitBadArguments;
  }
  if (!options.dataDir.empty()) engine::platform::setDataFolder(options.dataDir);
  // Headless, URLs are recorded and logged, never handed to the desktop.
  if (options.headless)
    engine::platform::setUrlOpener(std::make_unique<engine::platform::RecordingUrlOpener>());
  if (!options.headless && !engine::audio::useMixerBackend())
    engine::logWarning("no audio output; sounds are only recorded");
  if (!standins::installSdkStandin(options.sdk)) return engine::platform::kExitBadArguments;

  int status = engine::platform::kExitOk;
  {
    engine::Scene scene;
    scene.setScreenSize(options.width, options.height);
    engine::platform::initEngine();
    registerGameComponents();
    installGameHooks(scene);
    // Answers of the SDK stand-in that are due reach the game before the frame that
    // follows them, so headless runs do not race its worker thread.
    scene.addFrameHook(engine::FramePhase::Input, [sdk = standins::installedSdkStandin()](float) {
      if (sdk) sdk->waitIdle();
    });
    if (!engine::platform::loadPackagedScene(scene, "Scenes/Main", err)) {
      // Without the game's scene the loop still runs, on an empty scene.
      engine::logWarning(err);
      scene.notifyLoaded();
    }
    engine::platform::Runner runner(scene, options);
    status = runner.run();
    scene.shutdown();
  }
  standins::shutdownSdkStandin();
  engine::audio::shutdown();
  return status;
}

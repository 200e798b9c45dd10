// The game executable: the single scene in a window or headless.
#include <string>

#include "app/app_options.h"
#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/platform/boot.h"
#include "engine/platform/paths.h"
#include "engine/platform/runner.h"
#include "framework/Registration.h"
#include "game/Identity.h"
#include "standins/sdk/sdk_standin.h"

int main(int argc, char** argv) {
  engine::markMainThread();
  useGameIdentity();
  engine::platform::RunOptions options;
  std::string sdk = "desktop";
  engine::platform::CommandLine commandLine("charmaker");
  app::addSdkOption(commandLine, sdk);
  if (!commandLine.parseOrExplain(argc, argv, options)) return engine::platform::kExitBadArguments;
  std::string err;
  if (!options.dataDir.empty()) engine::platform::setDataFolder(options.dataDir);
  if (!options.headless && !engine::audio::useMixerBackend())
    engine::logWarning("no audio output; sounds are only recorded");
  if (!standins::installSdkStandin(sdk)) return engine::platform::kExitBadArguments;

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
    if (engine::platform::loadPackagedScene(scene, "Scenes/Main", err)) {
      engine::platform::Runner runner(scene, options);
      status = runner.run();
    } else {
      // Without the game's scene there is no game to run.
      engine::logError(err);
      status = engine::platform::kExitFailed;
    }
    scene.shutdown();
  }
  standins::shutdownSdkStandin();
  engine::audio::shutdown();
  return status;
}

// The game executable: the single scene in a window or headless.
#include <memory>
#include <string>

#include "app/app_options.h"
#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/net/http.h"
#include "engine/platform/boot.h"
#include "engine/platform/paths.h"
#include "engine/platform/runner.h"
#include "engine/platform/services.h"
#include "engine/platform/stop_signals.h"
#include "game/Identity.h"
#include "game/Registration.h"
#include "server/Network.h"
#include "standins/sdk/sdk_standin.h"

int main(int argc, char** argv) {
  engine::markMainThread();
  useGameIdentity();
  engine::platform::RunOptions options;
  std::string sdk = "desktop";
  engine::platform::CommandLine commandLine("charmaker");
  std::string server;
  app::addSdkOption(commandLine, sdk);
  app::addServerOption(commandLine, server);
  if (auto status = commandLine.parseOrExit(argc, argv, options)) return *status;
  // A stop signal from here on ends the run at its first frame, the progress written.
  engine::platform::installStopSignals();
  // Without a display the run is headless from the start: no mixer, recorded URLs.
  engine::platform::settleHeadless(options);
  std::string err;
  if (!options.dataDir.empty()) engine::platform::setDataFolder(options.dataDir);
  // Headless, URLs are recorded and logged, never handed to the desktop.
  if (options.headless)
    engine::platform::setUrlOpener(std::make_unique<engine::platform::RecordingUrlOpener>());
  if (!options.headless && !engine::audio::useMixerBackend())
    engine::logWarning("no audio output; sounds are only recorded");
  if (!standins::installSdkStandin(sdk)) return engine::platform::kExitBadArguments;
  // Without --server the framework's host names resolve as usual (and nothing is sent
  // without a signing key).
  Network::ConfigureTransport(server);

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
    // Headless, an exchange with the server ends in the frame after the one that sent it
    // (waiting at most two seconds), so scripted runs do not race the network either.
    if (options.headless) {
      scene.addFrameHook(engine::FramePhase::Input, [](float) {
        engine::net::HttpClient& client = Network::Client();
        for (int i = 0; i < 100 && client.active() > 0; ++i) {
          client.waitForActivity(20);
          client.poll();
        }
      });
    }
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

// The server test scenes against the server framework (and, for the guest login, the
// SDK stand-in): `--scene network` (the default) shows the NetworkTest panel,
// `--scene demo` signs in by itself (demoLogin). In a window or headless, with the
// game's automation options and script commands, `--server HOST:PORT` and `--sdk`.
// A demo run exits with status 1 when the sign-in chain did not reach its end.
#include <cstdio>
#include <memory>
#include <string>

#include "app/app_options.h"
#include "engine/core/log.h"
#include "engine/net/http.h"
#include "engine/platform/boot.h"
#include "engine/platform/paths.h"
#include "engine/platform/runner.h"
#include "engine/platform/services.h"
#include "game/Identity.h"
#include "game/Registration.h"
#include "server/Network.h"
#include "standins/sdk/sdk_standin.h"
#include "testscenes/demoLogin.h"

int main(int argc, char** argv) {
  engine::markMainThread();
  useGameIdentity();
  engine::platform::RunOptions options;
  std::string sdk = "desktop";
  std::string server;
  std::string sceneName = "network";
  engine::platform::CommandLine commandLine("server-testscene");
  app::addSdkOption(commandLine, sdk);
  app::addServerOption(commandLine, server);
  commandLine.add({"--scene", "network|demo",
                   [&sceneName](const std::string& v, std::string& err) {
                     if (v != "network" && v != "demo") {
                       err = "--scene takes network or demo";
                       return false;
                     }
                     sceneName = v;
                     return true;
                   },
                   "network: a panel of buttons, one per framework operation, that logs each "
                   "reply; demo: signs in by itself through the SDK stand-in's guest login",
                   "network"});
  if (auto status = commandLine.parseOrExit(argc, argv, options)) return *status;
  engine::platform::settleHeadless(options);
  if (!options.dataDir.empty()) engine::platform::setDataFolder(options.dataDir);
  // Headless, URLs are recorded and logged, never handed to the desktop.
  if (options.headless)
    engine::platform::setUrlOpener(std::make_unique<engine::platform::RecordingUrlOpener>());
  if (!standins::installSdkStandin(sdk)) return engine::platform::kExitBadArguments;
  Network::ConfigureTransport(server);

  int status = engine::platform::kExitOk;
  bool demoFinished = false;
  {
    engine::Scene scene;
    scene.setScreenSize(options.width, options.height);
    engine::platform::initEngine();
    registerGameComponents();
    scene.addFrameHook(engine::FramePhase::Input, [sdk = standins::installedSdkStandin()](float) {
      if (sdk) sdk->waitIdle();
    });
    // Headless, a request to the server ends in the frame after the one that sent it
    // (waiting at most two seconds), so scripted runs do not race the network. A running
    // download waits at most 20 ms a frame for its next bytes, so it spans frames and
    // shows its progress and can be paused.
    if (options.headless) {
      scene.addFrameHook(engine::FramePhase::Input, [](float) {
        engine::net::HttpClient& client = Network::Client();
        for (int i = 0; i < 100 && client.active() > Network::DownloadsRunning(); ++i) {
          client.waitForActivity(20);
          client.poll();
        }
        if (Network::DownloadsRunning() > 0) {
          client.waitForActivity(20);
          client.poll();
        }
      });
    }
    std::string err;
    const char* path = sceneName == "demo" ? "Scenes/DemoLogin" : "Scenes/NetworkTest";
    if (!engine::platform::loadPackagedScene(scene, path, err)) {
      std::fprintf(stderr, "server-testscene: %s\n", err.c_str());
      status = 1;
    } else {
      engine::platform::Runner runner(scene, options);
      status = runner.run();
      if (sceneName == "demo") {
        engine::SceneObject* o = scene.find("UICanvas/demoLogin");
        demoLogin* d = o ? o->getComponent<demoLogin>() : nullptr;
        demoFinished = d && d->finished();
      }
    }
    scene.shutdown();
  }
  standins::shutdownSdkStandin();
  engine::pumpLog();
  if (status == engine::platform::kExitOk && sceneName == "demo" && !demoFinished) {
    std::fprintf(stderr, "server-testscene: demoLogin did not finish\n");
    status = 1;
  }
  return status;
}

// The mini-games' test scenes (testscenes/MinigameScenes.h) in a window or headless:
//   minigames-testscene [engine options] [--scene jigsaw|blocks] [--seed N]
// --seed seeds the game's random numbers (the jigsaw's scatter); without it they are
// seeded at random. The exit status is 1 when anything was logged as an error.
#include <atomic>
#include <cstdio>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/boot.h"
#include "engine/platform/paths.h"
#include "engine/platform/runner.h"
#include "framework/Tool.h"
#include "game/Identity.h"
#include "game/Registration.h"
#include "testscenes/MinigameScenes.h"

// Reads the options into locals, builds one scene, lets a Runner play it and turns the outcome
// into the exit status. The option callbacks write to these locals during parseOrExit, so
// everything that depends on a choice comes after it. A log subscription spans the whole life of
// the scene, loading and shutdown included, and its count can turn a successful run into a failed
// one.
int main(int argc, char** argv) {
  engine::markMainThread();
  useGameIdentity();
  engine::platform::RunOptions options;
  std::string sceneName = "jigsaw";
  bool seeded = false;
  unsigned long seed = 0;
  engine::platform::CommandLine commandLine("minigames-testscene");
  commandLine.add({"--scene", "jigsaw|blocks",
                   [&](const std::string& v, std::string& err) {
                     // The path lookup doubles as the check of the name, so the names accepted
                     // here are those that have a scene path.
                     if (minigameScenePath(v).empty()) {
                       err = "--scene takes jigsaw or blocks";
                       return false;
                     }
                     sceneName = v;
                     return true;
                   },
                   "the test scene: the jigsaw, or the building blocks of further mini-games",
                   "jigsaw"});
  commandLine.add({"--seed", "N",
                   [&](const std::string& v, std::string& err) {
                     std::size_t used = 0;
                     try {
                       seed = std::stoul(v, &used);
                     } catch (...) {
                       used = 0;
                     }
                     // stoul stops at the first character it can't use, so "12x" gives used 2
                     // against a size of 3 and is refused. Empty or too large text throws and
                     // leaves used at 0, which is tested before v[0] is read. The sign needs its
                     // own test because stoul accepts "-1" and wraps it round.
                     if (used == 0 || used != v.size() || v[0] == '-' || seed > 0xFFFFFFFFul) {
                       err = "--seed takes a whole number from 0 to 4294967295";
                       return false;
                     }
                     seeded = true;
                     return true;
                   },
                   "seeds the game's random numbers (the jigsaw's scatter), 0 to 4294967295",
                   "seeded at random"});
  if (auto status = commandLine.parseOrExit(argc, argv, options)) return *status;
  engine::platform::settleHeadless(options);
  if (!options.dataDir.empty()) engine::platform::setDataFolder(options.dataDir);
  // Seeded before the scene is loaded, so numbers drawn while loading also follow from the seed.
  if (seeded) Tool::Random().seed(static_cast<std::mt19937::result_type>(seed));

  // Atomic, so the count holds even if messages arrive from several threads.
  std::atomic<int> errors{0};
  const int subscription = engine::subscribeLog([&errors](const engine::LogMessage& m) {
    if (m.type == engine::LogType::Error || m.type == engine::LogType::Exception ||
        m.type == engine::LogType::Assert)
      ++errors;
  });

  int status = engine::platform::kExitOk;
  {
    engine::Scene scene;
    scene.setScreenSize(options.width, options.height);
    engine::platform::initEngine();
    registerGameComponents();
    std::string err;
    if (!loadMinigameScene(scene, sceneName, err)) {
      std::fprintf(stderr, "minigames-testscene: %s\n", err.c_str());
      status = 1;
    } else {
      engine::platform::Runner runner(scene, options);
      status = runner.run();
    }
    scene.shutdown();
  }
  // Pumped while the subscription stands, so messages delivered here still count. The callback
  // refers to the local counter and must be gone before main returns.
  engine::pumpLog();
  engine::unsubscribeLog(subscription);
  // A failure status from loading or the runner is kept; logged errors replace only kExitOk.
  if (status == engine::platform::kExitOk && errors > 0) {
    std::fprintf(stderr, "minigames-testscene: %d error(s) in the log\n", errors.load());
    status = 1;
  }
  return status;
}

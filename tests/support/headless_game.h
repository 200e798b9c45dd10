#pragma once
// The whole game running headless in the calling process, the way the executable
// starts it: the built package's resources, bundles and settings, a fresh temporary
// data folder, the recording audio backend and an SDK stand-in of its own; frames
// stepped on the manual clock (1/60 s) with the game clock published as the loop
// does. Used by the test fixtures and the benchmarks that need the running game.
//
//   HeadlessGame game;
//   std::string err;
//   if (!game.Start({.tempPrefix = "my_test"}, err) || !game.LoadMain(1080, 1920, err)) ...
//   game.Frames(2);
//   game.Stop();  // also done by the destructor
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/scene.h"
#include "standins/sdk/sdk_standin.h"

class GameManager;
class UIFacade;

namespace test_support {

struct HeadlessGameOptions {
  // The temporary folder is "/tmp/<tempPrefix>_XXXXXX".
  std::string tempPrefix = "headless_game";
  // The data folder is "<folder>/data" instead of the temporary folder itself.
  bool dataSubfolder = false;
  // Whether the engine's log lines are echoed while the game runs.
  bool echoLog = false;
  standins::SdkStandin::Mode sdkMode = standins::SdkStandin::Mode::Desktop;
  // Whether every frame waits for the SDK stand-in to deliver the answers due by then.
  bool waitForSdk = true;
  // Whether the scene gets the game's hooks (installGameHooks) before it loads.
  bool gameHooks = false;
};

class HeadlessGame {
 public:
  HeadlessGame() = default;
  ~HeadlessGame();  // Stop()
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  // Points the engine at the built package and a new temporary data folder, clears
  // the bundle and asset caches, sets the network to the local area network, records
  // audio, publishes game time 0, starts the SDK stand-in and registers the engine's
  // and the game's components. False with `err` when the package is not built or the
  // folder cannot be made.
  bool Start(const HeadlessGameOptions& options, std::string& err);

  // Makes a scene of w x h pixels current and loads "Scenes/Main" into it; `gm` and
  // `facade` then point into it. False with `err` when the scene does not load or has
  // no GameManager with a UIManager and its UIFacade.
  bool LoadMain(int w, int h, std::string& err);

  // Runs frames of 1/60 s, publishing the game clock as the loop does.
  void Frames(int n);
  // Runs frames until `seconds` of game time have passed.
  void Seconds(float seconds);

  // Ends the run the way closing the window does (the progress record is written)
  // and drops the scene.
  void CloseScene();

  // Drops the scene, stops the SDK stand-in, clears the game's static hooks and
  // queues, sets the network back, removes the temporary folder and turns the log
  // echo back on. Safe to call more than once.
  void Stop();

  // The folder given to the game as its data folder.
  std::filesystem::path DataFolder() const;

  std::filesystem::path dir;  // the temporary folder
  std::shared_ptr<standins::SdkStandin> sdk;
  std::unique_ptr<engine::Scene> scene;
  GameManager* gm = nullptr;
  UIFacade* facade = nullptr;

 private:
  HeadlessGameOptions options_;
  bool started_ = false;
};

}  // namespace test_support

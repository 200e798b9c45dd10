#include "tests/support/headless_game.h"

#include <stdlib.h>

#include <memory>
#include <system_error>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/game_time.h"
#include "engine/core/log.h"
#include "engine/platform/boot.h"
#include "engine/platform/paths.h"
#include "engine/platform/services.h"
#include "engine/res/assets.h"
#include "framework/factories/ABManager.h"
#include "framework/panels/UIFacade.h"
#include "framework/panels/UIManager.h"
#include "framework/shell/GameManager.h"
#include "game/Identity.h"
#include "game/Registration.h"
#include "tools/package_paths.h"

namespace fs = std::filesystem;

namespace test_support {

HeadlessGame::~HeadlessGame() { Stop(); }

bool HeadlessGame::Start(const HeadlessGameOptions& options, std::string& err) {
  options_ = options;
  // Set before anything can fail, so Stop also cleans up after a Start that returned false
  // halfway.
  started_ = true;
  useGameIdentity();
  engine::setLogEcho(options_.echoLog);
  engine::markMainThread();
  if (!fs::exists(content::builtResourcesDir() / "Scenes")) {
    err =
        "no built package at " + content::builtPackageDir().string() + ": build the content target";
    return false;
  }
  std::string pattern = "/tmp/" + options_.tempPrefix + "_XXXXXX";
  // mkdtemp overwrites the X characters in place and needs a terminated, writable buffer; the
  // copied range leaves out the string's terminator, hence the push_back.
  std::vector<char> tmpl(pattern.begin(), pattern.end());
  tmpl.push_back('\0');
  if (!mkdtemp(tmpl.data())) {
    err = "cannot make a temporary folder like " + pattern;
    return false;
  }
  dir = tmpl.data();
  std::error_code ec;
  if (options_.dataSubfolder && !fs::create_directories(dir / "data", ec)) {
    err = "cannot make the data folder in " + dir.string() + ": " + ec.message();
    return false;
  }
  content::useBuiltPackage();
  engine::platform::setDataFolder(DataFolder().string());
  ABManager::DicAssetBundle().clear();
  ABManager::listAssets().clear();
  engine::AssetRegistry::instance().clearCache();
  engine::platform::setReachability(engine::platform::Reachability::ViaLocalAreaNetwork);
  engine::platform::setUrlOpener(std::make_unique<engine::platform::RecordingUrlOpener>());
  engine::audio::useRecordingBackend();  // a fresh recorder: no events of an earlier run
  engine::GameTime::publish(0);
  sdk = std::make_shared<standins::SdkStandin>(options_.sdkMode);
  sdk->start();
  engine::platform::initEngine();
  registerGameComponents();
  GameManager::AdsCallBack.Clear();
  return true;
}

bool HeadlessGame::LoadMain(int w, int h, std::string& err) {
  // Cleared first, so a failed load leaves no pointer into the scene being replaced.
  gm = nullptr;
  facade = nullptr;
  scene = std::make_unique<engine::Scene>();
  scene->makeCurrent();
  scene->setScreenSize(w, h);
  if (options_.gameHooks) installGameHooks(*scene);
  if (!engine::platform::loadPackagedScene(*scene, "Scenes/Main", err)) return false;
  gm = SingletonTemplate<GameManager>::_instance;
  if (!gm) {
    err = "Scenes/Main has no GameManager";
    return false;
  }
  if (!gm->uiManager) {
    err = "the GameManager of Scenes/Main has no UIManager";
    return false;
  }
  facade = gm->uiManager->m_UIFacade.get();
  if (!facade) {
    err = "the UIManager of Scenes/Main has no UIFacade";
    return false;
  }
  return true;
}

void HeadlessGame::Frames(int n) {
  if (!scene) {
    engine::logError("HeadlessGame.Frames: no scene loaded");
    return;
  }
  for (int i = 0; i < n; ++i) {
    scene->step(1.0f / 60.0f);
    engine::GameTime::publish(scene->time());
    if (options_.waitForSdk && sdk) sdk->waitIdle();
  }
}

// Adding 0.5 rounds to the nearest frame: 0.33 s gives 19.8 + 0.5 = 20.3, so 20 frames, where
// plain truncation would give 19.
void HeadlessGame::Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

void HeadlessGame::CloseScene() {
  if (scene) scene->shutdown();
  scene.reset();
  gm = nullptr;
  facade = nullptr;
}

void HeadlessGame::Stop() {
  if (!started_) return;
  started_ = false;
  // Unlike CloseScene, this drops the scene without calling shutdown(), so a test that needs the
  // end-of-run work calls CloseScene first.
  scene.reset();
  gm = nullptr;
  facade = nullptr;
  if (sdk) sdk->stop();
  GameManager::MakePlayerManager = nullptr;
  GameManager::AdsCallBack.Clear();
  engine::platform::setReachability(engine::platform::Reachability::ViaLocalAreaNetwork);
  if (!dir.empty()) {
    std::error_code ec;
    // The error_code overload does not throw, which matters because the destructor runs this.
    fs::remove_all(dir, ec);
  }
  engine::setLogEcho(true);
}

fs::path HeadlessGame::DataFolder() const { return options_.dataSubfolder ? dir / "data" : dir; }

}  // namespace test_support

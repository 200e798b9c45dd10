// One frame of the maker screen, drawn in full.
//
// The game runs headless over the built package with the committed scene
// ("Scenes/Main"): a Ridad character with the first entry of every slot shown, the
// chooser open on the body tab (28) and the main menu. Each frame lays out and draws
// every canvas into a 1080 x 1920 target that the renderer clears first; nothing of an
// earlier frame's output is reused. The last line is "frame_budget_fraction=X.XX": the
// median frame over 16.7 ms (goal: at most 0.25), from 100 frames.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/player/PlayerManager.h"
#include "editor/ChosePanel.h"
#include "editor/ModelPanel.h"
#include "engine/core/game_time.h"
#include "engine/core/image.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/boot.h"
#include "engine/platform/paths.h"
#include "engine/platform/services.h"
#include "engine/ui/renderer.h"
#include "framework/GameManager.h"
#include "framework/Registration.h"
#include "framework/UIFacade.h"
#include "framework/UIManager.h"
#include "standins/sdk/sdk_standin.h"
#include "tools/package_paths.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr double kFrameBudgetSeconds = 1.0 / 60.0;

struct Game {
  fs::path dir;
  std::shared_ptr<standins::SdkStandin> sdk;
  std::unique_ptr<engine::Scene> scene;
};

Game& TheGame() {
  static Game g;
  return g;
}

void Step(Game& g, int frames) {
  for (int i = 0; i < frames; ++i) {
    g.scene->step(1.0f / 60.0f);
    engine::GameTime::publish(g.scene->time());
  }
}

bool BootGame() {
  Game& g = TheGame();
  engine::setLogEcho(false);
  engine::markMainThread();
  char tmpl[] = "/tmp/bench_frame_XXXXXX";
  if (!mkdtemp(tmpl)) return false;
  g.dir = tmpl;
  content::useBuiltPackage();
  engine::platform::setDataFolder(g.dir.string());
  engine::platform::setReachability(engine::platform::Reachability::ViaLocalAreaNetwork);
  g.sdk = std::make_shared<standins::SdkStandin>(standins::SdkStandin::Mode::Desktop);
  g.sdk->start();
  engine::platform::initEngine();
  registerGameComponents();
  g.scene = std::make_unique<engine::Scene>();
  g.scene->makeCurrent();
  g.scene->setScreenSize(kWidth, kHeight);
  std::string err;
  if (!engine::platform::loadPackagedScene(*g.scene, "Scenes/Main", err)) {
    std::fprintf(stderr, "bench_frame: %s\n", err.c_str());
    return false;
  }
  GameManager* gm = SingletonTemplate<GameManager>::_instance;
  if (!gm || !gm->uiManager) return false;
  UIFacade* facade = gm->uiManager->m_UIFacade.get();
  facade->Create(static_cast<int>(CharcterType::Ridad));
  if (auto* dialog = facade->GetPanel<IBasePanel>("UICreate")) dialog->ExitPanel();
  auto* model = facade->GetPanel<ModelPanel>("ModelPanel");
  auto* chose = facade->GetPanel<ChosePanel>("ChosePanel");
  if (!model || !chose) return false;
  for (PartSpriteType slot : facade->GetCharcterAllPartType(0)) model->ShowModel(slot, 0, false);
  chose->UpdatePanel();  // the body tab, with the records just chosen
  if (auto* menu = facade->GetPanel<IBasePanel>("UIPanel")) menu->EnterPanel();
  Step(g, 120);
  return chose->curTab == PartSpriteType::身体;
}

// Lays out and draws the whole screen; the renderer clears the target first.
void DrawFrame(engine::Scene& scene, engine::Image& frame) {
  engine::renderScene(scene, frame);
  benchmark::DoNotOptimize(frame.rgba.data());
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (!BootGame()) {
    std::fprintf(stderr, "bench_frame: the game did not start\n");
    return 1;
  }
  Game& g = TheGame();
  engine::Image frame(kWidth, kHeight);
  DrawFrame(*g.scene, frame);  // first use decodes the atlas pages

  std::vector<double> times;
  benchmark::RegisterBenchmark(
      "frame/maker_screen",
      [&](benchmark::State& s) {
        for (auto _ : s) {
          const auto t0 = std::chrono::steady_clock::now();
          DrawFrame(*g.scene, frame);
          const double dt =
              std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
          s.SetIterationTime(dt);
          times.push_back(dt);
        }
      })
      ->Iterations(100)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  g.scene->shutdown();
  g.scene.reset();
  if (g.sdk) g.sdk->stop();
  std::error_code ec;
  fs::remove_all(g.dir, ec);
  if (times.empty()) return 0;  // filtered out by --benchmark_filter
  const double median = Median(times);
  std::printf("frames=%zu target=%dx%d median_ms=%.3f\n", times.size(), kWidth, kHeight,
              median * 1e3);
  std::printf("frame_budget_fraction=%.2f\n", median / kFrameBudgetSeconds);
  return 0;
}

// One frame of the maker screen, drawn in full.
//
// The game runs headless over the built package with the committed scene
// ("Scenes/Main"): a Ridad character with the first entry of every slot shown, the
// chooser open on the body tab (28) and the main menu. Each frame lays out and draws
// every canvas into a 1080 x 1920 target that the renderer clears first; nothing of an
// earlier frame's output is reused. The last line is "frame_budget_fraction=X.XX": the
// median frame over 16.7 ms (goal: at most 0.25), from 100 frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "data/player/PlayerManager.h"
#include "editor/ChosePanel.h"
#include "editor/ModelPanel.h"
#include "engine/core/image.h"
#include "engine/core/scene.h"
#include "engine/render/scene_renderer.h"
#include "framework/panels/UIFacade.h"
#include "framework/panels/UIManager.h"
#include "framework/shell/GameManager.h"
#include "tests/support/headless_game.h"

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr double kFrameBudgetSeconds = 1.0 / 60.0;

// The running game, kept for the whole program.
test_support::HeadlessGame& TheGame() {
  static test_support::HeadlessGame g;
  return g;
}

bool BootGame() {
  test_support::HeadlessGame& g = TheGame();
  std::string err;
  if (!g.Start({.tempPrefix = "bench_frame", .waitForSdk = false}, err) ||
      !g.LoadMain(kWidth, kHeight, err)) {
    std::fprintf(stderr, "bench_frame: %s\n", err.c_str());
    return false;
  }
  UIFacade* facade = g.facade;
  facade->Create(static_cast<int>(CharcterType::Ridad));
  if (auto* dialog = facade->GetPanel<IBasePanel>("UICreate")) dialog->ExitPanel();
  auto* model = facade->GetPanel<ModelPanel>();
  auto* chose = facade->GetPanel<ChosePanel>();
  if (!model || !chose) return false;
  for (PartSpriteType slot : facade->GetCharcterAllPartType(0)) model->ShowModel(slot, 0, false);
  chose->UpdatePanel();  // the body tab, with the records just chosen
  if (auto* menu = facade->GetPanel<IBasePanel>("UIPanel")) menu->EnterPanel();
  g.Frames(120);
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
  test_support::HeadlessGame& g = TheGame();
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

  g.CloseScene();
  g.Stop();
  if (times.empty()) return 0;  // filtered out by --benchmark_filter
  const double median = Median(times);
  std::printf("frames=%zu target=%dx%d median_ms=%.3f\n", times.size(), kWidth, kHeight,
              median * 1e3);
  std::printf("frame_budget_fraction=%.2f\n", median / kFrameBudgetSeconds);
  return 0;
}

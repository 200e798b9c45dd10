// One frame of the maker screen, drawn in full, and what a still frame costs beside a
// moving one.
//
// The game runs headless over the built package with the committed scene
// ("Scenes/Main"): a Ridad character with the first entry of every slot shown, the
// chooser open on the body tab (28) and the main menu.
//   - frame/maker_screen: each frame lays out and draws every canvas into a 1080 x 1920
//     target that the renderer clears first; nothing of an earlier frame's output is
//     reused. frame_budget_fraction: the median frame (wall time) over 16.7 ms (goal:
//     at most 0.25), from 100 frames.
//   - frame/still_step and frame/tween_step: the runner's windowed frame step (events,
//     the scene's step, the frame shown) into a window that presents into memory, on
//     the untouched screen and while a tween turns one of its buttons, 100 frames each,
//     timed in CPU time of the whole process (the render threads included).
//     idle_frame_over_busy: the median still frame over the median tween frame (goal:
//     at most 0.05).
// The last line is "frame_budget_fraction=X.XX idle_frame_over_busy=X.XXX".
#include <benchmark/benchmark.h>
#include <time.h>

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
#include "engine/platform/runner.h"
#include "engine/platform/window.h"
#include "engine/render/scene_renderer.h"
#include "engine/tween/shortcuts.h"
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

// CPU seconds of the whole process so far (every thread).
double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The button the busy frames turn.
constexpr const char* kTurned = "UICanvas/UIPanel/RightPage/SaveButton";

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

  // The windowed frame step on the same screen, into memory, on the manual clock.
  engine::platform::RunOptions windowed;
  windowed.headless = true;
  windowed.width = kWidth;
  windowed.height = kHeight;
  engine::platform::Runner runner(*g.scene, windowed);
  runner.useWindow(std::make_unique<engine::platform::MemoryWindow>());
  for (int i = 0; i < 10; ++i) runner.stepFrame();
  if (runner.frameCounts().keptShown == 0) {
    std::fprintf(stderr, "bench_frame: the untouched screen never stands still\n");
    return 1;
  }
  engine::SceneObject* turned = g.scene->find(kTurned);
  if (!turned) {
    std::fprintf(stderr, "bench_frame: no %s to turn\n", kTurned);
    return 1;
  }
  std::vector<double> still, moving;
  auto timedSteps = [&](benchmark::State& s, std::vector<double>& out) {
    for (auto _ : s) {
      const double t0 = ProcessCpuSeconds();
      runner.stepFrame();
      const double dt = ProcessCpuSeconds() - t0;
      s.SetIterationTime(dt);
      out.push_back(dt);
    }
  };
  benchmark::RegisterBenchmark("frame/still_step",
                               [&](benchmark::State& s) { timedSteps(s, still); })
      ->Iterations(100)
      ->UseManualTime()
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("frame/tween_step",
                               [&](benchmark::State& s) {
                                 // A slow full turn: every frame moves it a little.
                                 engine::rotateZ(turned, 360, 1000, engine::RotateMode::Full);
                                 timedSteps(s, moving);
                                 engine::killTweensOf(turned);
                               })
      ->Iterations(100)
      ->UseManualTime()
      ->Unit(benchmark::kMicrosecond);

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

  const long long rendered = runner.frameCounts().rendered;
  g.CloseScene();
  g.Stop();
  if (times.empty() || still.empty() || moving.empty()) return 0;  // filtered out
  const double median = Median(times);
  const double stillMedian = Median(still), movingMedian = Median(moving);
  std::printf("frames=%zu target=%dx%d median_ms=%.3f\n", times.size(), kWidth, kHeight,
              median * 1e3);
  std::printf("still_cpu_us=%.1f tween_cpu_us=%.1f windowed_renders=%lld\n", stillMedian * 1e6,
              movingMedian * 1e6, rendered);
  std::printf("frame_budget_fraction=%.2f idle_frame_over_busy=%.3f\n",
              median / kFrameBudgetSeconds, movingMedian > 0 ? stillMedian / movingMedian : 0.0);
  return 0;
}

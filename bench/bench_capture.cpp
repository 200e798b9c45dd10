// The photo pipeline against the PNG encoder underneath it.
//
// Capture: one thumbnail capture (the model canvas laid out for 1080 x 1920 and drawn,
// the 870 x 811 crop, PNG at zlib level 6, Base64) of a freshly created character in
// the running game over the built package. PngEncode: a bare libpng encode of the same
// 870 x 811 pixels, zlib level 6, libpng's default filters, into memory.
// The last line is "capture_over_png=X.XX" (goal: at most 1.50), from medians of 30.
#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/render/graphic.h"
#include "framework/panels/UIFacade.h"
#include "framework/panels/UIManager.h"
#include "framework/shell/GameManager.h"
#include "median_collector.h"
#include "menus/CameraCapture.h"
#include "tests/support/headless_game.h"

namespace {

// The running game and what the benchmarks use of it, kept for the whole program.
struct Game {
  test_support::HeadlessGame game;
  CameraCapture* capture = nullptr;
  engine::Image crop;
};

Game& TheGame() {
  static Game g;
  return g;
}

bool BootGame() {
  Game& g = TheGame();
  std::string err;
  if (!g.game.Start({.tempPrefix = "bench_capture", .waitForSdk = false}, err) ||
      !g.game.LoadMain(1080, 1920, err)) {
    std::fprintf(stderr, "bench_capture: %s\n", err.c_str());
    return false;
  }
  g.game.facade->Create(1);
  g.game.Frames(120);
  g.capture = g.game.gm->object()->getComponent<CameraCapture>();
  engine::SceneObject* model = g.game.scene->find("ModelCanvas");
  engine::Canvas* canvas = model ? model->getComponent<engine::Canvas>() : nullptr;
  if (!g.capture || !canvas) return false;
  g.crop = CameraCapture::Crop(CameraCapture::RenderUncropped(canvas));
  return !g.crop.empty();
}

void ShutDown() { TheGame().game.Stop(); }

// libpng straight into memory: RGBA 8 bits, zlib level 6, default filters.
std::vector<std::uint8_t> BareEncode(const engine::Image& image) {
  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t n) {
        auto* v = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
        v->insert(v->end(), data, data + n);
      },
      nullptr);
  png_set_compression_level(png, 6);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
               static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y)
    png_write_row(png, const_cast<png_bytep>(image.pixel(0, y)));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

void BM_Capture(benchmark::State& state) {
  for (auto _ : state) {
    std::string text = TheGame().capture->Capture(1);
    benchmark::DoNotOptimize(text.data());
  }
}

void BM_PngEncode(benchmark::State& state) {
  for (auto _ : state) {
    auto bytes = BareEncode(TheGame().crop);
    benchmark::DoNotOptimize(bytes.data());
  }
}

BENCHMARK(BM_Capture)->Unit(benchmark::kMillisecond)->Repetitions(30)->ReportAggregatesOnly(true);
BENCHMARK(BM_PngEncode)->Unit(benchmark::kMillisecond)->Repetitions(30)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (!BootGame()) {
    std::fprintf(stderr, "bench_capture: the game did not start\n");
    ShutDown();
    return 1;
  }
  MedianCollector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();
  ShutDown();
  std::printf("capture_over_png=%.2f\n",
              collector.timeRatio("BM_Capture", "BM_PngEncode").value_or(0.0));
  return 0;
}

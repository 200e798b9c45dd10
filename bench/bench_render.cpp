// Composites the committed 35-layer fixture (bench/fixtures/render) into a 1080 x 1920
// target with the engine's raster functions and with pixman, one thread each, checks
// that both agree within 2/255 per channel and prints pixman's median time over ours.
//
//   bench_render [--fixture=DIR] [--runs=N] [benchmark flags]
//
// The last line printed is "speedup_vs_pixman=X.XX". Exits non-zero when the fixture
// cannot be read or the outputs disagree.
#include <benchmark/benchmark.h>
#include <pixman.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/render/raster.h"

namespace {

// One layer in the two forms the renderers need: `renderOurs` reads `image`, `transform` and
// `filter`, while `renderPixman` reads `pix`, a view onto the same pixels.
struct Layer {
  engine::Image image;  // premultiplied
  engine::Affine2D transform;
  engine::Filter filter = engine::Filter::Nearest;
  // Null until `preparePixman` runs. It borrows the bytes of `image.rgba`, so that buffer must be
  // neither resized nor freed while `pix` is in use; `main` releases it.
  pixman_image_t* pix = nullptr;
};

// Layers stay in manifest order, which is the paint order: a later layer covers an earlier one.
struct Fixture {
  int width = 0, height = 0;
  std::vector<Layer> layers;
};

// Writes `*out` only on success; a failed read or decode prints the reason and leaves it
// untouched.
bool loadPng(const std::string& path, engine::Image* out) {
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path.c_str())) {
    std::fprintf(stderr, "bench_render: cannot read %s: %s\n", path.c_str(), img.message);
    return false;
  }
  // Asking for RGBA makes libpng convert palette, grey or opaque files too, so four bytes a pixel
  // holds for every input.
  img.format = PNG_FORMAT_RGBA;
  engine::Image im(static_cast<int>(img.width), static_cast<int>(img.height));
  if (!png_image_finish_read(&img, nullptr, im.rgba.data(), 0, nullptr)) {
    std::fprintf(stderr, "bench_render: cannot decode %s: %s\n", path.c_str(), img.message);
    png_image_free(&img);
    return false;
  }
  for (std::size_t i = 0; i < im.rgba.size(); i += 4) {  // straight -> premultiplied
    // Adding 127 before the division rounds to nearest: colour 200 at alpha 128 gives (25600 +
    // 127) / 255 = 100. Alpha 255 keeps the colour and alpha 0 turns it to 0.
    const unsigned a = im.rgba[i + 3];
    for (int k = 0; k < 3; ++k)
      im.rgba[i + k] = static_cast<std::uint8_t>((im.rgba[i + k] * a + 127) / 255);
  }
  *out = std::move(im);
  return true;
}

// On false, `*fx` may already hold the canvas size and some of the layers, so the caller must not
// draw it.
bool loadFixture(const std::string& dir, Fixture* fx) {
  std::ifstream in(dir + "/manifest.json");
  if (!in) {
    std::fprintf(stderr, "bench_render: no manifest.json in %s\n", dir.c_str());
    return false;
  }
  // With exceptions turned off, malformed JSON comes back as a discarded value, which the next
  // check catches.
  const nlohmann::json m = nlohmann::json::parse(in, nullptr, false);
  if (m.is_discarded() || !m.contains("canvas") || !m.contains("layers")) {
    std::fprintf(stderr, "bench_render: bad manifest in %s\n", dir.c_str());
    return false;
  }
  fx->width = m["canvas"][0].get<int>();
  fx->height = m["canvas"][1].get<int>();
  for (const auto& l : m["layers"]) {
    Layer layer;
    if (!loadPng(dir + "/" + l["file"].get<std::string>(), &layer.image)) return false;
    const auto& t = l["transform"];
    layer.transform = {t[0].get<double>(), t[1].get<double>(), t[2].get<double>(),
                       t[3].get<double>(), t[4].get<double>(), t[5].get<double>()};
    // Any value other than "bilinear" selects nearest.
    layer.filter = l["filter"] == "bilinear" ? engine::Filter::Bilinear : engine::Filter::Nearest;
    fx->layers.push_back(std::move(layer));
  }
  return true;
}

// Pixman takes no ownership of the pixels, so `im` must outlive the returned image. On a
// little-endian machine a8b8g8r8 lies in memory as R, G, B, A, the order `loadPng` writes; the
// last argument is the row stride in bytes.
pixman_image_t* wrap(engine::Image& im) {
  return pixman_image_create_bits(PIXMAN_a8b8g8r8, im.width, im.height,
                                  reinterpret_cast<std::uint32_t*>(im.rgba.data()), im.width * 4);
}

// Source images carry their pixman transform, filter and clipping once, as a renderer
// holding pixman images would.
void preparePixman(Fixture& fx) {
  for (auto& l : fx.layers) {
    l.pix = wrap(l.image);
    pixman_image_set_repeat(l.pix, PIXMAN_REPEAT_NONE);
    // A pure translation needs no pixman transform: `renderPixman` passes the offset as the
    // destination position instead.
    if (l.transform.isTranslation()) {
      pixman_image_set_filter(l.pix, PIXMAN_FILTER_NEAREST, nullptr, 0);
      continue;
    }
    // Pixman's transform goes from destination to source, hence the inverse. For a layer scaled by
    // 2 and moved to x = 100, destination x = 140 must read source x = (140 - 100) / 2 = 20.
    const auto inv = *l.transform.inverted();
    pixman_f_transform ft;
    ft.m[0][0] = inv.a, ft.m[0][1] = inv.c, ft.m[0][2] = inv.tx;
    ft.m[1][0] = inv.b, ft.m[1][1] = inv.d, ft.m[1][2] = inv.ty;
    ft.m[2][0] = 0, ft.m[2][1] = 0, ft.m[2][2] = 1;
    pixman_transform t;
    pixman_transform_from_pixman_f_transform(&t, &ft);
    pixman_image_set_transform(l.pix, &t);
    pixman_image_set_filter(l.pix, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  }
}

// Clears first, since layers are blended over what the target holds and the same image is reused
// for every run.
void renderOurs(const Fixture& fx, engine::Image& target) {
  engine::clear(target);
  for (const auto& l : fx.layers)
    engine::drawImage(target, l.image, {0, 0, l.image.width, l.image.height}, l.transform,
                      engine::Color::white(), std::nullopt, l.filter);
}

// `dst` must be the wrapper of `target`: the clear goes through the bytes, the drawing through
// `dst`.
void renderPixman(const Fixture& fx, engine::Image& target, pixman_image_t* dst) {
  std::memset(target.rgba.data(), 0, target.rgba.size());
  for (const auto& l : fx.layers) {
    const auto& t = l.transform;
    if (t.isTranslation()) {
      pixman_image_composite32(PIXMAN_OP_OVER, l.pix, nullptr, dst, 0, 0, 0, 0,
                               static_cast<int>(t.tx), static_cast<int>(t.ty), l.image.width,
                               l.image.height);
      continue;
    }
    // Destination bounding box of the transformed layer, a pixel wider for the filter.
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    // The two low bits of `k` pick the corner: 0 to 3 give (0, 0), (w, 0), (0, h) and (w, h). All
    // four are needed because rotation or mirroring can make any of them the extreme.
    for (int k = 0; k < 4; ++k) {
      double x, y;
      t.apply((k & 1) ? l.image.width : 0, (k & 2) ? l.image.height : 0, &x, &y);
      x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    // For corners spanning x = 10.4 to 52.3, `bx` is 10 - 1 = 9 and `bw` is 53 + 1 - 9 = 45.
    const int bx = static_cast<int>(std::floor(x0)) - 1, by = static_cast<int>(std::floor(y0)) - 1;
    const int bw = static_cast<int>(std::ceil(x1)) + 1 - bx,
              bh = static_cast<int>(std::ceil(y1)) + 1 - by;
    // The source origin equals the destination origin because the layer's transform expects
    // destination coordinates. Pixels of the box outside the layer read as transparent (no
    // repeat), so the wider box adds no colour.
    pixman_image_composite32(PIXMAN_OP_OVER, l.pix, nullptr, dst, bx, by, 0, 0, bx, by, bw, bh);
  }
}

// Both images must have the same size. `*where` receives the byte index of the first largest
// difference and is not written when the images are equal, so the caller sets it beforehand.
int maxDifference(const engine::Image& a, const engine::Image& b, std::size_t* where) {
  int worst = 0;
  for (std::size_t i = 0; i < a.rgba.size(); ++i) {
    const int d = std::abs(int(a.rgba[i]) - int(b.rgba[i]));
    if (d > worst) worst = d, *where = i;
  }
  return worst;
}

// Takes a copy, so sorting leaves the caller's samples in order. An even count averages the middle
// two: {4, 1, 3, 2} gives 2.5.
double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// Each call appends to `samples`, which outlives it: with one iteration per repetition, the vector
// gathers one time from each repetition.
template <class F>
void timed(benchmark::State& state, std::vector<double>& samples, F&& f) {
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    const auto t1 = std::chrono::steady_clock::now();
    const double s = std::chrono::duration<double>(t1 - t0).count();
    state.SetIterationTime(s);
    samples.push_back(s);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir = CHARMAKER_RENDER_FIXTURE;
  int runs = 50;
  // The program's own two flags are taken out here and the others go on to the benchmark library,
  // which expects the program name first.
  std::vector<char*> rest = {argv[0]};
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.rfind("--fixture=", 0) == 0)
      dir = a.substr(10);
    else if (a.rfind("--runs=", 0) == 0)
      runs = std::max(1, std::atoi(a.c_str() + 7));
    else
      rest.push_back(argv[i]);
  }
  int restc = static_cast<int>(rest.size());
  benchmark::Initialize(&restc, rest.data());

  Fixture fx;
  if (!loadFixture(dir, &fx)) return 1;
  // Must follow the complete load, because the wrappers keep pointers into the layers' pixel
  // buffers.
  preparePixman(fx);
  engine::Image ours(fx.width, fx.height), theirs(fx.width, fx.height);
  pixman_image_t* dst = wrap(theirs);

  // Warm-up, and the agreement check on the warmed-up outputs.
  for (int i = 0; i < 3; ++i) {
    renderOurs(fx, ours);
    renderPixman(fx, theirs, dst);
  }
  std::size_t where = 0;
  const int diff = maxDifference(ours, theirs, &where);
  if (diff > 2) {
    // Turns the byte index into a position: at width 1080, byte 4330 is pixel 1082, so (2, 1),
    // channel 2 (blue).
    const std::size_t px = where / 4;
    std::fprintf(stderr,
                 "bench_render: FAILED: outputs differ by %d/255 at pixel (%zu, %zu) channel %zu "
                 "(ours %d, pixman %d)\n",
                 diff, px % fx.width, px / fx.width, where % 4, ours.rgba[where],
                 theirs.rgba[where]);
    return 1;
  }

  // The registered lambdas hold these by reference and run later, inside `RunSpecifiedBenchmarks`.
  std::vector<double> oursT, pixmanT;
  benchmark::RegisterBenchmark(
      "composite/raster",
      [&](benchmark::State& s) { timed(s, oursT, [&] { renderOurs(fx, ours); }); })
      ->Iterations(1)
      ->Repetitions(runs)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->ReportAggregatesOnly(true);
  benchmark::RegisterBenchmark(
      "composite/pixman",
      [&](benchmark::State& s) { timed(s, pixmanT, [&] { renderPixman(fx, theirs, dst); }); })
      ->Iterations(1)
      ->Repetitions(runs)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->ReportAggregatesOnly(true);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  // Comes after the runs, which still draw through these wrappers. The pixels themselves belong to
  // the `engine::Image` objects.
  for (auto& l : fx.layers) pixman_image_unref(l.pix);
  pixman_image_unref(dst);
  if (oursT.empty() || pixmanT.empty()) return 0;  // filtered out by --benchmark_filter
  const double mo = median(oursT), mp = median(pixmanT);
  std::printf("layers=%zu target=%dx%d runs=%d max_diff=%d/255\n", fx.layers.size(), fx.width,
              fx.height, runs, diff);
  std::printf("raster_median_ms=%.3f pixman_median_ms=%.3f\n", mo * 1e3, mp * 1e3);
  // Above 1 means the engine is faster: 12 ms for pixman against 8 ms gives 1.50.
  std::printf("speedup_vs_pixman=%.2f\n", mp / mo);
  return 0;
}

// Writes the compositing fixture of bench_render: 35 procedural layers as PNG files
// (straight alpha, premultiplied by the bench on load) and manifest.json with each
// layer's transform (layer pixels -> canvas pixels) and filter.
//
//   gen_render_fixture OUT_DIR
//
// The content is smooth or repetitive so that it compresses well, with anti-aliased
// alpha edges, opaque interiors, translucent parts and fully transparent areas.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kCanvasW = 1080, kCanvasH = 1920;

struct Rgba {
  float r, g, b, a;  // straight, 0..1
};

struct Layer {
  int w, h;
  std::vector<std::uint8_t> px;
  Layer(int w_, int h_) : w(w_), h(h_), px(static_cast<std::size_t>(w_) * h_ * 4, 0) {}
  void set(int x, int y, Rgba c) {
    std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
    auto q = [](float v) {
      const int i = static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
      return static_cast<std::uint8_t>(i);
    };
    const std::uint8_t a = q(c.a);
    if (a == 0) {
      p[0] = p[1] = p[2] = p[3] = 0;
      return;
    }
    p[0] = q(c.r);
    p[1] = q(c.g);
    p[2] = q(c.b);
    p[3] = a;
  }
};

std::uint64_t rngState = 0x2545F4914F6CDD1Dull;
double rnd() {  // xorshift64*, deterministic
  rngState ^= rngState >> 12;
  rngState ^= rngState << 25;
  rngState ^= rngState >> 27;
  return static_cast<double>((rngState * 0x2545F4914F6CDD1Dull) >> 11) / 9007199254740992.0;
}
int rndInt(int lo, int hi) { return lo + static_cast<int>(rnd() * (hi - lo + 1)) % (hi - lo + 1); }

// Coverage of a shape edge from a signed distance in pixels (negative inside).
float cover(double dist) { return static_cast<float>(std::clamp(0.5 - dist / 1.5, 0.0, 1.0)); }

Rgba mix(Rgba a, Rgba b, double t) {
  const float f = static_cast<float>(std::clamp(t, 0.0, 1.0));
  return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f,
          a.a + (b.a - a.a) * f};
}

Rgba randomColor() {
  return {static_cast<float>(rnd()), static_cast<float>(rnd()), static_cast<float>(rnd()), 1};
}

// Opaque vertical gradient with soft horizontal bands.
Layer background0() {
  Layer l(kCanvasW, kCanvasH);
  const Rgba top{0.95f, 0.75f, 0.55f, 1}, bottom{0.25f, 0.35f, 0.7f, 1};
  for (int y = 0; y < l.h; ++y) {
    Rgba c = mix(top, bottom, y / double(l.h));
    const double band = 0.5 + 0.5 * std::sin(y / 60.0);
    c = mix(c, Rgba{1, 1, 1, 1}, 0.15 * band);
    for (int x = 0; x < l.w; ++x) l.set(x, y, c);
  }
  return l;
}

// Translucent diagonal stripes: each row is the previous one shifted by a pixel.
Layer background1() {
  Layer l(kCanvasW, kCanvasH);
  for (int y = 0; y < l.h; ++y) {
    for (int x = 0; x < l.w; ++x) {
      const double s = std::sin((x + y) * 2 * std::numbers::pi / 96.0);
      const float a = static_cast<float>(std::clamp(s * 2.0, 0.0, 1.0) * 0.35);
      l.set(x, y, Rgba{1, 1, 0.9f, a});
    }
  }
  return l;
}

// A frame: opaque border and corner blobs around a transparent window.
Layer background2() {
  Layer l(kCanvasW, kCanvasH);
  const double inset = 60, radius = 120;
  for (int y = 0; y < l.h; ++y) {
    for (int x = 0; x < l.w; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      // Signed distance to the rounded window (negative inside the window).
      const double qx = std::max(std::abs(px - l.w / 2.0) - (l.w / 2.0 - inset - radius), 0.0);
      const double qy = std::max(std::abs(py - l.h / 2.0) - (l.h / 2.0 - inset - radius), 0.0);
      const double d = std::hypot(qx, qy) - radius;
      const float a = 1.0f - cover(d);
      const Rgba c = mix(Rgba{0.2f, 0.15f, 0.3f, a}, Rgba{0.4f, 0.2f, 0.5f, a}, py / l.h);
      l.set(x, y, c);
    }
  }
  return l;
}

Layer sprite(int w, int h, int kind) {
  Layer l(w, h);
  const Rgba c0 = randomColor(), c1 = randomColor();
  const double cx = w / 2.0, cy = h / 2.0, rx = w / 2.0 - 2, ry = h / 2.0 - 2;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const double px = x + 0.5 - cx, py = y + 0.5 - cy;
      const double nx = px / rx, ny = py / ry;
      const double rn = std::hypot(nx, ny);
      const double scale = std::min(rx, ry);
      Rgba c{0, 0, 0, 0};
      switch (kind % 5) {
        case 0: {  // disc with a radial gradient
          c = mix(c0, c1, rn);
          c.a = cover((rn - 1) * scale);
          break;
        }
        case 1: {  // rounded rectangle with a linear gradient and a darker border
          const double r = scale * 0.25;
          const double qx = std::max(std::abs(px) - (rx - r), 0.0);
          const double qy = std::max(std::abs(py) - (ry - r), 0.0);
          const double d = std::hypot(qx, qy) - r;
          c = mix(c0, c1, (py + ry) / (2 * ry));
          c = mix(c, Rgba{0, 0, 0, 1}, 0.5 * cover(-d - 6));
          c.a = cover(d);
          break;
        }
        case 2: {  // ring
          const double d = std::abs(rn - 0.8) * scale - 0.15 * scale;
          c = mix(c0, c1, std::atan2(ny, nx) / (2 * std::numbers::pi) + 0.5);
          c.a = cover(d);
          break;
        }
        case 3: {  // flower
          const double th = std::atan2(ny, nx);
          const double edge = 0.75 + 0.25 * std::cos(5 * th);
          c = mix(c0, c1, rn / edge);
          c.a = cover((rn - edge) * scale);
          break;
        }
        default: {  // translucent panel with an opaque rim
          const double r = scale * 0.15;
          const double qx = std::max(std::abs(px) - (rx - r), 0.0);
          const double qy = std::max(std::abs(py) - (ry - r), 0.0);
          const double d = std::hypot(qx, qy) - r;
          c = c0;
          c.a = cover(d) * (d > -8 ? 1.0f : 0.5f);
          break;
        }
      }
      l.set(x, y, c);
    }
  }
  return l;
}

bool writePng(const std::filesystem::path& path, const Layer& l) {
  FILE* f = std::fopen(path.string().c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_compression_level(png, 9);
  png_set_IHDR(png, info, l.w, l.h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < l.h; ++y) png_write_row(png, &l.px[static_cast<std::size_t>(y) * l.w * 4]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
}

// Transform placing a w x h layer centred on (cx, cy), rotated and scaled about its centre.
nlohmann::json placed(int w, int h, double cx, double cy, double degrees, double scale) {
  const double t = degrees * std::numbers::pi / 180;
  const double a = std::cos(t) * scale, b = std::sin(t) * scale;
  const double c = -b, d = a;
  const double tx = cx - (a * w / 2 + c * h / 2), ty = cy - (b * w / 2 + d * h / 2);
  return {a, b, c, d, tx, ty};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(out, ec);

  nlohmann::json layers = nlohmann::json::array();
  auto emit = [&](const Layer& l, nlohmann::json transform, const char* filter) {
    char name[32];
    std::snprintf(name, sizeof name, "layer_%02zu.png", layers.size());
    if (!writePng(out / name, l)) {
      std::fprintf(stderr, "cannot write %s\n", (out / name).string().c_str());
      std::exit(1);
    }
    layers.push_back({{"file", name}, {"transform", transform}, {"filter", filter}});
  };
  auto translate = [](int x, int y) { return nlohmann::json{1, 0, 0, 1, x, y}; };

  emit(background0(), translate(0, 0), "nearest");
  emit(background1(), translate(0, 0), "nearest");

  // 32 sprites: 25 placed by whole-pixel offsets, 7 rotated or scaled; the frame
  // background goes in after the first half.
  const int transformedAt[7] = {4, 8, 13, 17, 21, 26, 30};
  const double rot[7] = {15, -30, 45, 0, 0, 100, 0};
  const double scl[7] = {1, 1, 1, 1.5, 0.6, 0.8, 2};
  int t = 0;
  for (int i = 0; i < 32; ++i) {
    if (i == 16) emit(background2(), translate(0, 0), "nearest");
    const int w = i == 0 ? 128 : rndInt(128, 800), h = i == 0 ? 128 : rndInt(128, 960);
    const Layer l = sprite(w, h, i);
    if (t < 7 && i == transformedAt[t]) {
      emit(l,
           placed(w, h, rndInt(100, kCanvasW - 100), rndInt(100, kCanvasH - 100), rot[t], scl[t]),
           "bilinear");
      ++t;
    } else {
      // Some hang over the canvas edges.
      emit(l, translate(rndInt(-w / 4, kCanvasW - 3 * w / 4), rndInt(-h / 4, kCanvasH - 3 * h / 4)),
           "nearest");
    }
  }

  nlohmann::json manifest = {
      {"canvas", {kCanvasW, kCanvasH}},
      {"alpha", "straight; premultiply on load"},
      {"transform", "[a, b, c, d, tx, ty]: x' = a*x + c*y + tx, y' = b*x + d*y + ty"},
      {"layers", layers}};
  std::ofstream(out / "manifest.json") << manifest.dump(1) << "\n";
  std::printf("wrote %zu layers to %s\n", layers.size(), out.string().c_str());
  return 0;
}

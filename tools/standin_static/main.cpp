// charmaker-standin-static: the server stand-in's starting static files.
//
//   charmaker-standin-static --pictures DIR --out DIR
//
// --pictures receives the test bundle's pictures (PNG files the packer turns into the
// bundle "networktest"); --out receives the other static files: "notes.txt" (the update
// list's entry inside a folder) and "sample.bin" (the test scene's sample download,
// 320 KiB of a fixed pattern). Everything is drawn from fixed numbers, so every build
// makes the same bytes. Exit status: 0 done, 1 failed, 2 bad arguments.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/codec/file_io.h"
#include "engine/codec/png.h"
#include "engine/core/image.h"

namespace fs = std::filesystem;

namespace {

struct Picture {
  const char* name;
  std::uint8_t r, g, b;
  int shape;  // 0 disc, 1 square, 2 diamond, 3 ring
};

// A 96 x 96 picture: a coloured shape on a transparent ground with a darker rim.
engine::Image draw(const Picture& p) {
  const int n = 96;
  engine::Image img(n, n);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const double dx = x + 0.5 - n / 2.0, dy = y + 0.5 - n / 2.0;
      double d = 0;  // distance inside the shape's edge, in pixels (negative: outside)
      switch (p.shape) {
        case 0:
          d = 40 - std::hypot(dx, dy);
          break;
        case 1:
          d = 38 - std::max(std::fabs(dx), std::fabs(dy));
          break;
        case 2:
          d = (44 - (std::fabs(dx) + std::fabs(dy))) / std::sqrt(2.0);
          break;
        default:
          d = 12 - std::fabs(std::hypot(dx, dy) - 28);
          break;
      }
      if (d <= 0) continue;
      const double shade = d < 4 ? 0.6 : 1.0;
      std::uint8_t* px = img.pixel(x, y);
      px[0] = static_cast<std::uint8_t>(p.r * shade);
      px[1] = static_cast<std::uint8_t>(p.g * shade);
      px[2] = static_cast<std::uint8_t>(p.b * shade);
      px[3] = static_cast<std::uint8_t>(d < 1 ? 255 * d : 255);
    }
  }
  return img;
}

int usage(const char* why) {
  std::fprintf(
      stderr,
      "charmaker-standin-static: %s\nusage: charmaker-standin-static --pictures DIR --out DIR\n",
      why);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path pictures, out;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    if (arg == "--pictures")
      pictures = argv[i + 1];
    else if (arg == "--out")
      out = argv[i + 1];
    else
      return usage("unknown option");
  }
  if (pictures.empty() || out.empty() || argc != 5) return usage("both folders are required");
  std::error_code ec;
  fs::create_directories(pictures, ec);
  fs::create_directories(out, ec);

  const Picture set[] = {
      {"red-disc", 220, 60, 60, 0},      {"green-square", 60, 180, 80, 1},
      {"blue-diamond", 60, 100, 220, 2}, {"gold-ring", 230, 180, 40, 3},
      {"purple-disc", 150, 70, 200, 0},  {"teal-square", 40, 170, 170, 1},
  };
  std::string err;
  for (const Picture& p : set) {
    auto png = engine::encodePng(draw(p), 9, &err);
    if (!png || !engine::writeFileAtomic((pictures / (std::string(p.name) + ".png")).string(), *png,
                                         &err)) {
      std::fprintf(stderr, "charmaker-standin-static: %s: %s\n", p.name, err.c_str());
      return 1;
    }
  }
  const std::string notes = "Test notes delivered by the stand-in server's update list.\n";
  std::vector<std::uint8_t> sample(320 * 1024);
  std::uint32_t x = 2463534242u;
  for (auto& b : sample) {  // xorshift: a fixed, incompressible pattern
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    b = static_cast<std::uint8_t>(x);
  }
  if (!engine::writeFileAtomic((out / "notes.txt").string(), notes, &err) ||
      !engine::writeFileAtomic((out / "sample.bin").string(), sample, &err)) {
    std::fprintf(stderr, "charmaker-standin-static: %s\n", err.c_str());
    return 1;
  }
  return 0;
}

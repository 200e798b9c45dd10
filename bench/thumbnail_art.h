#pragma once
// Saved creations for the benchmarks that need them. DrawThumbnail: a thumbnail drawn
// like a character picture, a gradient background with a pattern, then soft-edged
// ellipses (body, head, hair, eyes) in flat colours; 870 x 811, deterministic for a
// seed. WriteSavedCreations: a folder of saves with such thumbnails.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <random>
#include <span>

#include "data/player/PlayerManager.h"
#include "engine/codec/base64.h"
#include "engine/codec/png.h"
#include "engine/core/image.h"

namespace bench {

inline engine::Image DrawThumbnail(unsigned seed) {
  const int w = PlayerManager::kThumbnailWidth, h = PlayerManager::kThumbnailHeight;
  engine::Image img(w, h);
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> c255(0, 255);
  const int top[3] = {c255(rng), c255(rng), c255(rng)};
  const int bottom[3] = {c255(rng), c255(rng), c255(rng)};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = img.pixel(x, y);
      const bool stripe = ((x + y) / 24) % 2 == 0;
      for (int k = 0; k < 3; ++k) {
        const int v = top[k] + (bottom[k] - top[k]) * y / h + (stripe ? 12 : 0);
        p[k] = static_cast<std::uint8_t>(std::min(v, 255));
      }
      p[3] = 255;
    }
  }
  struct Ellipse {
    float cx, cy, rx, ry;
  };
  std::uniform_real_distribution<float> jitter(-30, 30);
  const Ellipse shapes[] = {
      {435 + jitter(rng), 640, 260, 220},                // body
      {435 + jitter(rng), 330, 190 + jitter(rng), 210},  // hair
      {435, 360, 160, 170},                              // face
      {370 + jitter(rng) / 3, 360, 28, 40},              // eyes
      {500 + jitter(rng) / 3, 360, 28, 40},
      {435, 450, 40 + jitter(rng) / 3, 14},                    // mouth
      {200 + jitter(rng) * 3, 200 + jitter(rng) * 3, 60, 60},  // accessory
  };
  for (const Ellipse& e : shapes) {
    const int col[3] = {c255(rng), c255(rng), c255(rng)};
    for (int y = std::max(0, int(e.cy - e.ry - 2)); y < std::min(h, int(e.cy + e.ry + 2)); ++y) {
      for (int x = std::max(0, int(e.cx - e.rx - 2)); x < std::min(w, int(e.cx + e.rx + 2)); ++x) {
        const float dx = (x - e.cx) / e.rx, dy = (y - e.cy) / e.ry;
        const float d = (std::sqrt(dx * dx + dy * dy) - 1) * std::min(e.rx, e.ry);
        const float a = std::clamp(0.5f - d, 0.0f, 1.0f);  // one-pixel soft edge
        if (a <= 0) continue;
        std::uint8_t* p = img.pixel(x, y);
        for (int k = 0; k < 3; ++k)
          p[k] = static_cast<std::uint8_t>(std::lround(p[k] * (1 - a) + col[k] * a));
      }
    }
  }
  return img;
}

struct SavedCreations {
  PlayerManager::SavePtr first;    // the current creation of the progress record
  std::size_t thumbnailBytes = 0;  // the Base64 text of every thumbnail
};

// Writes `count` saves through `pm` into its folder, save i of character 1 + i % 5 with
// the thumbnail DrawThumbnail(i) as Base64 PNG, then the progress record with the first
// save as the current creation. Aborts when a step fails.
inline SavedCreations WriteSavedCreations(PlayerManager& pm, int count) {
  SavedCreations out;
  for (int i = 0; i < count; ++i) {
    auto save = pm.CreateSave(static_cast<CharcterType>(1 + i % kCharacterCount));
    const auto png = engine::encodePng(DrawThumbnail(static_cast<unsigned>(i)));
    if (!png) std::abort();
    save->charcterSpriteStr = engine::base64Encode(std::span<const std::uint8_t>(*png));
    out.thumbnailBytes += save->charcterSpriteStr.size();
    if (!pm.CreateSaveFile(save)) std::abort();
    if (!out.first) out.first = save;
  }
  pm.curSave = out.first;
  if (!pm.SavePlayerByBin()) std::abort();
  return out;
}

}  // namespace bench

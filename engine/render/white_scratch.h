#pragma once
// The white picture through which filled shapes (line segments, rotated rectangles) are
// drawn with drawImage: kept between frames and grown when a larger one is needed,
// instead of being allocated for every shape of every frame. A shape draws the part of its
// own size (the pixels outside a drawn part count as transparent, as at a picture's edge).
// A picture is never changed once made, so a recorded frame may still hold the old one.
#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/image.h"

namespace engine {

inline constexpr int kMaxWhiteSide = 4096;

// The pixel count ceil(v) clamped to 1..hi, in floating point before any cast, so a huge
// or non-finite size never reaches an int conversion.
inline int clampedPixelCount(double v, int hi = kMaxWhiteSide) {
  const double c = std::ceil(v);
  if (!(c >= 1)) return 1;  // also NaN
  if (c >= hi) return hi;
  return static_cast<int>(c);
}

// Makes `scratch` an opaque white picture of at least w x h (at most kMaxWhiteSide a side).
inline void ensureWhite(std::shared_ptr<const Image>& scratch, int w, int h) {
  if (scratch && scratch->width >= w && scratch->height >= h) return;
  const int nw = std::clamp(std::max(w, scratch ? scratch->width : 1), 1, kMaxWhiteSide);
  const int nh = std::clamp(std::max(h, scratch ? scratch->height : 1), 1, kMaxWhiteSide);
  auto made = std::make_shared<Image>(nw, nh);
  std::fill(made->rgba.begin(), made->rgba.end(), std::uint8_t{255});
  scratch = std::move(made);
}

}  // namespace engine

#pragma once
// PNG decoding and encoding (libpng). Images are RGBA8 with straight alpha, rows top to
// bottom: every colour type and bit depth is converted to that on decode (palette and
// grey expanded, 16-bit channels reduced to 8, tRNS turned into alpha, opaque otherwise).
// Gamma and colour-profile chunks are ignored: sample values pass through unchanged.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/image.h"

namespace engine {

struct PngLimits {
  int maxWidth = 8192;
  int maxHeight = 8192;
  std::uint64_t maxPixels = 32ull * 1024 * 1024;  // 128 MiB of RGBA
};

// Decodes a whole PNG file. Dimensions are checked against `limits` from the header,
// before any pixel memory is allocated. Truncated, damaged or foreign data gives an empty
// result and a message in *err.
std::optional<Image> decodePng(std::span<const std::uint8_t> bytes, std::string* err = nullptr,
                               const PngLimits& limits = {});

// Encodes an RGBA8 image (colour type RGBA, 8 bits) with libpng's default filters.
// zlibLevel is 0 (store) to 9 (smallest). Empty result for an empty or inconsistent image.
std::optional<std::vector<std::uint8_t>> encodePng(const Image& image, int zlibLevel = 6,
                                                   std::string* err = nullptr);

// Straight <-> premultiplied alpha, in place, rounding to nearest. Alpha 255 leaves the
// colour as it is and alpha 0 gives (0, 0, 0, 0), both ways.
void premultiplyAlpha(Image& image);
void unpremultiplyAlpha(Image& image);

}  // namespace engine

// The PNG decoder: any bytes, within the default size limits; a decoded picture encodes
// and decodes back to itself.
#include <cstdint>
#include <cstdlib>

#include "engine/codec/png.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::PngLimits limits;
  limits.maxWidth = 2048;
  limits.maxHeight = 2048;
  limits.maxPixels = 1u << 20;
  std::string err;
  auto image = engine::decodePng(std::span<const std::uint8_t>(data, size), &err, limits);
  if (!image) return 0;
  if (image->rgba.size() != static_cast<std::size_t>(image->width) * image->height * 4)
    std::abort();
  auto png = engine::encodePng(*image, 1);
  if (!png) std::abort();
  auto back = engine::decodePng(*png);
  if (!back || !(*back == *image)) std::abort();
  engine::premultiplyAlpha(*image);
  engine::unpremultiplyAlpha(*image);
  return 0;
}

// gzip inflate: any bytes, under a cap that is never allocated past; what compresses
// inflates back.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/codec/gzip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  constexpr std::size_t kCap = 1u << 20;
  if (auto out = engine::gzipInflate(bytes, kCap)) {
    if (out->size() > kCap) std::abort();
  }
  auto packed = engine::gzipCompress(bytes, 1);
  if (!packed) std::abort();
  auto back = engine::gzipInflate(*packed, size);
  if (!back || *back != bytes) std::abort();
  return 0;
}

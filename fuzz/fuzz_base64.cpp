// Base64: strict decoding of any text (a text that decodes is the canonical encoding of
// its bytes), and any bytes encode and decode back.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/codec/base64.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto bytes = engine::base64Decode(text)) {
    if (engine::base64Encode(*bytes) != text) std::abort();
  }
  const std::string encoded = engine::base64Encode(std::span<const std::uint8_t>(data, size));
  auto back = engine::base64Decode(encoded);
  if (!back || back->size() != size || (size > 0 && !std::equal(back->begin(), back->end(), data)))
    std::abort();
  return 0;
}

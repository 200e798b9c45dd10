// Form escaping: any bytes unescape without harm, and escaping then unescaping gives the
// bytes back.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/codec/form.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)engine::formUnescape(text);
  const std::string escaped = engine::formEscape(text);
  if (engine::formUnescape(escaped) != text) std::abort();
  return 0;
}

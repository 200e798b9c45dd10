// The server framework's reply check. The first byte picks the road: bit 0 unescapes the
// body after the check (the cached road), bit 1 signs the rest here with the test key so
// that the body behind the signature check is reached; otherwise the rest is the whole
// reply as received. Bit 3 instead parses the rest as a body with strings of 8 bytes and
// more taken out of the text (ReplyText), which must give what the JSON parser gives.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/codec/md5.h"
#include "engine/core/log.h"
#include "engine/res/settings.h"
#include "server/Network.h"
#include "server/ReplyText.h"

namespace {
constexpr const char* kKey = "FuzzKey-0123456789abc";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::setLogEcho(false);
  setenv("CHARMAKER_SIGNKEY", kKey, 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool decode = data[0] & 1;
  const std::int64_t time = (data[0] & 4) ? 0 : 1700000000;
  std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  if (data[0] & 8) {
    const std::optional<engine::Json> expected = engine::parseJson(rest);
    const std::optional<engine::Json> got = ReplyText::Parse(rest, 8);
    if (got.has_value() != expected.has_value() || (got && *got != *expected)) std::abort();
    return 0;
  }
  if (data[0] & 2) rest += "|&&|" + engine::md5Hex(rest + std::to_string(time) + kKey);
  Network::JObject obj = Network::Http_to_JObject(rest, time, decode);
  if (obj && !obj->is_object()) std::abort();
  return 0;
}

#include "server/Tool.h"

#include <utility>

#include "engine/core/log.h"
#include "server/Config.h"
#include "server/ToolCipher.h"
#include "server/ToolStopwatch.h"

namespace TorvanFW {

std::int64_t Tool::Watch(const std::optional<std::string>& msg, std::int64_t cost) {
  const std::int64_t ms = ToolStopwatch::Mark();
  if (!msg) return 0;
  if (ms > cost) engine::logInfo(*msg + " total: " + std::to_string(ms) + " ms");
  return ms;
}

void Tool::SetWatchClockForTest(std::function<std::int64_t()> nowMs) {
  ToolStopwatch::SetClock(std::move(nowMs));
}

void Tool::ResetWatchForTest() { ToolStopwatch::Reset(); }

std::optional<std::vector<std::uint8_t>> Tool::Seal(const std::vector<std::uint8_t>& plain,
                                                    const std::string& keyString,
                                                    std::string* err) {
  return ToolCipher::Seal(plain, keyString, err);
}

std::optional<std::vector<std::uint8_t>> Tool::Open(const std::vector<std::uint8_t>& sealed,
                                                    const std::string& keyString,
                                                    std::string* err) {
  return ToolCipher::Open(sealed, keyString, err);
}

std::string Tool::DefaultKey() { return Config::ToolsKey(); }

}  // namespace TorvanFW

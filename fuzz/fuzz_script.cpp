// The automation script parser: every line of the input through the line reader and the
// argument rule of its command (the actions are not run: they need a running game).
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/automation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::size_t at = 0;
  while (at <= text.size()) {
    const std::size_t end = text.find('\n', at);
    const std::string_view line =
        text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    const engine::platform::AutomationCommand* command = nullptr;
    engine::platform::CommandArgs args;
    std::string err;
    (void)engine::platform::parseAutomationLine(line, command, args, err);
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  return 0;
}

#pragma once
// Text forms the SDK's log lines use.
#include <charconv>
#include <string>

namespace TorvanSDK {

inline const char* TrueFalse(bool v) { return v ? "True" : "False"; }

// The shortest decimal text that reads back as the same double ("29.99", "0.01", "3").
inline std::string FormatDouble(double v) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return res.ec == std::errc() ? std::string(buf, res.ptr) : std::string("0");
}

}  // namespace TorvanSDK

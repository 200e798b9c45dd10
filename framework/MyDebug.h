/*
 * Forwards messages to the engine's log, Log and LodFormat as information and LogError as errors;
 * LodFormat fills in its numbered placeholders first.
 */
#pragma once
// A thin logging front; the first argument (the caller) is not used.
#include <string>
#include <vector>

#include "engine/core/log.h"

class MyDebug {
 public:
  static void Log(const void* /*obj*/, const std::string& message) { engine::logInfo(message); }
  // The format with "{0}", "{1}" ... replaced by the arguments.
  static void LodFormat(const void* /*obj*/, const std::string& format,
                        const std::vector<std::string>& args) {
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
      if (format[i] == '{') {
        std::size_t close = format.find('}', i);
        // Accepts one to three characters between the braces, so "{}" and "{1234}" stay as text
        // and stoul cannot overflow.
        if (close != std::string::npos && close > i + 1 && close - i <= 4) {
          bool digits = true;
          for (std::size_t k = i + 1; k < close; ++k)
            digits = digits && format[k] >= '0' && format[k] <= '9';
          if (digits) {
            std::size_t n = std::stoul(format.substr(i + 1, close - i - 1));
            if (n < args.size()) {
              out += args[n];
              // The loop's ++i then steps past the closing brace.
              i = close;
              continue;
            }
          }
        }
      }
      // An index without an argument also lands here and is copied unchanged.
      out += format[i];
    }
    engine::logInfo(out);
  }
  static void LogError(const void* /*obj*/, const std::string& message) {
    engine::logError(message);
  }
};

#pragma once
// The engine log: one stream of messages with a type, callable from any thread.
// Subscribers see the messages logged on the main thread at once; messages from
// other threads reach them on the main thread at the next frame (`pumpLog`),
// marked as not logged on the main thread. A message carries the stack trace of the
// thread that logged it (one frame a line, innermost first, where the platform can
// walk the stack; empty otherwise) unless the caller gives one.
// Every message also goes to stderr unless that is switched off.
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogType { Log, Warning, Error, Assert, Exception };

const char* logTypeName(LogType type);

struct LogMessage {
  LogType type = LogType::Log;
  std::string text;
  std::string stackTrace;
  bool mainThread = true;  // logged on the main thread
};

using LogSubscriber = std::function<void(const LogMessage&)>;

// An empty `stackTrace` takes the calling thread's.
void log(LogType type, std::string_view text, std::string_view stackTrace = {});
inline void logInfo(std::string_view text) { log(LogType::Log, text); }
inline void logWarning(std::string_view text) { log(LogType::Warning, text); }
inline void logError(std::string_view text) { log(LogType::Error, text); }
inline void logException(std::string_view text) { log(LogType::Exception, text); }

// Runs `f`; an exception it throws goes no further and is logged as an Exception
// "<what>: <its message>" ("<what>: unknown exception" for one that is no std::exception).
template <class F>
void guardedCall(std::string_view what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    logException(std::string(what) + ": " + e.what());
  } catch (...) {
    logException(std::string(what) + ": unknown exception");
  }
}

// Returns an id for unsubscribe.
int subscribeLog(LogSubscriber subscriber);
void unsubscribeLog(int id);

// Delivers messages logged on other threads to the subscribers (main thread only).
void pumpLog();

// The thread that counts as the main thread (the one that runs the frame loop).
void markMainThread();
bool isMainThread();

// Writing to stderr (on by default; tests may switch it off).
void setLogEcho(bool on);

// The calling thread's stack trace, one frame a line ("function+0xOFFSET (module)",
// or the raw address where no name is known), skipping `skipFrames` innermost frames
// besides this function's own; "" where the platform cannot walk the stack.
std::string currentStackTrace(int skipFrames = 0);

// A bounded record of recent messages, for tests: every message since the last clear.
std::vector<LogMessage> recentLog();
void clearRecentLog();
bool recentLogContains(std::string_view fragment);

}  // namespace engine

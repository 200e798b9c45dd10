/*
 * Routes each message to stderr, a bounded history and the subscribers, with one mutex guarding
 * the shared state. A message logged on the main thread is delivered before log returns; one from
 * another thread is queued until pumpLog delivers it. Subscribers are called with the mutex
 * released, so they may log, subscribe or unsubscribe themselves. With glibc, stack traces are
 * captured and demangled on the logging thread; elsewhere they are empty.
 */
#include "engine/core/log.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>

#if defined(__GLIBC__)
#include <cxxabi.h>
#include <execinfo.h>
#define CHARMAKER_HAS_BACKTRACE 1
#endif
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::map<int, LogSubscriber> subscribers;
  int nextId = 1;
  std::deque<LogMessage> pending;  // from other threads
  std::deque<LogMessage> recent;
  std::atomic<bool> echo{true};
  // Until markMainThread is called, the thread that first touches the log state counts as the main
  // thread.
  std::thread::id mainThread = std::this_thread::get_id();
};

LogState& state() {
  static LogState s;
  return s;
}

constexpr std::size_t kRecentLimit = 4096;

// Copies the subscribers under the lock and calls the copies after releasing it, because the mutex
// is not recursive and a callback that logs would lock it again. A subscriber removed during a
// delivery can therefore still receive that message.
void deliver(const LogMessage& m) {
  std::vector<LogSubscriber> subs;
  {
    std::lock_guard lock(state().mutex);
    for (auto& [id, s] : state().subscribers) subs.push_back(s);
  }
  for (auto& s : subs) s(m);
}

}  // namespace

const char* logTypeName(LogType type) {
  switch (type) {
    case LogType::Log:
      return "Log";
    case LogType::Warning:
      return "Warning";
    case LogType::Error:
      return "Error";
    case LogType::Assert:
      return "Assert";
    case LogType::Exception:
      return "Exception";
  }
  return "Log";
}

#if defined(CHARMAKER_HAS_BACKTRACE)
namespace {
// "module(mangled+0x1f) [0x...]" -> "demangled+0x1f (module)", "module(+0x1f) [...]"
// -> "?+0x1f (module)"; other lines unchanged.
std::string readableFrame(const char* line) {
  std::string_view l(line);
  // For "/lib/libfoo.so(_Z3barv+0x1f) [0x7f]" the mangled name is "_Z3barv" and the module becomes
  // "libfoo.so", giving "bar()+0x1f (libfoo.so)". A name that does not demangle, such as "main",
  // is kept as it is.
  const auto open = l.find('('), plus = l.find('+', open == l.npos ? 0 : open),
             close = l.find(')', open == l.npos ? 0 : open);
  if (open == l.npos || plus == l.npos || close == l.npos || plus > close) return std::string(l);
  const std::string mangled(l.substr(open + 1, plus - open - 1));
  std::string module(l.substr(0, open));
  if (auto slash = module.rfind('/'); slash != std::string::npos) module.erase(0, slash + 1);
  int status = -1;
  std::unique_ptr<char, void (*)(void*)> name(
      mangled.empty() ? nullptr : abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status),
      std::free);
  std::string out = status == 0 && name ? std::string(name.get()) : mangled.empty() ? "?" : mangled;
  out += l.substr(plus, close - plus);
  out += " (" + module + ")";
  return out;
}
}  // namespace

__attribute__((noinline)) std::string currentStackTrace(int skipFrames) {
  constexpr int kMaxFrames = 48;
  void* frames[kMaxFrames];
  const int n = backtrace(frames, kMaxFrames);
  // The 1 drops this function's own frame, and log passes 1 more to drop itself. Both are
  // noinline, since an inlined one would have no frame and a caller would be skipped instead.
  const int first = 1 + (skipFrames > 0 ? skipFrames : 0);
  if (n <= first) return {};
  // The strings live in the same allocation as the pointer array, so one free releases everything.
  std::unique_ptr<char*, void (*)(void*)> names(backtrace_symbols(frames, n), std::free);
  if (!names) return {};
  std::string out;
  for (int i = first; i < n; ++i) {
    out += readableFrame(names.get()[i]);
    out += '\n';
  }
  return out;
}
#else
std::string currentStackTrace(int) { return {}; }
#endif

__attribute__((noinline)) void log(LogType type, std::string_view text,
                                   std::string_view stackTrace) {
  const bool main = isMainThread();
  LogMessage m{type, std::string(text),
               stackTrace.empty() ? currentStackTrace(1) : std::string(stackTrace), main};
  auto& s = state();
  if (s.echo.load()) {
    std::fprintf(stderr, "[%s] %s\n", logTypeName(type), m.text.c_str());
  }
  {
    std::lock_guard lock(s.mutex);
    s.recent.push_back(m);
    // Past 4096 messages, each new one pushes out the oldest.
    if (s.recent.size() > kRecentLimit) s.recent.pop_front();
    if (!main) {
      s.pending.push_back(std::move(m));
      return;
    }
  }
  deliver(m);
}

int subscribeLog(LogSubscriber subscriber) {
  std::lock_guard lock(state().mutex);
  int id = state().nextId++;
  state().subscribers[id] = std::move(subscriber);
  return id;
}

void unsubscribeLog(int id) {
  std::lock_guard lock(state().mutex);
  state().subscribers.erase(id);
}

void pumpLog() {
  // Swapping the queue out keeps the lock short and the order intact; messages queued by other
  // threads during delivery wait for the next pump.
  std::deque<LogMessage> batch;
  {
    std::lock_guard lock(state().mutex);
    batch.swap(state().pending);
  }
  for (auto& m : batch) deliver(m);
}

void markMainThread() {
  std::lock_guard lock(state().mutex);
  state().mainThread = std::this_thread::get_id();
}

bool isMainThread() {
  std::lock_guard lock(state().mutex);
  return state().mainThread == std::this_thread::get_id();
}

void setLogEcho(bool on) { state().echo.store(on); }

std::vector<LogMessage> recentLog() {
  std::lock_guard lock(state().mutex);
  return {state().recent.begin(), state().recent.end()};
}

void clearRecentLog() {
  std::lock_guard lock(state().mutex);
  state().recent.clear();
}

bool recentLogContains(std::string_view fragment) {
  std::lock_guard lock(state().mutex);
  for (auto& m : state().recent)
    if (m.text.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace engine

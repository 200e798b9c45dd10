#include "engine/core/log.h"

#include <atomic>
#include <cstdio>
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
  std::thread::id mainThread = std::this_thread::get_id();
};

LogState& state() {
  static LogState s;
  return s;
}

constexpr std::size_t kRecentLimit = 4096;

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
    case LogType::Log: return "Log";
    case LogType::Warning: return "Warning";
    case LogType::Error: return "Error";
    case LogType::Assert: return "Assert";
    case LogType::Exception: return "Exception";
  }
  return "Log";
}

void log(LogType type, std::string_view text, std::string_view stackTrace) {
  LogMessage m{type, std::string(text), std::string(stackTrace)};
  auto& s = state();
  if (s.echo.load()) {
    std::fprintf(stderr, "[%s] %s\n", logTypeName(type), m.text.c_str());
  }
  bool main = isMainThread();
  {
    std::lock_guard lock(s.mutex);
    s.recent.push_back(m);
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

/*
 * Holds one registry of named handlers and two queues that carry work to the main loop. The queues
 * share a mutex, while the registry has no lock and relies on main-thread use. A raise walks the
 * copy returned by Handlers, so a handler may add or remove registrations while it runs.
 */
#include "framework/events/EventManager.h"

#include <algorithm>

#include "engine/core/log.h"

EventManager::Bus& EventManager::bus() {
  static Bus b;
  return b;
}

void EventManager::AddEvent(const std::string& eventName, const EventHandler& handler) {
  auto& events = bus().events;
  auto it = events.find(eventName);
  if (it != events.end()) {
    it->second.push_back(handler);
  } else {
    events.insert_or_assign(eventName, std::vector<EventHandler>{handler});
  }
}

void EventManager::RemoveEvent(const std::string& eventName, const EventHandler& handler) {
  auto& events = bus().events;
  auto it = events.find(eventName);
  if (it == events.end()) return;
  auto& list = it->second;
  // Only the first match goes, so a handler added twice has to be removed twice.
  auto pos = std::find(list.begin(), list.end(), handler);
  if (pos == list.end()) return;
  list.erase(pos);
  // An empty list is dropped with its key, because HasEvent tests only whether the key exists.
  if (list.empty()) events.erase(it);
}

void EventManager::RemoveAllEvents() { bus().events.clear(); }

bool EventManager::HasEvent(const std::string& eventName) {
  return bus().events.contains(eventName);
}

std::vector<EventHandler> EventManager::Handlers(const std::string& eventName) {
  auto& events = bus().events;
  auto it = events.find(eventName);
  if (it == events.end()) return {};
  return it->second;
}

void EventManager::LogHandlerError(const std::string& eventName, const std::string& what) {
  engine::logError("the handler of the event " + eventName + " failed: " + what);
}

void EventManager::MainThreadDispatchEvent(const std::string& eventName) {
  std::lock_guard lock(bus().queueMutex);
  bus().calllist.push_back(eventName);
}

void EventManager::Dispatch(Callback callback) {
  std::lock_guard lock(bus().queueMutex);
  bus().MainThreadCallList.push_back(std::move(callback));
}

int EventManager::QueuedEventCount() {
  std::lock_guard lock(bus().queueMutex);
  return static_cast<int>(bus().calllist.size());
}

int EventManager::QueuedCallbackCount() {
  std::lock_guard lock(bus().queueMutex);
  return static_cast<int>(bus().MainThreadCallList.size());
}

void EventManager::MainThreadCall() {
  Bus& b = bus();
  std::string current = "(callback)";
  // One try spans both loops, so a failing event also holds back this call's callbacks. The failed
  // item has already left its queue and is not retried.
  try {
    for (int i = 0; i < 5; ++i) {
      std::string name;
      {
        // The lock covers only the removal. The mutex is not recursive, so a handler that queued
        // more work while it was held would deadlock.
        std::lock_guard lock(b.queueMutex);
        if (b.calllist.empty()) break;
        name = std::move(b.calllist.front());
        b.calllist.pop_front();
      }
      engine::logInfo("执行主线程事件：" + name);
      current = name;
      Raise(name);
    }
    current = "(callback)";
    for (int i = 0; i < 5; ++i) {
      Callback cb;
      {
        std::lock_guard lock(b.queueMutex);
        if (b.MainThreadCallList.empty()) break;
        cb = std::move(b.MainThreadCallList.front());
        b.MainThreadCallList.pop_front();
      }
      if (cb) cb();
    }
  } catch (const std::exception& e) {
    LogHandlerError(current, e.what());
  } catch (...) {
    LogHandlerError(current, "unknown error");
  }
}

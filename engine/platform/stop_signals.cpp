/*
 * The signal handler only raises a lock-free flag, which takeStopRequest later polls outside
 * signal context.
 */
#include "engine/platform/stop_signals.h"

#include <signal.h>

#include <atomic>

namespace engine::platform {
namespace {

std::atomic<bool> g_stop{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");

extern "C" void onStopSignal(int) { g_stop.store(true); }

}  // namespace

void installStopSignals() {
  struct sigaction action {};
  action.sa_handler = onStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

// Reading and clearing in one atomic step keeps a signal that arrives in between from being lost.
bool takeStopRequest() { return g_stop.exchange(false); }

}  // namespace engine::platform

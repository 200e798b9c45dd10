/*
 * Keeps one process-wide identity behind a mutex; setting and getting both copy or move whole
 * values, so callers never share it.
 */
#include "engine/core/application.h"

#include <mutex>

namespace engine {
namespace {
std::mutex g_mutex;
ApplicationIdentity g_identity;
}  // namespace

void setApplicationIdentity(ApplicationIdentity identity) {
  std::lock_guard lock(g_mutex);
  g_identity = std::move(identity);
}

ApplicationIdentity applicationIdentity() {
  std::lock_guard lock(g_mutex);
  return g_identity;
}

}  // namespace engine

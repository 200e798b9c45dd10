/*
 * Recognises the temporary names of interrupted atomic writes and deletes matching regular files
 * from one folder. The name test is strict, since whatever passes it is removed.
 */
#include "engine/codec/leftovers.h"

#include <filesystem>

#include "engine/core/log.h"

namespace engine {

namespace {

bool allDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

bool isAtomicWriteLeftover(std::string_view fileName) {
  // The last marker counts. For "a.rec.tmp-812-4" the rest is "812-4" and both halves are digits,
  // so it matches; "a.tmp-1-2-3" fails because "2-3" is not all digits.
  const std::size_t mark = fileName.rfind(".tmp-");
  if (mark == std::string_view::npos || mark == 0) return false;
  const std::string_view rest = fileName.substr(mark + 5);
  const std::size_t dash = rest.find('-');
  if (dash == std::string_view::npos) return false;
  return allDigits(rest.substr(0, dash)) && allDigits(rest.substr(dash + 1));
}

int removeAtomicWriteLeftovers(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (folder.empty() || !fs::is_directory(folder, ec)) return 0;
  int removed = 0;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // Kept apart from ec, so trouble with one file does not end the loop.
    std::error_code fileEc;
    if (!it->is_regular_file(fileEc) || !isAtomicWriteLeftover(it->path().filename().string()))
      continue;
    if (fs::remove(it->path(), fileEc)) {
      ++removed;
    } else if (fileEc) {
      logWarning("cannot remove the leftover " + it->path().string() + ": " + fileEc.message());
    }
  }
  if (removed > 0)
    logInfo("removed " + std::to_string(removed) + " leftover temporary file(s) in " + folder);
  return removed;
}

}  // namespace engine

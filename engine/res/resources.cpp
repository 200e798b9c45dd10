/*
 * Maps extensionless resource paths to files on disk and reads them as bytes, text or JSON. A load
 * goes through find, which checks the path's spelling, tries extensions in order and confirms that
 * the file, with links resolved, still lies under the root; the bytes are then read under a size
 * cap and converted. The two base folders are shared process-wide settings behind one mutex,
 * computed from the executable's location until they are set.
 */
#include "engine/res/resources.h"

#include <algorithm>
#include <mutex>

#include "engine/codec/file_io.h"
#include "engine/core/log.h"

namespace engine {
namespace {

constexpr std::size_t kMaxResourceSize = 256u << 20;

// An empty optional means the folder was never set, so the getter works out the default on each
// call.
struct Roots {
  std::mutex mutex;
  std::optional<std::filesystem::path> root;
  std::optional<std::filesystem::path> streaming;
};

Roots& roots() {
  static Roots r;
  return r;
}

bool regularFile(const std::filesystem::path& p) {
  // The error_code overload turns a missing or unreadable path into false instead of an exception.
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec);
}

// True when `p` (after resolving links) lies inside `root`.
bool inside(const std::filesystem::path& root, const std::filesystem::path& p) {
  std::error_code ec;
  auto r = std::filesystem::weakly_canonical(root, ec);
  if (ec) return false;
  auto c = std::filesystem::weakly_canonical(p, ec);
  if (ec) return false;
  // Compares whole path elements, so /a/res does not count as holding /a/res2/x, as a string
  // prefix test would.
  auto [ri, ci] = std::mismatch(r.begin(), r.end(), c.begin(), c.end());
  // A root ending in a slash has an empty last element, which is allowed to go unmatched.
  return ri == r.end() || (std::next(ri) == r.end() && ri->empty());
}

void logMissing(std::string_view path) {
  if (!Resources::isSafePath(path)) {
    logError("resource path refused: \"" + std::string(path.substr(0, 200)) + "\"");
  } else {
    logError("resource not found: " + std::string(path));
  }
}

}  // namespace

std::filesystem::path executableDir() {
  std::error_code ec;
  // On Linux this link points at the running binary, whatever the current folder is.
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return std::filesystem::current_path(ec);
  return exe.parent_path();
}

void Resources::setRoot(std::filesystem::path root) {
  std::lock_guard lock(roots().mutex);
  roots().root = std::move(root);
}

std::filesystem::path Resources::root() {
  std::lock_guard lock(roots().mutex);
  // Returns a copy made under the lock, so a later setRoot cannot change it under the caller.
  if (roots().root) return *roots().root;
  return executableDir() / "package" / "Resources";
}

void Resources::setStreamingAssetsPath(std::filesystem::path folder) {
  std::lock_guard lock(roots().mutex);
  roots().streaming = std::move(folder);
}

std::filesystem::path Resources::streamingAssetsPath() {
  std::lock_guard lock(roots().mutex);
  if (roots().streaming) return *roots().streaming;
  return executableDir() / "package" / "assets";
}

bool Resources::isSafePath(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  std::size_t start = 0;
  while (true) {
    std::size_t end = path.find('/', start);
    std::string_view seg = path.substr(start, end == std::string_view::npos ? end : end - start);
    // Empty segments cover doubled and trailing slashes: "a//b" and "a/" are both refused.
    if (seg.empty() || seg == "." || seg == "..") return false;
    for (char c : seg) {
      if (c == '\\' || c == '\0') return false;
    }
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

std::optional<std::filesystem::path> Resources::find(
    std::string_view path, std::initializer_list<std::string_view> extensions) {
  if (!isSafePath(path)) return std::nullopt;
  const std::filesystem::path base = root();
  const std::filesystem::path rel(path);
  const std::filesystem::path dir = base / rel.parent_path();
  const std::string leaf = rel.filename().string();

  std::optional<std::filesystem::path> found;
  auto accept = [&](const std::filesystem::path& p) {
    // The spelling check cannot see symbolic links, so the resolved location is tested too; a link
    // leading out of the root is passed over and the search goes on.
    if (regularFile(p) && inside(base, p)) found = p;
    return found.has_value();
  };
  if (extensions.size() > 0) {
    for (std::string_view ext : extensions) {
      // The extension is appended, not substituted, so a leaf "v1.2" looks for "v1.2.json".
      if (accept(dir / (leaf + std::string(ext)))) return found;
    }
    return std::nullopt;
  }
  for (std::string_view ext : kResourceExtensions) {
    if (accept(dir / (leaf + std::string(ext)))) return found;
  }
  // Any other single extension, alphabetically first.
  std::error_code ec;
  std::vector<std::string> names;
  // A missing folder sets ec and skips the loop, and an error while stepping ends it with the
  // names gathered so far.
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    // The name needs room for a dot and at least one more character. For leaf "BGM", "BGM.flac" is
    // kept; "BGM." fails here, and "BGM2.flac" and "BGM.tar.gz" fail the next test.
    if (name.size() <= leaf.size() + 1 || name.compare(0, leaf.size(), leaf) != 0) continue;
    std::string_view ext = std::string_view(name).substr(leaf.size());
    if (ext.front() != '.' || ext.find('.', 1) != std::string_view::npos) continue;
    names.push_back(std::move(name));
  }
  // Directory order is unspecified; sorting makes the choice repeatable.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    if (accept(dir / name)) return found;
  }
  return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> Resources::loadBytes(
    std::string_view path, std::initializer_list<std::string_view> extensions) {
  auto file = find(path, extensions);
  if (!file) {
    // find gives the same empty result for a refused and an absent path; logMissing checks the
    // path again to tell them apart.
    logMissing(path);
    return std::nullopt;
  }
  std::string err;
  auto bytes = readFile(file->string(), kMaxResourceSize, &err);
  if (!bytes) logError("resource " + std::string(path) + " cannot be read: " + err);
  return bytes;
}

std::optional<std::string> Resources::loadText(std::string_view path) {
  auto bytes = loadBytes(path, {".json", ".txt", ".bytes"});
  if (!bytes) return std::nullopt;
  // The bytes are taken as they are, with no check of the encoding.
  return std::string(bytes->begin(), bytes->end());
}

std::optional<Json> Resources::loadJson(std::string_view path) {
  auto bytes = loadBytes(path, {".json"});
  if (!bytes) return std::nullopt;
  std::string err;
  auto json = parseJson(
      std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), &err);
  // The empty result is then returned, so a parse failure looks to the caller like a missing file.
  if (!json) logError("resource " + std::string(path) + " is not valid JSON: " + err);
  return json;
}

}  // namespace engine

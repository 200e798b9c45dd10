#include "engine/codec/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>

namespace engine {
namespace {

std::mutex gHookMutex;
AtomicWriteFailPoint gFailPoint = AtomicWriteFailPoint::None;
std::function<void(const std::string&)> gFailObserver;
std::atomic<unsigned> gTempCounter{0};

bool setErr(std::string* err, std::string msg) {
  if (err) *err = std::move(msg);
  return false;
}

std::string sysErr(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

bool writeAllFd(int fd, const std::uint8_t* p, std::size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

}  // namespace

void setAtomicWriteFailPointForTest(AtomicWriteFailPoint point,
                                    std::function<void(const std::string&)> observe) {
  std::lock_guard lock(gHookMutex);
  gFailPoint = point;
  gFailObserver = std::move(observe);
}

bool writeFileAtomic(const std::string& path, std::span<const std::uint8_t> bytes,
                     std::string* err) {
  namespace fs = std::filesystem;
  const fs::path target(path);
  if (target.filename().empty()) return setErr(err, "no file name in path '" + path + "'");
  const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const std::string tmp =
      (dir / (target.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
              std::to_string(gTempCounter.fetch_add(1))))
          .string();
  std::string failure;
  AtomicWriteFailPoint failPoint;
  std::function<void(const std::string&)> observe;
  {
    std::lock_guard lock(gHookMutex);
    failPoint = gFailPoint;
    observe = gFailObserver;
  }
  const auto inject = [&](AtomicWriteFailPoint at, const char* what) {
    if (failPoint != at) return false;
    if (observe) observe(tmp);
    failure = std::string("injected failure ") + what + " " + tmp;
    return true;
  };

  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return setErr(err, sysErr("cannot create", tmp));
  const std::size_t half = bytes.size() / 2;
  if (!writeAllFd(fd, bytes.data(), half)) failure = sysErr("cannot write", tmp);
  if (failure.empty()) inject(AtomicWriteFailPoint::AfterPartialWrite, "after a partial write of");
  if (failure.empty() && !writeAllFd(fd, bytes.data() + half, bytes.size() - half))
    failure = sysErr("cannot write", tmp);
  if (failure.empty() && ::fsync(fd) != 0) failure = sysErr("cannot flush", tmp);
  if (::close(fd) != 0 && failure.empty()) failure = sysErr("cannot close", tmp);
  if (failure.empty()) inject(AtomicWriteFailPoint::BeforeRename, "before renaming");
  if (failure.empty() && ::rename(tmp.c_str(), path.c_str()) != 0)
    failure = sysErr("cannot rename over", path);
  if (!failure.empty()) {
    ::unlink(tmp.c_str());
    return setErr(err, failure);
  }
  // The content was flushed before the rename, so after a crash the file holds either
  // the old or the new content, whole. The folder is not flushed: that would only make
  // the rename itself durable sooner, at the cost of a second flush per save.
  return true;
}

bool writeFileAtomic(const std::string& path, std::string_view bytes, std::string* err) {
  return writeFileAtomic(
      path, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), err);
}

std::optional<std::vector<std::uint8_t>> readFile(const std::string& path, std::size_t maxBytes,
                                                  std::string* err) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    setErr(err, sysErr("cannot open", path));
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    setErr(err, "not a regular file: " + path);
    ::close(fd);
    return std::nullopt;
  }
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
    setErr(err, path + " is " + std::to_string(st.st_size) + " bytes, over the limit of " +
                    std::to_string(maxBytes));
    ::close(fd);
    return std::nullopt;
  }
  std::vector<std::uint8_t> out;
  std::string failure;
  try {
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    // Read until end of file: the file may have grown or shrunk since fstat.
    while (failure.empty()) {
      if (got == out.size()) {
        if (out.size() >= maxBytes + 1) break;
        // Probe for more into a small buffer first: a file that kept its size (the usual
        // case) then ends without the buffer being grown and copied.
        std::uint8_t probe[512];
        const ssize_t p = ::read(fd, probe, std::min(sizeof probe, maxBytes + 1 - out.size()));
        if (p < 0) {
          if (errno == EINTR) continue;
          failure = sysErr("cannot read", path);
          break;
        }
        if (p == 0) break;
        out.insert(out.end(), probe, probe + p);
        got = out.size();
        if (got < maxBytes + 1) out.resize(std::min(maxBytes + 1, got + 65536));
        continue;
      }
      const ssize_t r = ::read(fd, out.data() + got, out.size() - got);
      if (r < 0) {
        if (errno == EINTR) continue;
        failure = sysErr("cannot read", path);
      } else if (r == 0) {
        break;
      } else {
        got += static_cast<std::size_t>(r);
      }
    }
    out.resize(got);
  } catch (const std::bad_alloc&) {
    failure = "out of memory reading " + path;
  }
  ::close(fd);
  if (failure.empty() && out.size() > maxBytes) failure = path + " grew over the size limit";
  if (!failure.empty()) {
    setErr(err, failure);
    return std::nullopt;
  }
  return out;
}

std::vector<std::string> listFilesWithSuffix(const std::string& dir, std::string_view suffix,
                                             std::string* err) {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  if (ec) {
    setErr(err, "cannot list " + dir + ": " + ec.message());
    return names;
  }
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    std::error_code typeEc;
    if (!it->is_regular_file(typeEc)) continue;
    std::string name = it->path().filename().string();
    if (name.ends_with(suffix)) names.push_back(std::move(name));
  }
  if (ec) setErr(err, "cannot list " + dir + ": " + ec.message());
  return names;
}

}  // namespace engine

/*
 * Reads, replaces, links, removes and lists whole files through POSIX calls and std::filesystem.
 * Replacing and linking both prepare a uniquely named temporary file beside the target and rename
 * it into place, so the target name never shows partial content. Failures come back as a return
 * value plus an optional message built from errno or an error code. Injected test faults are
 * consulted just before the real call they stand for, and take the same error paths.
 */
#include "engine/codec/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>

namespace engine {
namespace {

// Guards the fail point, its observer and the fault table. It is not recursive, so no callback may
// run while it is held.
std::mutex gHookMutex;
AtomicWriteFailPoint gFailPoint = AtomicWriteFailPoint::None;
std::function<void(const std::string&)> gFailObserver;
// Separates the temporary names of threads in one process; the process id separates processes.
std::atomic<unsigned> gTempCounter{0};

struct Fault {
  int error = 0;
  std::string pathPart;
};
// Indexed by the value of FileFault, so a new enumerator there needs another slot here.
Fault gFaults[3];

// The error injected for this kind of operation on `path`, or 0.
int injected(FileFault kind, const std::string& path) {
  std::lock_guard lock(gHookMutex);
  const Fault& f = gFaults[static_cast<int>(kind)];
  if (f.error == 0) return 0;
  // The match is a plain substring search: "save" matches both "/data/save1" and "/saves/a".
  if (!f.pathPart.empty() && path.find(f.pathPart) == std::string::npos) return 0;
  return f.error;
}

// Fails like a system call with `error` when one is injected.
bool faulted(FileFault kind, const std::string& path) {
  const int e = injected(kind, path);
  if (e == 0) return false;
  // Callers build their message from errno, so an injected error reads like a real one.
  errno = e;
  return true;
}

// The temporary file must share the target's folder because rename cannot cross file systems. A
// bare "a.txt" has no parent path and becomes "./a.txt.tmp-<pid>-<n>".
std::string tempNameFor(const std::filesystem::path& target) {
  const std::filesystem::path dir =
      target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  return (dir / (target.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                 std::to_string(gTempCounter.fetch_add(1))))
      .string();
}

// Returns false whatever happens, so a failing bool function can set the message and return in one
// statement. A null err drops the message.
bool setErr(std::string* err, std::string msg) {
  if (err) *err = std::move(msg);
  return false;
}

// Reads errno, so call it right after the failed call, before a close or unlink can overwrite the
// value.
std::string sysErr(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

// write may take fewer bytes than asked, so this advances and repeats until n reaches 0. A call
// interrupted by a signal is retried, and n = 0 succeeds without a write.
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

void setFileFaultForTest(FileFault kind, int error, std::string pathPart) {
  std::lock_guard lock(gHookMutex);
  // Each kind holds one fault, so a second call for the same kind replaces the first.
  gFaults[static_cast<int>(kind)] = {error, std::move(pathPart)};
}

void clearFileFaultsForTest() {
  std::lock_guard lock(gHookMutex);
  for (Fault& f : gFaults) f = {};
}

void setAtomicWriteFailPointForTest(AtomicWriteFailPoint point,
                                    std::function<void(const std::string&)> observe) {
  std::lock_guard lock(gHookMutex);
  gFailPoint = point;
  gFailObserver = std::move(observe);
}

bool writeFileAtomic(const std::string& path, std::span<const std::uint8_t> bytes, std::string* err,
                     unsigned mode) {
  namespace fs = std::filesystem;
  const fs::path target(path);
  // A path such as "saves/" ends in a separator and has no file name to replace.
  if (target.filename().empty()) return setErr(err, "no file name in path '" + path + "'");
  const std::string tmp = tempNameFor(target);
  std::string failure;
  AtomicWriteFailPoint failPoint;
  std::function<void(const std::string&)> observe;
  {
    // Works on copies taken under the lock, so the observer later runs unlocked and may itself
    // call the hook setters without a deadlock. A change made during this write affects only later
    // ones.
    std::lock_guard lock(gHookMutex);
    failPoint = gFailPoint;
    observe = gFailObserver;
  }
  // Fills `failure` when the chosen step is reached; the steps after it test that string and skip
  // themselves.
  const auto inject = [&](AtomicWriteFailPoint at, const char* what) {
    if (failPoint != at) return false;
    if (observe) observe(tmp);
    failure = std::string("injected failure ") + what + " " + tmp;
    return true;
  };

  // A full disk fails the writes; a read-only or forbidden folder fails the creation.
  const int writeFault = injected(FileFault::Write, path);
  // ENOSPC is let through, so the temporary file is created first and the fault then strikes at
  // the write, with the cleanup below exercised. Other errors stop here, before any file exists.
  if (writeFault != 0 && writeFault != ENOSPC) {
    errno = writeFault;
    return setErr(err, sysErr("cannot create", tmp));
  }
  // O_EXCL makes an existing file of this name an error instead of writing into it.
  const int fd =
      ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
  if (fd < 0) return setErr(err, sysErr("cannot create", tmp));
  // Writing in two parts gives the partial-write hook a real half file: 5 bytes go out as 2, then
  // 3.
  const std::size_t half = bytes.size() / 2;
  if (writeFault == ENOSPC) {
    errno = ENOSPC;
    failure = sysErr("cannot write", tmp);
  } else if (!writeAllFd(fd, bytes.data(), half)) {
    failure = sysErr("cannot write", tmp);
  }
  if (failure.empty()) inject(AtomicWriteFailPoint::AfterPartialWrite, "after a partial write of");
  if (failure.empty() && !writeAllFd(fd, bytes.data() + half, bytes.size() - half))
    failure = sysErr("cannot write", tmp);
  if (failure.empty() && ::fsync(fd) != 0) failure = sysErr("cannot flush", tmp);
  // The close comes first in the condition so that the descriptor is released even after an
  // earlier failure. Its own error is recorded only when there is none yet, which keeps the first
  // cause.
  if (::close(fd) != 0 && failure.empty()) failure = sysErr("cannot close", tmp);
  if (failure.empty()) inject(AtomicWriteFailPoint::BeforeRename, "before renaming");
  if (failure.empty() &&
      (faulted(FileFault::Rename, path) || ::rename(tmp.c_str(), path.c_str()) != 0))
    failure = sysErr("cannot rename over", path);
  // The message was captured at the failing step, so the unlink may change errno freely. Every
  // failure after the creation passes through here, which is what removes the temporary file.
  if (!failure.empty()) {
    ::unlink(tmp.c_str());
    return setErr(err, failure);
  }
  // The content was flushed before the rename, so after a crash the file holds either
  // the old or the new content, whole. The folder is not flushed: that would only make
  // the rename itself durable sooner, at the cost of a second flush per save.
  return true;
}

std::string renameAsideDamaged(const std::string& path, std::string* err) {
  namespace fs = std::filesystem;
  for (int n = 1; n <= 1000; ++n) {
    const std::string aside = path + ".damaged-" + std::to_string(n);
    std::error_code ec;
    // If the existence check itself fails it yields false, and the rename below then reports the
    // problem.
    if (fs::exists(aside, ec)) continue;
    // The fault is matched against the new name, which begins with `path`, so a part of the
    // original path matches too.
    if (const int e = injected(FileFault::Rename, aside)) {
      setErr(err, std::strerror(e));
      return {};
    }
    fs::rename(path, aside, ec);
    if (ec) {
      setErr(err, ec.message());
      return {};
    }
    return aside;
  }
  setErr(err, "every name up to .damaged-1000 is taken");
  return {};
}

bool writeFileAtomic(const std::string& path, std::string_view bytes, std::string* err,
                     unsigned mode) {
  return writeFileAtomic(
      path, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), err,
      mode);
}

std::optional<std::vector<std::uint8_t>> readFile(const std::string& path, std::size_t maxBytes,
                                                  std::string* err, const FileHeaderCheck& check) {
  // Without O_NONBLOCK, opening a FIFO waits for a writer: open first, then refuse
  // anything that is not a regular file.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    setErr(err, sysErr("cannot open", path));
    return std::nullopt;
  }
  // Closes the descriptor on every return below, including the early refusals.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  // Checks the open descriptor rather than the path, so the file examined is the one that gets
  // read even if the name is replaced meanwhile.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    setErr(err, "not a regular file: " + path);
    return std::nullopt;
  }
  const auto size = static_cast<std::uint64_t>(st.st_size);
  // Refused before any buffer of this size is allocated.
  if (size > maxBytes) {
    setErr(err, path + " is " + std::to_string(size) + " bytes, over the limit of " +
                    std::to_string(maxBytes));
    return std::nullopt;
  }
  // Reads up to n bytes at the current offset; the count read, or -1.
  const auto readUpTo = [fd](std::uint8_t* p, std::size_t n) -> std::int64_t {
    std::size_t got = 0;
    while (got < n) {
      const ssize_t r = ::read(fd, p + got, n - got);
      if (r < 0) {
        if (errno == EINTR) continue;
        return -1;
      }
      // End of file: the short count tells the caller that fewer than n bytes were there.
      if (r == 0) break;
      got += static_cast<std::size_t>(r);
    }
    return static_cast<std::int64_t>(got);
  };
  // The header (when checked) is read first, before the body's buffer is allocated.
  std::uint8_t head[256];
  std::size_t got = 0;
  if (check.accept) {
    // Bounded by the 256-byte buffer as well: a headerSize of 16 on a 10-byte file asks for 10,
    // and one of 512 on a large file asks for 256.
    const std::size_t want = std::min<std::uint64_t>({check.headerSize, size, sizeof head});
    const std::int64_t r = readUpTo(head, want);
    if (r < 0) {
      setErr(err, sysErr("cannot read", path));
      return std::nullopt;
    }
    got = static_cast<std::size_t>(r);
    std::string why;
    if (!check.accept(std::span<const std::uint8_t>(head, got), size, why)) {
      setErr(err, path + ": " + why);
      return std::nullopt;
    }
  }
  std::vector<std::uint8_t> out;
  // A size within the limit may still not fit in memory, and that becomes an ordinary failure
  // instead of an exception.
  try {
    out.resize(static_cast<std::size_t>(size));
  } catch (const std::bad_alloc&) {
    setErr(err, "out of memory reading " + path);
    return std::nullopt;
  }
  // The header read moved the file offset, so those bytes are copied and reading goes on after
  // them. With a 16-byte header, a 1000-byte file has 984 left to read.
  std::copy(head, head + got, out.begin());
  const std::int64_t r = readUpTo(out.data() + got, out.size() - got);
  if (r < 0) {
    setErr(err, sysErr("cannot read", path));
    return std::nullopt;
  }
  got += static_cast<std::size_t>(r);
  out.resize(got);  // the file shrank since fstat: what is there
  std::uint8_t probe;
  // Tries one byte past the expected end. Only a clean end of file, 0, passes; a byte or a read
  // error refuses the file. A file that came up short skips this.
  if (got == size && readUpTo(&probe, 1) != 0) {
    setErr(err, path + " grew while it was read");
    return std::nullopt;
  }
  return out;
}

bool removeFile(const std::string& path, std::string* err) {
  if (faulted(FileFault::Remove, path) || ::unlink(path.c_str()) != 0) {
    // A file that is already absent counts as removed, so repeating the call is harmless.
    if (errno == ENOENT) return true;
    return setErr(err, sysErr("cannot remove", path));
  }
  return true;
}

bool linkFileAtomic(const std::string& from, const std::string& to, std::string* err) {
  // Already the same file: a rename between two names of one file would do nothing and
  // leave the temporary name behind.
  struct stat a {
  }, b{};
  // Device and inode together identify a file. When `to` does not exist its stat fails and the
  // link is made as usual.
  if (::stat(from.c_str(), &a) == 0 && ::stat(to.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
      a.st_ino == b.st_ino)
    return true;
  const std::string tmp = tempNameFor(std::filesystem::path(to));
  // link refuses a name that exists, so it cannot replace `to` directly; the rename does that.
  if (faulted(FileFault::Write, to) || ::link(from.c_str(), tmp.c_str()) != 0)
    return setErr(err, sysErr("cannot link " + from + " as", tmp));
  if (faulted(FileFault::Rename, to) || ::rename(tmp.c_str(), to.c_str()) != 0) {
    // Built before the unlink, which could overwrite errno.
    const std::string failure = sysErr("cannot rename over", to);
    ::unlink(tmp.c_str());
    return setErr(err, failure);
  }
  return true;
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
    // Has its own error code, so an entry whose type cannot be read is skipped without ending the
    // listing.
    std::error_code typeEc;
    if (!it->is_regular_file(typeEc)) continue;
    std::string name = it->path().filename().string();
    if (name.ends_with(suffix)) names.push_back(std::move(name));
  }
  // A failed increment ends the loop, so the names found so far are returned along with the
  // message.
  if (ec) setErr(err, "cannot list " + dir + ": " + ec.message());
  return names;
}

}  // namespace engine

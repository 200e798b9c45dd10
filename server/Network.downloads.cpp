#include "server/Network.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <set>
#include <utility>

#include "engine/core/log.h"
#include "engine/net/http.h"
#include "engine/platform/paths.h"
#include "server/Config.h"
#include "server/ErrorCode.h"
#include "server/KypFW.h"
#include "server/LogRedactor.h"
#include "server/Network.internal.h"
#include "server/ReplyAnswer.h"

namespace fs = std::filesystem;
using network_detail::CancelOnExit;

// Content updates and ranged downloads.
//
// A download asks HEAD for the length, opens (or creates) the file without truncating
// it and asks GET for the rest with "Range: bytes=<have>-<total>". Every frame it
// appends only the bytes that arrived since the last frame, so no file is ever held in
// memory. A resume is taken only from a 206 whose Content-Range starts where the file
// ends and names the same total; a 200 rewrites the file from its start; nothing is
// written past the total. A download that ends early, fails or is paused keeps its
// partial file for the next attempt and reports nothing more. A file of length 0 is
// an empty file. The file is never opened through a symbolic link (O_NOFOLLOW), and
// the walk checks the temporary name "<name>.temp" as it checks the name.

namespace {

std::set<std::string>& Active() {
  static std::set<std::string> s;
  return s;
}

std::string ActiveKey(const std::string& filePath) {
  return fs::path(filePath).lexically_normal().string();
}

// A name safe to show in a log line: at most 120 bytes, control characters as '?'.
std::string Shown(std::string_view name) {
  std::string out(name.substr(0, 120));
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return out;
}

// Percent-escapes everything but the unreserved characters (a path segment).
std::string PathEscape(std::string_view text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

bool ParseInt(std::string_view s, std::int64_t& out) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && out >= 0;
}

// "bytes FIRST-LAST/TOTAL" names the rest of a file of `total` bytes from `first`.
bool RangeMatches(const std::string& contentRange, std::int64_t first, std::int64_t total) {
  std::string_view v = contentRange;
  if (v.substr(0, 6) != "bytes ") return false;
  v.remove_prefix(6);
  const std::size_t dash = v.find('-');
  const std::size_t slash = v.find('/');
  if (dash == std::string_view::npos || slash == std::string_view::npos || slash < dash)
    return false;
  std::int64_t a = 0, b = 0, t = 0;
  if (!ParseInt(v.substr(0, dash), a) || !ParseInt(v.substr(dash + 1, slash - dash - 1), b) ||
      !ParseInt(v.substr(slash + 1), t))
    return false;
  return a == first && t == total && b == total - 1;
}

// The file of a download, open from its first open to the end of the task.
class DownloadFileHandle {
 public:
  ~DownloadFileHandle() { Close(); }
  // Open or create, never through a symbolic link at the path (errno ELOOP then).
  bool Open(const std::string& path) {
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    return fd_ >= 0;
  }
  std::int64_t Size() const {
    struct stat st {};
    return ::fstat(fd_, &st) == 0 ? static_cast<std::int64_t>(st.st_size) : -1;
  }
  bool Truncate() { return ::ftruncate(fd_, 0) == 0; }
  bool WriteAt(const char* data, std::size_t n, std::int64_t at) {
    while (n > 0) {
      const ssize_t w = ::pwrite(fd_, data, n, static_cast<off_t>(at));
      if (w <= 0) return false;
      data += w;
      n -= static_cast<std::size_t>(w);
      at += w;
    }
    return true;
  }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

// Keeps a path in the set of running downloads for the life of its task.
class ActiveDownload {
 public:
  explicit ActiveDownload(std::string key) : key_(std::move(key)) {}
  ~ActiveDownload() { Active().erase(key_); }

 private:
  std::string key_;
};

}  // namespace

std::optional<std::string> Network::DataPath(std::string_view relative) {
  if (relative.empty() || relative.front() == '/') return std::nullopt;
  for (char c : relative) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f || c == '\\') return std::nullopt;
  }
  const fs::path root(engine::platform::dataFolder());
  fs::path path = root;
  std::size_t at = 0;
  while (true) {
    const std::size_t slash = relative.find('/', at);
    const std::string_view part =
        relative.substr(at, slash == std::string_view::npos ? std::string_view::npos : slash - at);
    if (part.empty() || part == "." || part == "..") return std::nullopt;
    path /= std::string(part);
    std::error_code ec;
    // No way out of the folder through a link that is already there.
    if (fs::is_symlink(fs::symlink_status(path, ec))) return std::nullopt;
    if (slash == std::string_view::npos) break;
    at = slash + 1;
  }
  return path.string();
}

bool Network::IsDownloading(const std::string& filePath) {
  return Active().contains(ActiveKey(filePath));
}

std::size_t Network::DownloadsRunning() { return Active().size(); }

void Network::CheckUpdate(const std::string& code, UpdateListCallback callback) {
  GetExcel(code, [callback = std::move(callback)](bool ok, const JObject& obj) {
    if (!callback) return;
    // Code 1 and an entry list that reads are the one good answer; every failure is (false,
    // none), the list's callback having no failure object.
    std::vector<UpdateList> list;
    const auto answer = [&](bool good, const JObject&) {
      if (good) {
        callback(true, list);
      } else {
        callback(false, std::nullopt);
      }
    };
    const auto read = [&list](const engine::Json& reply) {
      const engine::Json* data = engine::jsonMember(reply, "data");
      if (!data || !data->is_array()) return ErrorCode::Fail;
      for (const engine::Json& e : *data) {
        const engine::Json* ver = e.is_object() ? engine::jsonMember(e, "ver") : nullptr;
        const engine::Json* name = e.is_object() ? engine::jsonMember(e, "abname") : nullptr;
        if (!ver || !ver->is_number_integer() || !name || !name->is_string())
          return ErrorCode::Fail;
        list.push_back({engine::jsonGetInt(e, "ver"), name->get<std::string>()});
      }
      return ErrorCode::OK;
    };
    TorvanFW::Reply::AnswerByCode(answer, ok, obj, {}, read, ErrorCode::Fail);
  });
}

void Network::DownloadUpdate(std::vector<UpdateList> list, DownloadCallback callback, int index) {
  RunWalk(std::make_shared<std::vector<UpdateList>>(std::move(list)), std::move(callback), index);
}

void Network::RunWalk(std::shared_ptr<std::vector<UpdateList>> list, DownloadCallback callback,
                      int index) {
  const int count = static_cast<int>(list->size());
  for (int i = std::max(0, index); i < count; ++i) {
    const UpdateList& entry = (*list)[static_cast<std::size_t>(i)];
    const std::optional<std::string> local = DataPath(entry.abname);
    if (!local) {
      engine::logError("Network.DownloadUpdate: an update file name is refused; skipped: " +
                       Shown(entry.abname));
      continue;
    }
    std::error_code ec;
    if (fs::exists(fs::symlink_status(*local, ec))) continue;
    // The temporary name is checked like the name: a link placed there is refused.
    const std::optional<std::string> temp = DataPath(entry.abname + ".temp");
    if (!temp) {
      engine::logError("Network.DownloadUpdate: the temporary file of " + Shown(entry.abname) +
                       " is a symbolic link; skipped");
      continue;
    }
    const std::string name = fs::path(*local).filename().string();
    const std::string url = Config::staticUrl() + PathEscape(name);
    const std::string abname = entry.abname;
    DownloadFile(url, *temp,
                 [this, list, callback, i, count, abname, local = *local, temp = *temp](
                     std::int64_t downloaded, std::int64_t total) {
                   DownloadData report{i + 1, count, abname, downloaded, total};
                   if (downloaded < total) {
                     if (callback) callback(report);
                     return;
                   }
                   // Installed only when complete, and only a regular file.
                   std::error_code ec;
                   const fs::file_status st = fs::symlink_status(temp, ec);
                   const auto size = fs::is_regular_file(st) ? fs::file_size(temp, ec) : 0;
                   if (ec || !fs::is_regular_file(st) || static_cast<std::int64_t>(size) != total) {
                     engine::logError(
                         "Network.DownloadUpdate: the downloaded file has the wrong size or kind; "
                         "not installed: " +
                         Shown(abname));
                     return;
                   }
                   fs::rename(temp, local, ec);
                   if (ec) {
                     engine::logError("Network.DownloadUpdate: cannot install " + Shown(abname) +
                                      ": " + ec.message());
                     return;
                   }
                   // An empty file has no progress report of its own: a report with Total
                   // 0 is the end marker of the walk.
                   if (callback && total > 0) callback(report);
                   RunWalk(list, callback, i + 1);
                 });
    return;
  }
  DownloadData end;
  end.index = std::max(count, std::max(0, index));
  end.FileCount = count;
  end.ABName = list->empty() ? "" : list->back().abname;
  if (callback) callback(end);
}

void Network::DownloadFile(const std::string& url, const std::string& filePath,
                           ProgressCallback callBack) {
  const std::string key = ActiveKey(filePath);
  if (Active().contains(key)) {
    engine::logWarning("Network.DownloadFile: that file is downloading already; ignored: " +
                       Shown(filePath));
    return;
  }
  KypFW* fw = GetKypFW();
  if (!fw) {
    engine::logError("Network.DownloadFile: no KypFW object; nothing downloaded");
    return;
  }
  Active().insert(key);
  fw->startTask(CorDownloadFile(url, filePath, std::move(callBack)));
}

engine::Task Network::CorDownloadFile(std::string url, std::string filePath,
                                      ProgressCallback callBack) {
  const ActiveDownload active(ActiveKey(filePath));
  const std::string shown = Shown(fs::path(filePath).filename().string());
  std::shared_ptr<engine::net::HttpRequest> head = Client().head(url, Timeout());
  const CancelOnExit headGuard(head);
  engine::net::HttpRequest* const headPending = head.get();
  co_await engine::WaitUntil{[headPending] { return headPending->done(); }};
  const engine::net::HttpResult headResult = head->result();
  if (!headResult.ok) {
    engine::logWarning("Network.DownloadFile: no length for " + shown + " (" + headResult.error +
                       "): " + LogRedactor::Redact(url));
    co_return;
  }
  // A successful HEAD with length 0 is an empty file; without a length nothing is known.
  if (headResult.contentLength < 0) {
    engine::logWarning("Network.DownloadFile: the server gave no length for " + shown + ": " +
                       LogRedactor::Redact(url));
    co_return;
  }
  const std::int64_t total = headResult.contentLength;

  std::error_code ec;
  const fs::path parent = fs::path(filePath).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  DownloadFileHandle file;
  if (!file.Open(filePath)) {
    const int err = errno;
    engine::logError(err == ELOOP
                         ? "Network.DownloadFile: " + shown + " is a symbolic link; refused"
                         : "Network.DownloadFile: cannot open " + shown + ": " +
                               std::string(std::strerror(err)));
    co_return;
  }
  std::int64_t now = file.Size();
  if (now < 0) {
    engine::logError("Network.DownloadFile: cannot read the length of " + shown);
    co_return;
  }
  if (now > total) {
    // Longer than the file it stands for: it is not a part of it.
    engine::logWarning("Network.DownloadFile: " + shown +
                       " is longer than the file on the server; downloading it again");
    if (!file.Truncate()) {
      engine::logError("Network.DownloadFile: cannot empty " + shown);
      co_return;
    }
    now = 0;
  }
  if (now >= total) {
    file.Close();
    if (callBack) callBack(now, total);
    co_return;
  }

  std::shared_ptr<engine::net::HttpRequest> get = Client().getStream(
      url, {{"Range", "bytes=" + std::to_string(now) + "-" + std::to_string(total)}}, Timeout());
  const CancelOnExit getGuard(get);
  bool checked = false;
  while (true) {
    if (now >= total) co_return;
    if (instance->Pause) co_return;
    co_await engine::WaitFrame{};
    if (instance->Pause) co_return;
    if (!checked && get->headersReady()) {
      const long status = get->status();
      if (status == 200) {
        if (now > 0) {
          // The whole file came instead of the rest: it is written again from its start.
          if (!file.Truncate()) {
            engine::logError("Network.DownloadFile: cannot empty " + shown);
            co_return;
          }
          now = 0;
        }
      } else if (status == 206) {
        const auto it = get->headers().find("content-range");
        if (it == get->headers().end() || !RangeMatches(it->second, now, total)) {
          engine::logWarning("Network.DownloadFile: the server answered another range for " +
                             shown + "; stopped: " + LogRedactor::Redact(url));
          co_return;
        }
      } else {
        engine::logWarning("Network.DownloadFile: download of " + shown + " failed (HTTP " +
                           std::to_string(status) + "): " + LogRedactor::Redact(url));
        co_return;
      }
      checked = true;
    }
    std::string bytes = checked ? get->takeBytes() : std::string();
    if (bytes.empty()) {
      if (get->done()) {
        // Failed, or ended before the total arrived: the partial file stays.
        const engine::net::HttpResult& r = get->result();
        engine::logWarning("Network.DownloadFile: download of " + shown + " ended at " +
                           std::to_string(now) + "/" + std::to_string(total) +
                           (r.ok ? std::string() : " (" + r.error + ")") + ": " +
                           LogRedactor::Redact(url));
        co_return;
      }
      continue;
    }
    const std::size_t room = static_cast<std::size_t>(total - now);
    const std::size_t n = std::min(bytes.size(), room);
    if (!file.WriteAt(bytes.data(), n, now)) {
      engine::logError("Network.DownloadFile: cannot write " + shown);
      co_return;
    }
    now += static_cast<std::int64_t>(n);
    if (now >= total) {
      file.Close();
      if (callBack) callBack(now, total);
      co_return;
    }
    if (callBack) callBack(now, total);
  }
}

/*
 * Keeps process-wide state behind free functions: the gallery and URL opener are created on first
 * use, while the country code and empty device fields are derived from the system unless supplied.
 * One mutex guards this state; reachability is a separate atomic. The getters drop the mutex
 * before the caller uses the returned reference, so a setter must not run while another thread
 * still uses what it replaces.
 */
#include "engine/platform/services.h"

#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>

#include "engine/codec/file_io.h"
#include "engine/core/log.h"
#include "engine/platform/paths.h"
#include "engine/res/resources.h"

extern char** environ;

namespace engine::platform {
namespace fs = std::filesystem;
namespace {
std::atomic<int> g_reach{static_cast<int>(Reachability::ViaLocalAreaNetwork)};
std::mutex g_mutex;
std::unique_ptr<Gallery> g_gallery;
std::unique_ptr<UrlOpener> g_opener;
std::string g_country;
// Kept apart from the string so that a code set to empty still counts as set.
bool g_countrySet = false;
DeviceInfo g_device;
bool g_deviceFilled = false;

// A single path segment that stays inside its folder.
bool safeSegment(const std::string& s) {
  // The length limit counts bytes, not characters.
  if (s.empty() || s == "." || s == ".." || s.size() > 200) return false;
  // A NUL would cut the path short in C file calls, so it is refused like the separators.
  for (char c : s)
    if (c == '/' || c == '\\' || c == '\0') return false;
  return true;
}
}  // namespace

Reachability reachability() { return static_cast<Reachability>(g_reach.load()); }
void setReachability(Reachability r) { g_reach.store(static_cast<int>(r)); }

// Leaves `out` untouched when the text is unknown.
bool parseReachability(const std::string& t, Reachability& out) {
  if (t == "none")
    out = Reachability::NotReachable;
  else if (t == "carrier")
    out = Reachability::ViaCarrierDataNetwork;
  else if (t == "lan")
    out = Reachability::ViaLocalAreaNetwork;
  else
    return false;
  return true;
}

bool FolderGallery::saveImage(const std::string& album, const std::string& fileName,
                              const std::vector<std::uint8_t>& png, std::string& storedPath,
                              std::string& err) {
  // Both names are checked before any path is built, so a refused name creates no folder.
  if (!safeSegment(album) || !safeSegment(fileName)) {
    err = "gallery: refused album or file name";
    return false;
  }
  fs::path dir = fs::path(picturesFolder()) / album;
  std::error_code ec;
  // An album folder that already exists is no error here.
  fs::create_directories(dir, ec);
  if (ec) {
    err = "gallery: cannot create " + dir.string() + ": " + ec.message();
    return false;
  }
  fs::path name(fileName);
  std::string stem = name.stem().string(), ext = name.extension().string();
  fs::path target = dir / fileName;
  // With a.png taken it tries a-1.png, a-2.png and so on up to a-9999.png.
  for (int n = 1; fs::exists(target) && n < 10000; ++n)
    target = dir / (stem + "-" + std::to_string(n) + ext);
  // The loop also ends when its numbers run out, so the last candidate is tested once more.
  if (fs::exists(target)) {
    err = "gallery: no free name for " + fileName;
    return false;
  }
  if (!writeFileAtomic(target.string(), png, &err)) return false;
  storedPath = target.string();
  return true;
}

Gallery& gallery() {
  std::lock_guard lock(g_mutex);
  if (!g_gallery) g_gallery = std::make_unique<FolderGallery>();
  return *g_gallery;
}
// Destroys the previous gallery, which ends references to it; after null, the next gallery() makes
// a FolderGallery.
void setGallery(std::unique_ptr<Gallery> g) {
  std::lock_guard lock(g_mutex);
  g_gallery = std::move(g);
}

void DesktopUrlOpener::open(const std::string& url) {
  // xdg-open would read a leading dash as an option.
  if (url.empty() || url[0] == '-') {
    logWarning("not opening a URL that is empty or looks like an option");
    return;
  }
  logInfo("opening " + url);
  pid_t pid = 0;
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  // posix_spawnp returns the error number itself, so the message uses rc and not errno.
  if (const int rc =
          posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ);
      rc != 0) {
    if (!warned_) {
      warned_ = true;
      logWarning(std::string("no desktop opener (xdg-open: ") + std::strerror(rc) +
                 "): URLs are not opened");
    } else {
      logInfo("not opened: no desktop opener");
    }
    return;
  }
  // Reaped later by nobody would leave a zombie: wait in the background.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
}

void RecordingUrlOpener::open(const std::string& url) {
  logInfo("opening (recorded) " + url);
  opened.push_back(url);
}

UrlOpener& urlOpener() {
  std::lock_guard lock(g_mutex);
  if (!g_opener) g_opener = std::make_unique<DesktopUrlOpener>();
  return *g_opener;
}
void setUrlOpener(std::unique_ptr<UrlOpener> o) {
  std::lock_guard lock(g_mutex);
  g_opener = std::move(o);
}

std::string localeCountryCode() {
  std::lock_guard lock(g_mutex);
  if (g_countrySet) return g_country;
  const char* l = std::getenv("LC_ALL");
  // An empty LC_ALL counts as unset and falls through to LANG.
  if (!l || !*l) l = std::getenv("LANG");
  std::string s = l ? l : "";
  auto us = s.find('_');
  // Two characters must follow the underscore: en_US.UTF-8 gives US from index 3, while C or en_U
  // falls back to US.
  if (us == std::string::npos || us + 3 > s.size()) return "US";
  return s.substr(us + 1, 2);
}
void setLocaleCountryCode(const std::string& code) {
  std::lock_guard lock(g_mutex);
  g_country = code;
  g_countrySet = true;
}

const DeviceInfo& deviceInfo() {
  std::lock_guard lock(g_mutex);
  // Fills only empty fields, once per setDeviceInfo, so supplied values survive.
  if (!g_deviceFilled) {
    g_deviceFilled = true;
    utsname u{};
    const bool named = uname(&u) == 0;
    if (g_device.operatingSystem.empty())
      g_device.operatingSystem = named ? std::string(u.sysname) + " " + u.release : "Linux";
    if (g_device.deviceName.empty())
      g_device.deviceName = named && *u.nodename ? u.nodename : "Desktop";
    if (g_device.installedPackagePath.empty())
      g_device.installedPackagePath = executableDir().string();
  }
  return g_device;
}
void setDeviceInfo(const DeviceInfo& info) {
  std::lock_guard lock(g_mutex);
  g_device = info;
  // Makes the next deviceInfo() fill whatever the new info left empty.
  g_deviceFilled = false;
}

int platformNumber(Platform platform) { return static_cast<int>(platform); }

const char* platformName(Platform platform) {
  switch (platform) {
    case Platform::Desktop:
      return "Desktop";
    case Platform::Android:
      return "Android";
    case Platform::IOS:
      return "IOS";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "Desktop";
}

std::string installedPackageInfo() {
  // Going through deviceInfo() means an Android platform set without a path reports the
  // executable's folder.
  const DeviceInfo& d = deviceInfo();
  return d.platform == Platform::Android ? d.installedPackagePath : std::string();
}

}  // namespace engine::platform

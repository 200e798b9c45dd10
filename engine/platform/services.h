#pragma once
// Platform services the game asks of the device: network reachability, the photo
// gallery, opening a URL, the locale and device information. Each has a real
// implementation and can be replaced by a test double.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::platform {

// ---- network reachability
enum class Reachability { NotReachable = 0, ViaCarrierDataNetwork = 1, ViaLocalAreaNetwork = 2 };
Reachability reachability();
void setReachability(Reachability r);
// "none", "carrier", "lan"; false for anything else.
bool parseReachability(const std::string& text, Reachability& out);

// ---- gallery
class Gallery {
 public:
  virtual ~Gallery() = default;
  virtual bool hasWritePermission() = 0;
  virtual bool requestWritePermission() = 0;
  // Stores PNG bytes in an album under a file name. Never overwrites a file: when
  // the name is taken a number is added before the extension. False with `err` on
  // failure; `storedPath` is where it went.
  virtual bool saveImage(const std::string& album, const std::string& fileName,
                         const std::vector<std::uint8_t>& png, std::string& storedPath,
                         std::string& err) = 0;
};
// A folder per album under the pictures folder (paths.h).
class FolderGallery : public Gallery {
 public:
  bool hasWritePermission() override { return true; }
  bool requestWritePermission() override { return true; }
  bool saveImage(const std::string& album, const std::string& fileName,
                 const std::vector<std::uint8_t>& png, std::string& storedPath,
                 std::string& err) override;
};
Gallery& gallery();
void setGallery(std::unique_ptr<Gallery> g);

// ---- URL opener
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual void open(const std::string& url) = 0;
};
// Hands the URL to the desktop's opener (xdg-open) as one argument, never a shell.
// Without an opener on the PATH the first call warns once; later calls only log.
class DesktopUrlOpener : public UrlOpener {
 public:
  void open(const std::string& url) override;

 private:
  bool warned_ = false;
};
// Keeps what it was asked to open (headless runs and tests).
class RecordingUrlOpener : public UrlOpener {
 public:
  void open(const std::string& url) override;
  std::vector<std::string> opened;
};
UrlOpener& urlOpener();
void setUrlOpener(std::unique_ptr<UrlOpener> o);

// ---- locale and device
// The country code of the locale ("US" for en_US.UTF-8), from LC_ALL / LANG unless set.
std::string localeCountryCode();
void setLocaleCountryCode(const std::string& code);

// The platforms the engine knows. Requests to the game server send a platform's
// number (`platformNumber`) or, in a few places, its name (`platformName`).
enum class Platform { Desktop = 1, Android = 2, IOS = 3 };
int platformNumber(Platform platform);
const char* platformName(Platform platform);  // "Desktop", "Android", "IOS"

struct DeviceInfo {
  std::string deviceName;  // the host name when empty
  std::string model = "Desktop";
  std::string operatingSystem;  // filled from uname when empty
  std::string graphicsDeviceName = "Software renderer";
  std::string appVersion = "1.0.0";
  std::string appIdentifier = "com.and.rixa.maker";
  std::string installedPackagePath;  // the executable's folder when empty
  Platform platform = Platform::Desktop;
};
const DeviceInfo& deviceInfo();
void setDeviceInfo(const DeviceInfo& info);

// The path of the installed application package where the platform installs one as
// a file (Android); "" on the desktop.
std::string installedPackageInfo();

}  // namespace engine::platform

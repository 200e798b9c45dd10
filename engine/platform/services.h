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
class DesktopUrlOpener : public UrlOpener {
 public:
  void open(const std::string& url) override;
};
// Keeps what it was asked to open.
class RecordingUrlOpener : public UrlOpener {
 public:
  void open(const std::string& url) override { opened.push_back(url); }
  std::vector<std::string> opened;
};
UrlOpener& urlOpener();
void setUrlOpener(std::unique_ptr<UrlOpener> o);

// ---- locale and device
// The country code of the locale ("US" for en_US.UTF-8), from LC_ALL / LANG unless set.
std::string localeCountryCode();
void setLocaleCountryCode(const std::string& code);

struct DeviceInfo {
  std::string model = "Desktop";
  std::string operatingSystem;  // filled from uname when empty
  std::string appVersion = "1.0.0";
  std::string appIdentifier = "com.and.rixa.maker";
  std::string installedPackagePath;  // the executable's folder when empty
};
const DeviceInfo& deviceInfo();
void setDeviceInfo(const DeviceInfo& info);

}  // namespace engine::platform

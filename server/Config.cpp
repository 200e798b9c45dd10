#include "server/Config.h"

#include <cstdlib>
#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/services.h"
#include "engine/res/settings.h"
#include "server/KypFWSettings.h"

namespace {

std::string Setting(const char* key) { return engine::Settings::get(key).value_or(""); }

std::set<std::string>& WarnedSettings() {
  static std::set<std::string> warned;
  return warned;
}

// A setting whose absence (or emptiness) is warned about once, at its first use.
std::string WarnedSetting(const char* key, const char* what) {
  std::string value = Setting(key);
  if (value.empty() && WarnedSettings().insert(key).second)
    engine::logWarning(std::string("Config: the deployment setting ") + key + " is missing; " +
                       what);
  return value;
}

std::string Host(const std::string& label) {
  const KypFWSettings* s = KypFWSettings::Instance();
  std::string host = label.empty() ? "" : label + ".";
  return Config::Scheme() + "://" + host + s->正式服服务器名称 + "." + s->正式服服务器域名 + "/";
}

}  // namespace

std::string Config::Key() { return Setting("signKey"); }

bool Config::KeyIsValid(const std::string& key) {
  if (key.size() != KeyLength) return false;
  for (char c : key) {
    if (c < 0x21 || c > 0x7e) return false;
  }
  return true;
}

std::int64_t Config::RequestClockOffset() {
  const std::string text = Setting("requestClockOffset");
  if (text.empty()) return 0;
  char* end = nullptr;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  if (end == text.c_str() || *end != '\0') {
    static bool warned = false;
    if (!warned) engine::logWarning("Config: requestClockOffset is not a whole number; 0 is used");
    warned = true;
    return 0;
  }
  return v;
}

std::string Config::ToolsKey() {
  return WarnedSetting("toolsKey",
                       "the framework tools' files cannot be written or read with the default key");
}

std::string Config::LverToken() {
  return WarnedSetting("lverToken", "the login sends the digest of an empty token");
}

void Config::ResetSettingWarnings() { WarnedSettings().clear(); }
std::string Config::SdkHost() { return Setting("sdkHost"); }
std::string Config::CaFile() { return Setting("serverCaFile"); }

std::string Config::Scheme() {
  const std::string s = Setting("serverScheme");
  if (s.empty() || s == "https") return "https";
  if (s == "http") return "http";
  static bool warned = false;
  if (!warned) engine::logWarning("Config: serverScheme is https or http; https is used");
  warned = true;
  return "https";
}

std::string Config::Chatroom() {
  const KypFWSettings* s = KypFWSettings::Instance();
  return "ws://" + s->正式服服务器名称 + "." + s->正式服服务器域名 + ":9948";
}

std::string Config::onlineUrl() { return Host("api"); }
std::string Config::mainUrl() { return Host("member"); }
std::string Config::serverUrl() { return Host("s1"); }
std::string Config::orderUrl() { return Host(""); }
std::string Config::staticUrl() {
  return Host("") + "uploadfiles/" + engine::platform::deviceInfo().appIdentifier + "/";
}

std::string Config::sdkBase() {
  const std::string host = SdkHost();
  return host.empty() ? "" : Scheme() + "://" + host + "/";
}
std::string Config::sdkUrl() {
  const std::string b = sdkBase();
  return b.empty() ? "" : b + "api/gameinit.php?act=init";
}
std::string Config::gamelevelurl() {
  const std::string b = sdkBase();
  return b.empty() ? "" : b + "api/level.php?act=getpass";
}

std::string Config::getdate() { return onlineUrl() + "api/date.php?"; }
std::string Config::getlevelconfig() { return onlineUrl() + "api/zsly.php?act=levelconfig"; }
std::string Config::regurl() { return mainUrl() + "user.html?act=reg"; }
std::string Config::loginurl() { return mainUrl() + "user.html?act=login"; }
std::string Config::serlisturl() { return mainUrl() + "servers.html?act=serlist2"; }
std::string Config::gameexcelurl() { return mainUrl() + "servers.html?act=gameexcel"; }
std::string Config::huodongurl() { return mainUrl() + "servers.html?act=huodongv2"; }
std::string Config::getorderurl() { return orderUrl() + "order.html?act=query"; }
std::string Config::addorder() { return orderUrl() + "order.html?act=add"; }
std::string Config::getversion() { return onlineUrl() + "api/zsly.php?act=verlist"; }
std::string Config::log() { return onlineUrl() + "api/zsly.php?act=log"; }
std::string Config::uploadsjpm() { return onlineUrl() + "api/gh.php?act=uploadsjpm"; }
std::string Config::getsjpm() { return onlineUrl() + "api/gh.php?act=getsjpm"; }
std::string Config::getsjpmhist() { return onlineUrl() + "api/gh.php?act=getsjpmhist"; }
std::string Config::card_use() { return onlineUrl() + "api/ddl_card.php?act=use3"; }
std::string Config::mail() { return onlineUrl() + "api/mail.php?act=check"; }
std::string Config::gonggao() { return onlineUrl() + "api/mail.php?act=gonggao"; }
std::string Config::uploadlog() { return onlineUrl() + "api/zsly.php?act=uploadlog"; }
std::string Config::feedback() { return onlineUrl() + "api/feedback.php?act=feedback"; }
std::string Config::savelevel() { return onlineUrl() + "api/level.php?act=savelevel"; }
std::string Config::loadlevel() { return onlineUrl() + "api/level.php?act=loadlevel"; }
std::string Config::getlevel() { return onlineUrl() + "api/level.php?act=getlevel"; }

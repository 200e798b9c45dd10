#include "engine/core/log.h"
#include "sdk/TorvanConfig.h"
#include "sdk/TorvanConfigNA.h"
#include "sdk/TorvanConfigNB.h"
#include "sdk/TorvanSettings.h"

namespace TorvanSDK {

namespace {
void Put(engine::Json& j, const char* key, const std::optional<std::string>& v) {
  if (v) {
    j[key] = *v;
  } else {
    j[key] = nullptr;
  }
}
}  // namespace

TorvanConfig::TorvanConfig(std::string attrib_token_, std::string event_adv_token_,
                           std::string event_active_token_, std::string netc_appid_,
                           std::string netc_appkey_, std::string netc_rewordvideo_,
                           std::string netc_interstitial_, std::string wall_sdkkey_,
                           std::string neta_appkey_) {
  engine::logError(kTorvanInitNotice);
  attrib_token = std::move(attrib_token_);
  event_adv_token = std::move(event_adv_token_);
  event_active_token = std::move(event_active_token_);
  netc_appid = std::move(netc_appid_);
  netc_appkey = std::move(netc_appkey_);
  netc_rewordvideo = std::move(netc_rewordvideo_);
  netc_interstitial = std::move(netc_interstitial_);
  wall_sdkkey = std::move(wall_sdkkey_);
  neta_appkey = std::move(neta_appkey_);
}

engine::Json TorvanConfig::ToJsonValue() const {
  engine::Json j = engine::Json::object();
  Put(j, "attrib_token", attrib_token);
  Put(j, "event_adv_token", event_adv_token);
  Put(j, "event_active_token", event_active_token);
  Put(j, "netc_appid", netc_appid);
  Put(j, "netc_appkey", netc_appkey);
  Put(j, "netc_rewordvideo", netc_rewordvideo);
  Put(j, "netc_interstitial", netc_interstitial);
  Put(j, "wall_sdkkey", wall_sdkkey);
  Put(j, "wall_offerwall", wall_offerwall);
  Put(j, "neta_appkey", neta_appkey);
  return j;
}

TorvanConfigNB::TorvanConfigNB(std::string attrib_token_, std::string event_adv_token_,
                               std::string event_active_token_, std::string appkey_,
                               std::string rewordvideo_, std::string interstitial_,
                               std::string wall_sdkkey_, std::string neta_appkey_)
    : attrib_token(std::move(attrib_token_)),
      event_adv_token(std::move(event_adv_token_)),
      event_active_token(std::move(event_active_token_)),
      appkey(std::move(appkey_)),
      rewordvideo(std::move(rewordvideo_)),
      interstitial(std::move(interstitial_)),
      wall_sdkkey(std::move(wall_sdkkey_)),
      neta_appkey(std::move(neta_appkey_)) {}

engine::Json TorvanConfigNB::ToJsonValue() const {
  engine::Json j = engine::Json::object();
  Put(j, "attrib_token", attrib_token);
  Put(j, "event_adv_token", event_adv_token);
  Put(j, "event_active_token", event_active_token);
  Put(j, "appkey", appkey);
  Put(j, "rewordvideo", rewordvideo);
  Put(j, "interstitial", interstitial);
  Put(j, "wall_sdkkey", wall_sdkkey);
  Put(j, "wall_offerwall", wall_offerwall);
  Put(j, "neta_appkey", neta_appkey);
  return j;
}

TorvanConfigNA::TorvanConfigNA() {
  engine::logError(kTorvanInitNotice);
  attrib_token = TorvanSettings::AndAttribToken();
  event_adv_token = TorvanSettings::AndEventAdvToken();
  event_active_token = TorvanSettings::AndEventActiveToken();
  appkey = TorvanSettings::AndAppkey();
  wall_sdkkey = TorvanSettings::AndWallkey();
  netk_openadid = TorvanSettings::AndNetkOpenAdId();
  isAutoOpenAd = TorvanSettings::AndNetkIsAutoOpenAd();
  rewordvideo = TorvanSettings::AndRewordVideo();
  interstitial = TorvanSettings::AndIntersVideo();
  banner = TorvanSettings::AndBanner();
}

TorvanConfigNA::TorvanConfigNA(std::string attrib_token_, std::string event_adv_token_,
                               std::string event_active_token_, std::string appkey_,
                               std::string wall_sdkkey_) {
  engine::logError(kTorvanInitNotice);
  attrib_token = std::move(attrib_token_);
  event_adv_token = std::move(event_adv_token_);
  event_active_token = std::move(event_active_token_);
  appkey = std::move(appkey_);
  wall_sdkkey = std::move(wall_sdkkey_);
}

engine::Json TorvanConfigNA::ToJsonValue() const {
  engine::Json j = engine::Json::object();
  Put(j, "attrib_token", attrib_token);
  Put(j, "event_adv_token", event_adv_token);
  Put(j, "event_active_token", event_active_token);
  Put(j, "appkey", appkey);
  Put(j, "wall_sdkkey", wall_sdkkey);
  Put(j, "wall_offerwall", wall_offerwall);
  Put(j, "netk_openadid", netk_openadid);
  if (isAutoOpenAd) {
    j["isAutoOpenAd"] = *isAutoOpenAd;
  } else {
    j["isAutoOpenAd"] = nullptr;
  }
  Put(j, "rewordvideo", rewordvideo);
  Put(j, "interstitial", interstitial);
  Put(j, "banner", banner);
  return j;
}

}  // namespace TorvanSDK

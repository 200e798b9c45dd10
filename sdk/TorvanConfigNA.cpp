#include "sdk/TorvanConfigNA.h"

#include "engine/core/log.h"
#include "sdk/ConfigJson.h"
#include "sdk/TorvanConfig.h"
#include "sdk/TorvanSettings.h"

namespace TorvanSDK {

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
  PutOrNull(j, "attrib_token", attrib_token);
  PutOrNull(j, "event_adv_token", event_adv_token);
  PutOrNull(j, "event_active_token", event_active_token);
  PutOrNull(j, "appkey", appkey);
  PutOrNull(j, "wall_sdkkey", wall_sdkkey);
  PutOrNull(j, "wall_offerwall", wall_offerwall);
  PutOrNull(j, "netk_openadid", netk_openadid);
  PutOrNull(j, "isAutoOpenAd", isAutoOpenAd);
  PutOrNull(j, "rewordvideo", rewordvideo);
  PutOrNull(j, "interstitial", interstitial);
  PutOrNull(j, "banner", banner);
  return j;
}

}  // namespace TorvanSDK

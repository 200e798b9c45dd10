#include "sdk/TorvanConfigNB.h"

#include "sdk/ConfigJson.h"

namespace TorvanSDK {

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
  PutOrNull(j, "attrib_token", attrib_token);
  PutOrNull(j, "event_adv_token", event_adv_token);
  PutOrNull(j, "event_active_token", event_active_token);
  PutOrNull(j, "appkey", appkey);
  PutOrNull(j, "rewordvideo", rewordvideo);
  PutOrNull(j, "interstitial", interstitial);
  PutOrNull(j, "wall_sdkkey", wall_sdkkey);
  PutOrNull(j, "wall_offerwall", wall_offerwall);
  PutOrNull(j, "neta_appkey", neta_appkey);
  return j;
}

}  // namespace TorvanSDK

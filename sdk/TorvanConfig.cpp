/*
 * Collects the ids and tokens the SDK needs at start-up and turns them into the JSON object that
 * TorvanApp::Init sends.
 */
#include "sdk/TorvanConfig.h"

#include "engine/core/log.h"
#include "sdk/ConfigJson.h"

namespace TorvanSDK {

TorvanConfig::TorvanConfig(std::string attrib_token_, std::string event_adv_token_,
                           std::string event_active_token_, std::string netc_appid_,
                           std::string netc_appkey_, std::string netc_rewordvideo_,
                           std::string netc_interstitial_, std::string wall_sdkkey_,
                           std::string neta_appkey_) {
  // Each construction through this constructor writes the notice at error level, before any
  // argument is stored.
  engine::logError(kTorvanInitNotice);
  // The arguments were taken by value, so they can be moved in without another copy.
  // wall_offerwall is not among them and keeps its initial value until it is set on the object.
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
  // These spellings, netc_rewordvideo included, are what the Java side receives, so renaming a
  // member must leave its key as it is.
  PutOrNull(j, "attrib_token", attrib_token);
  PutOrNull(j, "event_adv_token", event_adv_token);
  PutOrNull(j, "event_active_token", event_active_token);
  PutOrNull(j, "netc_appid", netc_appid);
  PutOrNull(j, "netc_appkey", netc_appkey);
  PutOrNull(j, "netc_rewordvideo", netc_rewordvideo);
  PutOrNull(j, "netc_interstitial", netc_interstitial);
  PutOrNull(j, "wall_sdkkey", wall_sdkkey);
  PutOrNull(j, "wall_offerwall", wall_offerwall);
  PutOrNull(j, "neta_appkey", neta_appkey);
  return j;
}

}  // namespace TorvanSDK

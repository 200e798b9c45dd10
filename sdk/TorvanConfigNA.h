#pragma once
// Initialisation record of the SDK's `init` for the current network generation; the
// constructor without arguments fills it from the Android values of TorvanSettings.
#include <optional>
#include <string>

#include "engine/codec/json.h"

namespace TorvanSDK {

struct TorvanConfigNA {
  std::optional<std::string> attrib_token;
  std::optional<std::string> event_adv_token;
  std::optional<std::string> event_active_token;
  std::optional<std::string> appkey;
  std::optional<std::string> wall_sdkkey;
  std::optional<std::string> wall_offerwall;  // never filled by a constructor
  std::optional<std::string> netk_openadid;
  std::optional<bool> isAutoOpenAd;
  std::optional<std::string> rewordvideo;
  std::optional<std::string> interstitial;
  std::optional<std::string> banner;

  // Logs the notice at error level, then reads the Android settings.
  TorvanConfigNA();
  // Logs the notice at error level, then stores the five values.
  TorvanConfigNA(std::string attrib_token, std::string event_adv_token,
                 std::string event_active_token, std::string appkey, std::string wall_sdkkey);

  engine::Json ToJsonValue() const;
};

}  // namespace TorvanSDK

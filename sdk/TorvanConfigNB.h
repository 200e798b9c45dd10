#pragma once
// Initialisation record of the SDK's `init` for the second network generation.
#include <optional>
#include <string>

#include "engine/codec/json.h"

namespace TorvanSDK {

struct TorvanConfigNB {
  std::optional<std::string> attrib_token;
  std::optional<std::string> event_adv_token;
  std::optional<std::string> event_active_token;
  std::optional<std::string> appkey;
  std::optional<std::string> rewordvideo;
  std::optional<std::string> interstitial;
  std::optional<std::string> wall_sdkkey;
  std::optional<std::string> wall_offerwall;  // never filled by the constructor
  std::optional<std::string> neta_appkey;

  // Stores the values; no notice.
  TorvanConfigNB(std::string attrib_token, std::string event_adv_token,
                 std::string event_active_token, std::string appkey, std::string rewordvideo,
                 std::string interstitial, std::string wall_sdkkey, std::string neta_appkey);

  engine::Json ToJsonValue() const;
};

}  // namespace TorvanSDK

#pragma once
// Initialisation record of the SDK's `init` (the first generation of its networks). The
// SDK now initialises itself at application start, so nothing makes one in the game.
#include <optional>
#include <string>

#include "engine/codec/json.h"

namespace TorvanSDK {

struct TorvanConfig {
  std::optional<std::string> attrib_token;
  std::optional<std::string> event_adv_token;
  std::optional<std::string> event_active_token;
  std::optional<std::string> netc_appid;
  std::optional<std::string> netc_appkey;
  std::optional<std::string> netc_rewordvideo;
  std::optional<std::string> netc_interstitial;
  std::optional<std::string> wall_sdkkey;
  std::optional<std::string> wall_offerwall;  // never filled by a constructor
  std::optional<std::string> neta_appkey;

  // Logs the self-initialisation notice at error level, then stores the values.
  TorvanConfig(std::string attrib_token, std::string event_adv_token,
               std::string event_active_token, std::string netc_appid, std::string netc_appkey,
               std::string netc_rewordvideo, std::string netc_interstitial, std::string wall_sdkkey,
               std::string neta_appkey);

  // Field names as keys in field order; an unset field is null.
  engine::Json ToJsonValue() const;
};

// The notice every configuration constructor but TorvanConfigNB's writes.
inline constexpr const char* kTorvanInitNotice =
    "* 注意:新版本已在APP启动时自动初始化 无需再手动初始化 请调用 GetInitState "
    "接口获取SDK初始化结果";

}  // namespace TorvanSDK

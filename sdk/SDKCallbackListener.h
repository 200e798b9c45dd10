#pragma once
// Listener of the SDK's initial state (TorvanPlexa$TorvanPlexaListener). The SDK calls
// onResult on its own thread once it has initialised.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "engine/bridge/bridge.h"
#include "sdk/SdkEvent.h"

namespace TorvanSDK {

class SDKCallbackListener : public engine::bridge::JavaProxy {
  struct Token {};

 public:
  static constexpr const char* kInterface = "com.torvan.sdk.TorvanPlexa$TorvanPlexaListener";
  using ResultDelegate =
      std::function<void(const std::string& adid, bool is_organic, const std::string& network,
                         const std::string& adgroup)>;
  using delTorvanInit = void (*)(const std::string& adid, bool is_organic,
                                 const std::string& network, const std::string& adgroup);

  // Makes a proxy and records it as `instance`.
  static std::shared_ptr<SDKCallbackListener> Make(ResultDelegate result);
  SDKCallbackListener(Token, ResultDelegate result);

  SdkEvent<ResultDelegate> result;

  void onResult(const std::string& adid, bool is_organic, const std::string& network,
                const std::string& adgroup);
  // Entry for a native layer that calls the program directly; forwards to `instance`.
  static void onIosResult(const std::string& adid, bool is_organic, const std::string& network,
                          const std::string& adgroup);

  // The proxy of this class made last.
  static inline std::atomic<std::shared_ptr<SDKCallbackListener>> instance;
};

}  // namespace TorvanSDK

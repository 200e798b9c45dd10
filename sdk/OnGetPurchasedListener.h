#pragma once
// Listener of a restore query (TorvanPlexa$OnGetPurchasedListener). On this platform the
// query is never sent, so nothing calls it.
#include <atomic>
#include <functional>
#include <memory>

#include "engine/bridge/bridge.h"
#include "sdk/SdkEvent.h"

namespace TorvanSDK {

class OnGetPurchasedListener : public engine::bridge::JavaProxy {
  struct Token {};

 public:
  static constexpr const char* kInterface = "com.torvan.sdk.TorvanPlexa$OnGetPurchasedListener";
  using ResultDelegate = std::function<void(bool isok)>;
  using delTorvanGetPurchased = void (*)(bool isok);

  static std::shared_ptr<OnGetPurchasedListener> Make(ResultDelegate result);
  OnGetPurchasedListener(Token, ResultDelegate result);

  SdkEvent<ResultDelegate> result;

  void onResult(bool isok);
  static void onIosResult(bool isok);

  static inline std::atomic<std::shared_ptr<OnGetPurchasedListener>> instance;
};

}  // namespace TorvanSDK

#pragma once
// Listener of an interstitial advertisement (TorvanPlexa$OnInterstitialListener): the SDK
// reports its closing on its own thread.
#include <atomic>
#include <functional>
#include <memory>

#include "engine/bridge/bridge.h"
#include "sdk/SdkEvent.h"

namespace TorvanSDK {

class OnIntersListener : public engine::bridge::JavaProxy {
  struct Token {};

 public:
  static constexpr const char* kInterface = "com.torvan.sdk.TorvanPlexa$OnInterstitialListener";
  using ResultDelegate = std::function<void()>;
  using delTorvanInters = void (*)();

  static std::shared_ptr<OnIntersListener> Make(ResultDelegate result);
  OnIntersListener(Token, ResultDelegate result);

  SdkEvent<ResultDelegate> result;

  void onClosed();
  static void onIosResult();

  static inline std::atomic<std::shared_ptr<OnIntersListener>> instance;
};

}  // namespace TorvanSDK

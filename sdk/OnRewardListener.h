#pragma once
// Listener of a rewarded advertisement (TorvanPlexa$OnRewardRevListener). The SDK reports
// the earned reward on its own thread; there is no call for an advertisement closed
// without a reward.
#include <atomic>
#include <functional>
#include <memory>

#include "engine/bridge/bridge.h"
#include "sdk/SdkEvent.h"

namespace TorvanSDK {

class OnRewardListener : public engine::bridge::JavaProxy {
  struct Token {};

 public:
  static constexpr const char* kInterface = "com.torvan.sdk.TorvanPlexa$OnRewardRevListener";
  using ResultDelegateReward = std::function<void(double revenue)>;
  using ResultDelegate = std::function<void()>;
  using delTorvanReward = void (*)();
  using delTorvanRewardRevenue = void (*)(double revenue);

  static std::shared_ptr<OnRewardListener> Make(ResultDelegateReward result);
  OnRewardListener(Token, ResultDelegateReward result);

  SdkEvent<ResultDelegateReward> resultReward;
  SdkEvent<ResultDelegate> result;  // no constructor fills it

  void onReward(double revenue);
  void onReward();
  // Native entries: each forwards to `instance` only when its slot holds a handler.
  static void onIosResult(double revenue);
  static void onIosResult();

  static inline std::atomic<std::shared_ptr<OnRewardListener>> instance;
};

}  // namespace TorvanSDK

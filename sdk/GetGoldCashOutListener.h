#pragma once
// Listener of the cash-out option list (TorvanPlexa$OnGetGoldCashOutListener). The SDK
// sends the options as a JSON array text; the delegate receives them as records.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/bridge/bridge.h"
#include "sdk/CashOutData.h"
#include "sdk/SdkEvent.h"

namespace TorvanSDK {

class GetGoldCashOutListener : public engine::bridge::JavaProxy {
  struct Token {};

 public:
  static constexpr const char* kInterface = "com.torvan.sdk.TorvanPlexa$OnGetGoldCashOutListener";
  using ResultDelegate = std::function<void(const std::vector<CashOutData>& list)>;
  using delTorvanGoldCashOut = void (*)(const std::string& result);

  static std::shared_ptr<GetGoldCashOutListener> Make(ResultDelegate rd);
  GetGoldCashOutListener(Token, ResultDelegate rd);

  SdkEvent<ResultDelegate> rd;

  // A text that is not a JSON array of records reaches no delegate.
  void onResult(const std::string& result);
  static void onIosResult(const std::string& result);

  static inline std::atomic<std::shared_ptr<GetGoldCashOutListener>> instance;
};

}  // namespace TorvanSDK

/*
 * Declares a proxy that feeds a credit count to one slot of handlers; with no recorded instance,
 * several can exist side by side without replacing each other.
 */
#pragma once
// Listener of an offer-wall credit query (TorvanPlexa$OnGetOfferwallListener).
#include <functional>
#include <memory>

#include "engine/bridge/bridge.h"
#include "sdk/SdkEvent.h"

namespace TorvanSDK {

class OnGetOfferwallListener : public engine::bridge::JavaProxy {
 public:
  static constexpr const char* kInterface = "com.torvan.sdk.TorvanPlexa$OnGetOfferwallListener";
  using CreditedDelegate = std::function<void(int credits)>;

  static std::shared_ptr<OnGetOfferwallListener> Make(CreditedDelegate onCredited);
  explicit OnGetOfferwallListener(CreditedDelegate onCredited);

  // An empty delegate is not added, so the slot can start without handlers and gain them later
  // through Add.
  SdkEvent<CreditedDelegate> callbackCredited;

  void onCredited(int credits);
};

}  // namespace TorvanSDK

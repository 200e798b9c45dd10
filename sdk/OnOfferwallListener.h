#pragma once
// Listener of a shown offer wall (TorvanPlexa$OnOfferwallListener): told when it closes.
#include <functional>
#include <memory>

#include "engine/bridge/bridge.h"
#include "sdk/SdkEvent.h"

namespace TorvanSDK {

class OnOfferwallListener : public engine::bridge::JavaProxy {
 public:
  static constexpr const char* kInterface = "com.torvan.sdk.TorvanPlexa$OnOfferwallListener";
  using ClosedDelegate = std::function<void()>;

  static std::shared_ptr<OnOfferwallListener> Make(ClosedDelegate onClosed);
  explicit OnOfferwallListener(ClosedDelegate onClosed);

  SdkEvent<ClosedDelegate> callbackClosed;

  void onClosed();
};

}  // namespace TorvanSDK

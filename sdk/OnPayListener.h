#pragma once
// Listener of a store payment (TorvanPlexa$OnPayListener): success with the order code
// and product id, or an error code and message, on the SDK's thread.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "engine/bridge/bridge.h"
#include "sdk/SdkEvent.h"

namespace TorvanSDK {

class OnPayListener : public engine::bridge::JavaProxy {
  struct Token {};

 public:
  static constexpr const char* kInterface = "com.torvan.sdk.TorvanPlexa$OnPayListener";
  using onPayedDelegate =
      std::function<void(const std::string& orderCode, const std::string& productId)>;
  using onErrorDelegate = std::function<void(int errorCode, const std::string& errorMsg)>;
  using delTorvanPay = void (*)(const std::string& orderCode, const std::string& productId);

  static std::shared_ptr<OnPayListener> Make(onPayedDelegate onPayed, onErrorDelegate onError);
  OnPayListener(Token, onPayedDelegate onPayed, onErrorDelegate onError);

  SdkEvent<onPayedDelegate> callbackOnPayed;
  SdkEvent<onErrorDelegate> callbackOnError;

  void onPayed(const std::string& orderCode, const std::string& productId);
  void onError(int errorCode, const std::string& errorMsg);
  // Native entry: the order code "-2" means an error whose message is the product id.
  static void onIosResult(const std::string& orderCode, const std::string& productId);

  static inline std::atomic<std::shared_ptr<OnPayListener>> instance;
};

}  // namespace TorvanSDK

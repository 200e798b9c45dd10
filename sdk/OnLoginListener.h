#pragma once
// Listener of a login (TorvanPlexa$OnLoginCallback): success with a code and user id, or
// failure with a code and error text, on the SDK's thread.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "engine/bridge/bridge.h"
#include "sdk/SdkEvent.h"

namespace TorvanSDK {

class OnLoginListener : public engine::bridge::JavaProxy {
  struct Token {};

 public:
  static constexpr const char* kInterface = "com.torvan.sdk.TorvanPlexa$OnLoginCallback";
  using onSuccessDel = std::function<void(int code, const std::string& uid)>;
  using onFailDel = std::function<void(int code, const std::string& error)>;
  using delTorvanLogin = void (*)(int code, const std::string& uid);

  static std::shared_ptr<OnLoginListener> Make(onSuccessDel sucessCallback, onFailDel failCallback);
  OnLoginListener(Token, onSuccessDel sucessCallback, onFailDel failCallback);

  SdkEvent<onSuccessDel> callbackOnSucess;
  SdkEvent<onFailDel> callbackOnFail;

  void onSuccess(int code, const std::string& uid);
  void onFail(int code, const std::string& error);
  // Native entry: code 1 is a success, any other a failure with the text as its error.
  static void onIosResult(int code, const std::string& uid);

  static inline std::atomic<std::shared_ptr<OnLoginListener>> instance;
};

}  // namespace TorvanSDK

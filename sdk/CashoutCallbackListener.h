/*
 * Declares a proxy that passes one boolean to a slot of handlers and can also be reached through a
 * static pointer to the one made last.
 */
#pragma once
// Listener of a cash-out request (TorvanPlexa$TorvanCashoutListener).
#include <atomic>
#include <functional>
#include <memory>

#include "engine/bridge/bridge.h"
#include "sdk/SdkEvent.h"

namespace TorvanSDK {

class CashoutCallbackListener : public engine::bridge::JavaProxy {
  // Private tag: make_shared needs a public constructor, and since outside code cannot name this
  // type, it is steered to Make.
  struct Token {};

 public:
  static constexpr const char* kInterface = "com.torvan.sdk.TorvanPlexa$TorvanCashoutListener";
  using ResultDelegate = std::function<void(bool isok)>;
  using delTorvanCashout = void (*)(bool isok);

  static std::shared_ptr<CashoutCallbackListener> Make(ResultDelegate result);
  CashoutCallbackListener(Token, ResultDelegate result);

  SdkEvent<ResultDelegate> result;

  void onResult(bool isok);
  static void onIosResult(bool isok);

  // A strong reference, so the latest proxy outlives its caller's pointer until another is stored.
  static inline std::atomic<std::shared_ptr<CashoutCallbackListener>> instance;
};

}  // namespace TorvanSDK

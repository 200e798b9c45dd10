/*
 * Sends a payment's outcome to one of two delegate slots, paid or failed. The Java side has a
 * method for each, while the static entry receives two texts for both outcomes and tells them
 * apart by a reserved order code.
 */
#include "sdk/OnPayListener.h"

#include "engine/core/log.h"
#include "sdk/ListenerBinding.h"

namespace TorvanSDK {

using namespace binding;

std::shared_ptr<OnPayListener> OnPayListener::Make(onPayedDelegate onPayed,
                                                   onErrorDelegate onError) {
  return makeRecorded<OnPayListener>(Token{}, std::move(onPayed), std::move(onError));
}

OnPayListener::OnPayListener(Token, onPayedDelegate onPayed_, onErrorDelegate onError_)
    : JavaProxy(kInterface),
      callbackOnPayed(std::move(onPayed_)),
      callbackOnError(std::move(onError_)) {
  // The two callbacks differ in their first kind: an order code is text, an error code an Int.
  bind("onPayed", {S, S}, [this](const JavaArgs& a) { onPayed(a[0].asString(), a[1].asString()); });
  bind("onError", {I, S}, [this](const JavaArgs& a) { onError(a[0].asInt(), a[1].asString()); });
}

void OnPayListener::onPayed(const std::string& orderCode, const std::string& productId) {
  callbackOnPayed.Invoke(orderCode, productId);
  engine::logInfo("OnPayListener_onPayed ");
}

void OnPayListener::onError(int errorCode, const std::string& errorMsg) {
  callbackOnError.Invoke(errorCode, errorMsg);
  engine::logInfo("OnPayListener_onError ");
}

void OnPayListener::onIosResult(const std::string& orderCode, const std::string& productId) {
  engine::logInfo("onIosResult_onPayed : " + orderCode);
  auto p = instance.load();
  if (!p) return;
  // For example, ("-2", "no network") becomes onError(-2, "no network"), while ("A17", "gems")
  // becomes onPayed("A17", "gems"). The comparison is on the exact text, so "-1" would count as an
  // order code.
  if (orderCode == "-2") {
    p->onError(-2, productId);
  } else {
    p->onPayed(orderCode, productId);
  }
}

}  // namespace TorvanSDK

/*
 * Turns the SDK's yes-or-no cash-out result into a call on the delegate slot. The bound Java
 * method and the static entry meet in onResult.
 */
#include "sdk/CashoutCallbackListener.h"

#include "engine/core/log.h"
#include "sdk/ListenerBinding.h"
#include "sdk/SdkFormat.h"

namespace TorvanSDK {

using namespace binding;

std::shared_ptr<CashoutCallbackListener> CashoutCallbackListener::Make(ResultDelegate result) {
  return makeRecorded<CashoutCallbackListener>(Token{}, std::move(result));
}

CashoutCallbackListener::CashoutCallbackListener(Token, ResultDelegate r)
    : JavaProxy(kInterface), result(std::move(r)) {
  bind("onResult", {B}, [this](const JavaArgs& a) { onResult(a[0].asBool()); });
}

void CashoutCallbackListener::onResult(bool isok) {
  result.Invoke(isok);
  engine::logInfo(std::string("CashoutCallbackListener_onResult: isok=") + TrueFalse(isok));
}

void CashoutCallbackListener::onIosResult(bool isok) {
  // The loaded shared_ptr keeps the proxy alive through the call even if Make replaces `instance`
  // meanwhile; before the first Make the result is dropped.
  if (auto p = instance.load()) p->onResult(isok);
}

}  // namespace TorvanSDK

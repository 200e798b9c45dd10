/*
 * Relays a yes-or-no restore result to the delegate slot, from the bound Java method or from the
 * static entry by way of the recorded proxy.
 */
#include "sdk/OnGetPurchasedListener.h"

#include "engine/core/log.h"
#include "sdk/ListenerBinding.h"
#include "sdk/SdkFormat.h"

namespace TorvanSDK {

using namespace binding;

std::shared_ptr<OnGetPurchasedListener> OnGetPurchasedListener::Make(ResultDelegate result) {
  return makeRecorded<OnGetPurchasedListener>(Token{}, std::move(result));
}

OnGetPurchasedListener::OnGetPurchasedListener(Token, ResultDelegate r)
    : JavaProxy(kInterface), result(std::move(r)) {
  bind("onResult", {B}, [this](const JavaArgs& a) { onResult(a[0].asBool()); });
}

void OnGetPurchasedListener::onResult(bool isok) {
  // Handlers run synchronously on the calling thread, so the log line appears after they have all
  // returned.
  result.Invoke(isok);
  engine::logInfo(std::string("GetPurchasedListener_onResult: isok=") + TrueFalse(isok));
}

void OnGetPurchasedListener::onIosResult(bool isok) {
  // Reaches the proxy made last; an earlier one is not told.
  if (auto p = instance.load()) p->onResult(isok);
}

}  // namespace TorvanSDK

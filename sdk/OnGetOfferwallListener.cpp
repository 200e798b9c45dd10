/*
 * Passes the credit count from the SDK's call to the delegate slot, then logs that it arrived.
 */
#include "sdk/OnGetOfferwallListener.h"

#include "engine/core/log.h"
#include "sdk/ListenerBinding.h"

namespace TorvanSDK {

using namespace binding;

std::shared_ptr<OnGetOfferwallListener> OnGetOfferwallListener::Make(CreditedDelegate c) {
  // No static `instance` holds this proxy, unlike those from makeRecorded, so it lives as long as
  // the returned pointer or a copy of it.
  return std::make_shared<OnGetOfferwallListener>(std::move(c));
}

OnGetOfferwallListener::OnGetOfferwallListener(CreditedDelegate c)
    : JavaProxy(kInterface), callbackCredited(std::move(c)) {
  bind("onCredited", {I}, [this](const JavaArgs& a) { onCredited(a[0].asInt()); });
}

void OnGetOfferwallListener::onCredited(int credits) {
  callbackCredited.Invoke(credits);
  engine::logInfo("OnGetOfferwallListener_onCredited ");
}

}  // namespace TorvanSDK

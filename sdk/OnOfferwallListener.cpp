/*
 * Tells the delegate slot that the offer wall has closed.
 */
#include "sdk/OnOfferwallListener.h"

#include "sdk/ListenerBinding.h"

namespace TorvanSDK {

using namespace binding;

std::shared_ptr<OnOfferwallListener> OnOfferwallListener::Make(ClosedDelegate onClosed) {
  // The proxy is not recorded in a static, so its lifetime rests on the returned pointer and its
  // copies.
  return std::make_shared<OnOfferwallListener>(std::move(onClosed));
}

OnOfferwallListener::OnOfferwallListener(ClosedDelegate c)
    : JavaProxy(kInterface), callbackClosed(std::move(c)) {
  bind("onClosed", {}, [this](const JavaArgs&) { onClosed(); });
}

void OnOfferwallListener::onClosed() { callbackClosed.Invoke(); }

}  // namespace TorvanSDK

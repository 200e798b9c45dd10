/*
 * Relays the closing of an interstitial to the delegate slot; the callback carries no data, so the
 * call itself is the whole message.
 */
#include "sdk/OnIntersListener.h"

#include "engine/core/log.h"
#include "sdk/ListenerBinding.h"

namespace TorvanSDK {

using namespace binding;

std::shared_ptr<OnIntersListener> OnIntersListener::Make(ResultDelegate result) {
  // Each Make replaces the recorded proxy, so from then on onIosResult reaches the new listener
  // and not the previous one.
  return makeRecorded<OnIntersListener>(Token{}, std::move(result));
}

OnIntersListener::OnIntersListener(Token, ResultDelegate r)
    : JavaProxy(kInterface), result(std::move(r)) {
  bind("onClosed", {}, [this](const JavaArgs&) { onClosed(); });
}

void OnIntersListener::onClosed() {
  result.Invoke();
  engine::logInfo("OnIntersListener_onClosed ");
}

void OnIntersListener::onIosResult() {
  if (auto p = instance.load()) p->onClosed();
}

}  // namespace TorvanSDK

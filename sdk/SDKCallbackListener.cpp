/*
 * Delivers the SDK's start-up result, an id, the organic flag and two texts, to the delegate slot.
 * The Java call and the static entry both go through onResult, so handlers and log behave alike
 * for either.
 */
#include "sdk/SDKCallbackListener.h"

#include "engine/core/log.h"
#include "sdk/ListenerBinding.h"
#include "sdk/SdkFormat.h"

namespace TorvanSDK {

using namespace binding;

std::shared_ptr<SDKCallbackListener> SDKCallbackListener::Make(ResultDelegate result) {
  return makeRecorded<SDKCallbackListener>(Token{}, std::move(result));
}

SDKCallbackListener::SDKCallbackListener(Token, ResultDelegate r)
    : JavaProxy(kInterface), result(std::move(r)) {
  bind("onResult", {S, B, S, S}, [this](const JavaArgs& a) {
    // Three of the four arguments are strings, so a wrong index among them would compile and swap
    // values silently.
    onResult(a[0].asString(), a[1].asBool(), a[2].asString(), a[3].asString());
  });
}

void SDKCallbackListener::onResult(const std::string& adid, bool is_organic,
                                   const std::string& network, const std::string& adgroup) {
  // Invoke does not change threads, so a handler must itself pass on work that belongs to the main
  // thread.
  result.Invoke(adid, is_organic, network, adgroup);
  engine::logInfo(std::string("SDKCallbackListener_onResult: is_organic=") + TrueFalse(is_organic));
}

void SDKCallbackListener::onIosResult(const std::string& adid, bool is_organic,
                                      const std::string& network, const std::string& adgroup) {
  if (auto p = instance.load()) p->onResult(adid, is_organic, network, adgroup);
}

}  // namespace TorvanSDK

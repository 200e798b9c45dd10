/*
 * Reports an earned reward in two forms, with a revenue and without, each with its own slot, bound
 * method and static entry.
 */
#include "sdk/OnRewardListener.h"

#include "engine/core/log.h"
#include "sdk/ListenerBinding.h"
#include "sdk/SdkFormat.h"

namespace TorvanSDK {

using namespace binding;

std::shared_ptr<OnRewardListener> OnRewardListener::Make(ResultDelegateReward result) {
  return makeRecorded<OnRewardListener>(Token{}, std::move(result));
}

OnRewardListener::OnRewardListener(Token, ResultDelegateReward r)
    : JavaProxy(kInterface), resultReward(std::move(r)) {
  // Both bindings use the same method name, so the kind list, one Double or nothing, is what tells
  // them apart.
  bind("onReward", {D}, [this](const JavaArgs& a) { onReward(a[0].asDouble()); });
  bind("onReward", {}, [this](const JavaArgs&) { onReward(); });
}

void OnRewardListener::onReward(double revenue) {
  resultReward.Invoke(revenue);
  engine::logInfo("OnRewardListener_onReward: " + FormatDouble(revenue));
}

void OnRewardListener::onReward() {
  result.Invoke();
  engine::logInfo("OnRewardListener_onReward ");
}

void OnRewardListener::onIosResult(double revenue) {
  auto p = instance.load();
  // Without handlers this entry skips the log line too, whereas the bound Java call goes straight
  // to onReward and logs either way.
  if (p && p->resultReward.HasHandlers()) p->onReward(revenue);
}

void OnRewardListener::onIosResult() {
  auto p = instance.load();
  if (p && p->result.HasHandlers()) p->onReward();
}

}  // namespace TorvanSDK

/*
 * Splits a login outcome over two delegate slots, one for success and one for failure. The Java
 * side chooses by the method it calls, while the static entry has one signature for both outcomes
 * and chooses by the code.
 */
#include "sdk/OnLoginListener.h"

#include "engine/core/log.h"
#include "sdk/ListenerBinding.h"

namespace TorvanSDK {

using namespace binding;

std::shared_ptr<OnLoginListener> OnLoginListener::Make(onSuccessDel sucessCallback,
                                                       onFailDel failCallback) {
  return makeRecorded<OnLoginListener>(Token{}, std::move(sucessCallback), std::move(failCallback));
}

OnLoginListener::OnLoginListener(Token, onSuccessDel sucessCallback, onFailDel failCallback)
    : JavaProxy(kInterface),
      callbackOnSucess(std::move(sucessCallback)),
      callbackOnFail(std::move(failCallback)) {
  // The indexes in the lambda must follow the kind list: a[0] is the Int, a[1] the String.
  bind("onSuccess", {I, S},
       [this](const JavaArgs& a) { onSuccess(a[0].asInt(), a[1].asString()); });
  bind("onFail", {I, S}, [this](const JavaArgs& a) { onFail(a[0].asInt(), a[1].asString()); });
}

void OnLoginListener::onSuccess(int code, const std::string& uid) {
  callbackOnSucess.Invoke(code, uid);
  engine::logInfo("OnLoginListener_onSuccess ");
}

void OnLoginListener::onFail(int code, const std::string& error) {
  callbackOnFail.Invoke(code, error);
  engine::logInfo("OnLoginListener_onFail ");
}

void OnLoginListener::onIosResult(int code, const std::string& uid) {
  engine::logInfo("onIosResult : " + std::to_string(code) + " " + uid);
  auto p = instance.load();
  if (!p) return;
  // For example, (1, "u7") gives the success handlers 1 and "u7", while (0, "cancelled") gives the
  // failure handlers 0 and "cancelled".
  if (code == 1) {
    p->onSuccess(1, uid);
  } else {
    p->onFail(code, uid);
  }
}

}  // namespace TorvanSDK

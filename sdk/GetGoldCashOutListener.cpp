/*
 * Parses the option list that the SDK sends as text and hands the records to the delegate slot,
 * whichever of the two entries the text came through.
 */
#include "sdk/GetGoldCashOutListener.h"

#include "sdk/ListenerBinding.h"
#include "sdk/Response.h"

namespace TorvanSDK {

using namespace binding;

std::shared_ptr<GetGoldCashOutListener> GetGoldCashOutListener::Make(ResultDelegate r) {
  return makeRecorded<GetGoldCashOutListener>(Token{}, std::move(r));
}

GetGoldCashOutListener::GetGoldCashOutListener(Token, ResultDelegate r)
    : JavaProxy(kInterface), rd(std::move(r)) {
  bind("onResult", {S}, [this](const JavaArgs& a) { onResult(a[0].asString()); });
}

void GetGoldCashOutListener::onResult(const std::string& text) {
  std::optional<Response<CashOutData>> parsed = Response<CashOutData>::FromJsonArray(text);
  // One bad element discards the whole list, while an empty array "[]" parses and still invokes
  // the handlers, with an empty list.
  if (!parsed) return;
  rd.Invoke(parsed->list);
}

void GetGoldCashOutListener::onIosResult(const std::string& text) {
  if (auto p = instance.load()) p->onResult(text);
}

}  // namespace TorvanSDK

// The listener proxies: each binds the methods of its Java interface to the proxy's
// own methods, which invoke the delegate slot and then write the log line.
#include "engine/core/log.h"
#include "sdk/CashoutCallbackListener.h"
#include "sdk/GetGoldCashOutListener.h"
#include "sdk/OnGetOfferwallListener.h"
#include "sdk/OnGetPurchasedListener.h"
#include "sdk/OnIntersListener.h"
#include "sdk/OnLoginListener.h"
#include "sdk/OnOfferwallListener.h"
#include "sdk/OnPayListener.h"
#include "sdk/OnRewardListener.h"
#include "sdk/Response.h"
#include "sdk/SDKCallbackListener.h"
#include "sdk/SdkFormat.h"

namespace TorvanSDK {

using engine::bridge::JavaArgs;
using engine::bridge::JavaKind;

namespace {
// These short names keep the kind lists in the bind calls below readable. A list gives the Java
// argument types in order, and the lambda beside it reads a[0], a[1] and so on in that same order.
constexpr JavaKind S = JavaKind::String;
constexpr JavaKind B = JavaKind::Boolean;
constexpr JavaKind I = JavaKind::Int;
constexpr JavaKind D = JavaKind::Double;

// Creates a proxy and records it as its type's instance before the caller gets it, so onIosResult
// can find it as soon as Make returns. A second Make of the same type replaces the record:
// onIosResult then reaches the newer proxy, while a Java call still reaches the proxy it was bound
// to, because each bound lambda holds its own this.
template <class T, class... A>
std::shared_ptr<T> makeRecorded(A&&... args) {
  auto p = std::make_shared<T>(std::forward<A>(args)...);
  T::instance.store(p);
  return p;
}
}  // namespace

// ---- SDKCallbackListener

std::shared_ptr<SDKCallbackListener> SDKCallbackListener::Make(ResultDelegate result) {
  return makeRecorded<SDKCallbackListener>(Token{}, std::move(result));
}

SDKCallbackListener::SDKCallbackListener(Token, ResultDelegate r)
    : JavaProxy(kInterface), result(std::move(r)) {
  // The accessors must follow the kinds: String, Boolean, String, String for a[0] to a[3]. The
  // lambda captures a plain this, since no shared owner exists yet while the constructor runs, so
  // the binding must not be called once the proxy is gone.
  bind("onResult", {S, B, S, S}, [this](const JavaArgs& a) {
    onResult(a[0].asString(), a[1].asBool(), a[2].asString(), a[3].asString());
  });
}

void SDKCallbackListener::onResult(const std::string& adid, bool is_organic,
                                   const std::string& network, const std::string& adgroup) {
  // The delegate runs on the calling thread, and the log line follows only after it has returned.
  // Of the four values only is_organic is logged.
  result.Invoke(adid, is_organic, network, adgroup);
  engine::logInfo(std::string("SDKCallbackListener_onResult: is_organic=") + TrueFalse(is_organic));
}

void SDKCallbackListener::onIosResult(const std::string& adid, bool is_organic,
                                      const std::string& network, const std::string& adgroup) {
  // The instance is loaded once into a local, so a Make on another thread cannot swap the proxy
  // between the test and the call. Before the first Make there is no proxy and the answer is
  // dropped.
  if (auto p = instance.load()) p->onResult(adid, is_organic, network, adgroup);
}

// ---- OnRewardListener

std::shared_ptr<OnRewardListener> OnRewardListener::Make(ResultDelegateReward result) {
  return makeRecorded<OnRewardListener>(Token{}, std::move(result));
}

OnRewardListener::OnRewardListener(Token, ResultDelegateReward r)
    : JavaProxy(kInterface), resultReward(std::move(r)) {
  // Two Java methods share the name onReward and are told apart by their kind lists: {D} carries
  // the revenue, {} carries nothing. They lead to separate overloads with separate delegate slots,
  // resultReward and result.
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
  // Unlike the Java path, this one looks for handlers first: with an empty slot neither the
  // delegate nor the log line runs.
  if (p && p->resultReward.HasHandlers()) p->onReward(revenue);
}

void OnRewardListener::onIosResult() {
  auto p = instance.load();
  // Tests the slot of the form without revenue, so a proxy that holds only a revenue handler
  // ignores this call.
  if (p && p->result.HasHandlers()) p->onReward();
}

// ---- OnIntersListener

std::shared_ptr<OnIntersListener> OnIntersListener::Make(ResultDelegate result) {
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
  // The report carries no data; its arrival alone means closed, and it takes the same route as the
  // Java call.
  if (auto p = instance.load()) p->onClosed();
}

// ---- OnPayListener

std::shared_ptr<OnPayListener> OnPayListener::Make(onPayedDelegate onPayed,
                                                   onErrorDelegate onError) {
  return makeRecorded<OnPayListener>(Token{}, std::move(onPayed), std::move(onError));
}

OnPayListener::OnPayListener(Token, onPayedDelegate onPayed_, onErrorDelegate onError_)
    : JavaProxy(kInterface),
      callbackOnPayed(std::move(onPayed_)),
      callbackOnError(std::move(onError_)) {
  // Both methods take two values, but the first is a text order code for onPayed and an integer
  // error code for onError, so the two lambdas need different accessors.
  bind("onPayed", {S, S}, [this](const JavaArgs& a) { onPayed(a[0].asString(), a[1].asString()); });
  bind("onError", {I, S}, [this](const JavaArgs& a) { onError(a[0].asInt(), a[1].asString()); });
}

void OnPayListener::onPayed(const std::string& orderCode, const std::string& productId) {
  // Both texts go on unchanged. Checking that the product is the one ordered is left to the
  // delegate, as ShowAdsEvent::Buy does.
  callbackOnPayed.Invoke(orderCode, productId);
  engine::logInfo("OnPayListener_onPayed ");
}

void OnPayListener::onError(int errorCode, const std::string& errorMsg) {
  callbackOnError.Invoke(errorCode, errorMsg);
  engine::logInfo("OnPayListener_onError ");
}

void OnPayListener::onIosResult(const std::string& orderCode, const std::string& productId) {
  // Logged before the instance test, so the report leaves a trace even when no listener has been
  // made.
  engine::logInfo("onIosResult_onPayed : " + orderCode);
  auto p = instance.load();
  if (!p) return;
  // One entry serves both outcomes: the text "-2" in place of an order code means failure, and the
  // second argument is then passed on as the error message. So ("-2", "cancelled") becomes
  // onError(-2, "cancelled"), while ("A17", "gems") becomes onPayed("A17", "gems").
  if (orderCode == "-2") {
    p->onError(-2, productId);
  } else {
    p->onPayed(orderCode, productId);
  }
}

// ---- OnGetPurchasedListener

std::shared_ptr<OnGetPurchasedListener> OnGetPurchasedListener::Make(ResultDelegate result) {
  return makeRecorded<OnGetPurchasedListener>(Token{}, std::move(result));
}

OnGetPurchasedListener::OnGetPurchasedListener(Token, ResultDelegate r)
    : JavaProxy(kInterface), result(std::move(r)) {
  bind("onResult", {B}, [this](const JavaArgs& a) { onResult(a[0].asBool()); });
}

void OnGetPurchasedListener::onResult(bool isok) {
  // A false answer is delivered too, so the handler has to test the flag itself.
  result.Invoke(isok);
  engine::logInfo(std::string("GetPurchasedListener_onResult: isok=") + TrueFalse(isok));
}

void OnGetPurchasedListener::onIosResult(bool isok) {
  if (auto p = instance.load()) p->onResult(isok);
}

// ---- OnLoginListener

std::shared_ptr<OnLoginListener> OnLoginListener::Make(onSuccessDel sucessCallback,
                                                       onFailDel failCallback) {
  return makeRecorded<OnLoginListener>(Token{}, std::move(sucessCallback), std::move(failCallback));
}

OnLoginListener::OnLoginListener(Token, onSuccessDel sucessCallback, onFailDel failCallback)
    : JavaProxy(kInterface),
      callbackOnSucess(std::move(sucessCallback)),
      callbackOnFail(std::move(failCallback)) {
  // Both answers have the shape {I, S}, so only the method name separates them; the text is a user
  // id for onSuccess and an error for onFail.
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
  // Code 1 alone means success. Any other value goes to onFail with the code kept and the text
  // taken as the error: (1, "u7") gives onSuccess(1, "u7"), and (0, "timeout") gives onFail(0,
  // "timeout").
  if (code == 1) {
    p->onSuccess(1, uid);
  } else {
    p->onFail(code, uid);
  }
}

// ---- GetGoldCashOutListener

std::shared_ptr<GetGoldCashOutListener> GetGoldCashOutListener::Make(ResultDelegate r) {
  return makeRecorded<GetGoldCashOutListener>(Token{}, std::move(r));
}

GetGoldCashOutListener::GetGoldCashOutListener(Token, ResultDelegate r)
    : JavaProxy(kInterface), rd(std::move(r)) {
  bind("onResult", {S}, [this](const JavaArgs& a) { onResult(a[0].asString()); });
}

void GetGoldCashOutListener::onResult(const std::string& text) {
  // Parsing happens here, on the calling thread, so the delegate receives a list of records and
  // not the raw text.
  std::optional<Response<CashOutData>> parsed = Response<CashOutData>::FromJsonArray(text);
  // Text that cannot be parsed ends here: the delegate is not invoked, so the handler hears
  // nothing.
  if (!parsed) return;
  rd.Invoke(parsed->list);
}

void GetGoldCashOutListener::onIosResult(const std::string& text) {
  if (auto p = instance.load()) p->onResult(text);
}

// ---- CashoutCallbackListener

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
  if (auto p = instance.load()) p->onResult(isok);
}

// ---- OnOfferwallListener

std::shared_ptr<OnOfferwallListener> OnOfferwallListener::Make(ClosedDelegate onClosed) {
  // Built without makeRecorded, so no instance is recorded and a second proxy does not displace
  // the first.
  return std::make_shared<OnOfferwallListener>(std::move(onClosed));
}

OnOfferwallListener::OnOfferwallListener(ClosedDelegate c)
    : JavaProxy(kInterface), callbackClosed(std::move(c)) {
  bind("onClosed", {}, [this](const JavaArgs&) { onClosed(); });
}

// Writes no log line after the delegate.
void OnOfferwallListener::onClosed() { callbackClosed.Invoke(); }

// ---- OnGetOfferwallListener

std::shared_ptr<OnGetOfferwallListener> OnGetOfferwallListener::Make(CreditedDelegate c) {
  return std::make_shared<OnGetOfferwallListener>(std::move(c));
}

OnGetOfferwallListener::OnGetOfferwallListener(CreditedDelegate c)
    : JavaProxy(kInterface), callbackCredited(std::move(c)) {
  bind("onCredited", {I}, [this](const JavaArgs& a) { onCredited(a[0].asInt()); });
}

void OnGetOfferwallListener::onCredited(int credits) {
  // The number is handed on as reported, zero and negative values included.
  callbackCredited.Invoke(credits);
  engine::logInfo("OnGetOfferwallListener_onCredited ");
}

}  // namespace TorvanSDK

/*
 * Translates typed calls into named static calls on the SDK's Java class, through one helper for
 * methods without a result and one for those that answer a boolean. The method names and the
 * number, order and types of the arguments are a contract with Java that the C++ compiler cannot
 * check. Records travel as JSON text, listeners as proxies wrapped in JavaValue. The state kept
 * here is the order number generator, guarded by a mutex.
 */
#include "sdk/TorvanApp.h"

#include <chrono>
#include <ctime>
#include <mutex>
#include <random>

#include "engine/bridge/bridge.h"
#include "engine/core/log.h"
#include "engine/platform/services.h"
#include "sdk/SdkFormat.h"

namespace TorvanSDK {

using engine::bridge::JavaArgs;
using engine::bridge::JavaValue;

namespace {

void Call(const char* method, JavaArgs args) {
  engine::bridge::callStaticVoid(TorvanApp::kJavaClass, method, args);
}

bool CallBoolean(const char* method, JavaArgs args) {
  return engine::bridge::callStaticBoolean(TorvanApp::kJavaClass, method, args);
}

// The values of a configuration record replaced by "***" (empty texts stay empty), so
// that its log line shows which fields are set and none of the ids, keys or tokens.
engine::Json Masked(engine::Json json) {
  // Works on the by-value copy, so the caller's configuration keeps its real values. Only
  // non-empty strings at the top level are replaced: {"a": "x", "b": "", "c": null} becomes {"a":
  // "***", "b": "", "c": null}. A new field that must stay out of the log therefore has to be a
  // top-level string.
  for (auto& [key, value] : json.items()) {
    if (value.is_string() && !value.get<std::string>().empty()) value = "***";
  }
  return json;
}

void InitWith(const engine::Json& config, std::shared_ptr<SDKCallbackListener> listener) {
  // Logged before the call, so the attempt is on record whatever the call does. The log gets the
  // masked copy, the SDK the full text.
  engine::logInfo("TorvanApp_Init: " + engine::dumpJson(Masked(config)));
  Call("init", {engine::dumpJson(config), JavaValue(std::move(listener))});
}

// Ticks of the local clock: 100 ns intervals since midnight of 1 January of year 1.
std::int64_t LocalTicks() {
  using namespace std::chrono;
  constexpr std::int64_t kUnixEpochTicks = 621355968000000000LL;
  auto now = system_clock::now();
  std::time_t secs = system_clock::to_time_t(now);
  std::tm local{};
  // Needed only for tm_gmtoff, the local zone's offset from UTC in seconds, summer time included.
  // localtime_r fills the caller's struct, so threads do not share a static buffer as they would
  // with localtime.
  localtime_r(&secs, &local);
  std::int64_t sinceEpoch = duration_cast<nanoseconds>(now.time_since_epoch()).count() / 100;
  // Multiplying by 10000000 turns the offset's seconds into 100 ns units. At the Unix epoch in a
  // zone 8 hours ahead, 28800 s become 288000000000 and the result is 621356256000000000.
  return kUnixEpochTicks + sinceEpoch + static_cast<std::int64_t>(local.tm_gmtoff) * 10000000LL;
}

// One generator for the whole process, seeded once; any thread may draw from it.
int DrawOrderTail() {
  static std::mutex mutex;
  static std::mt19937 generator{std::random_device{}()};
  // Each draw changes the generator's state, so drawing without the lock would be a data race.
  std::lock_guard lock(mutex);
  // Both bounds are included, which gives 9999 possible tails.
  return std::uniform_int_distribution<int>(0, 9998)(generator);
}

}  // namespace

const char* EventValueName(EventValue value) {
  // Without a default branch, a compiler that checks enum switches can point out a new member left
  // unhandled. A value outside the three ends at the last return as "ENTER".
  switch (value) {
    case EventValue::ENTER:
      return "ENTER";
    case EventValue::PASS:
      return "PASS";
    case EventValue::FAIL:
      return "FAIL";
  }
  return "ENTER";
}

std::string TorvanApp::GenerateOrderNo() {
  // The two numbers are joined as text, not added: ticks 621356256000000000 and tail 7 give
  // "6213562560000000007". The length varies with the tail's one to four digits. The tail makes a
  // repeat within one tick unlikely but does not rule it out.
  return std::to_string(LocalTicks()) + std::to_string(DrawOrderTail());
}

void TorvanApp::GetInitState(std::shared_ptr<SDKCallbackListener> listener) {
  Call("GetInitState", {JavaValue(std::move(listener))});
  engine::logInfo("TorvanApp_GetInitState ");
}

void TorvanApp::Init(const TorvanConfig& config, std::shared_ptr<SDKCallbackListener> listener) {
  InitWith(config.ToJsonValue(), std::move(listener));
}

void TorvanApp::InitByNB(const TorvanConfigNB& config,
                         std::shared_ptr<SDKCallbackListener> listener) {
  InitWith(config.ToJsonValue(), std::move(listener));
}

void TorvanApp::InitByNA(const TorvanConfigNA& config,
                         std::shared_ptr<SDKCallbackListener> listener) {
  InitWith(config.ToJsonValue(), std::move(listener));
}

void TorvanApp::LevelEnter(const std::string& levelName, bool isfirst) {
  // On entry the first value is fixed at 0 and the second is the first-time flag, so level "5"
  // entered for the first time is sent under the name "5|0|1".
  LevelEvent(levelName, EventValue::ENTER, 0, isfirst ? 1 : 0);
}

void TorvanApp::LevelPass(const std::string& levelName) { LevelEvent(levelName, EventValue::PASS); }

void TorvanApp::LevelPass(const std::string& levelName, int data1) {
  LevelEvent(levelName, EventValue::PASS, data1);
}

void TorvanApp::LevelEvent(const std::string& name, EventValue value) {
  // The longer overloads only build the name and then come here, so this is the one place where a
  // level event leaves for Java.
  Call("Event", {"LEVEL", name, EventValueName(value)});
}

void TorvanApp::LevelEvent(const std::string& levelName, EventValue value, int data1) {
  // Level "5" with 12 becomes "5|12". A "|" inside the level name is not escaped, so the parts
  // could then no longer be told apart.
  LevelEvent(levelName + "|" + std::to_string(data1), value);
}

void TorvanApp::LevelEvent(const std::string& levelName, EventValue value, int data1, int data2) {
  LevelEvent(levelName + "|" + std::to_string(data1) + "|" + std::to_string(data2), value);
}

void TorvanApp::CustomEvent(const std::string& name, const std::string& value) {
  Call("Event", {"CUSTOM", name, value});
}

void TorvanApp::ShowRewardVideoAd(const std::string& eventKey,
                                  std::shared_ptr<OnRewardListener> listener) {
  Call("ShowRewardVideoAd", {eventKey, JavaValue(std::move(listener))});
}

void TorvanApp::ShowInterstitialAd(const std::string& eventKey,
                                   std::shared_ptr<OnIntersListener> listener) {
  Call("ShowInterstitialAd", {eventKey, JavaValue(std::move(listener))});
}

void TorvanApp::ShowInterstitialSafeAd(const std::string& eventKey,
                                       std::shared_ptr<OnIntersListener> listener) {
  // Calls the same Java method as the ordinary interstitial; the extra true between the key and
  // the listener marks the safe kind.
  Call("ShowInterstitialAd", {eventKey, true, JavaValue(std::move(listener))});
}

bool TorvanApp::RewardAdIsReady(const std::string& eventKey) {
  return CallBoolean("RewardAdIsReady", {eventKey});
}

bool TorvanApp::InterstitialIsReady(const std::string& eventKey) {
  return CallBoolean("InterstitialIsReady", {eventKey});
}

bool TorvanApp::InterstitialSafeIsReady(const std::string& eventKey) {
  // Carries the same true as ShowInterstitialSafeAd, so the readiness asked about is that of the
  // safe kind and not of the ordinary one.
  return CallBoolean("InterstitialIsReady", {eventKey, true});
}

void TorvanApp::ShowOpenAd() { Call("ShowOpenAd", {}); }
void TorvanApp::LoadOpenAd() { Call("LoadOpenAd", {}); }

void TorvanApp::CreateBanner(int width, int height, bool isbottom, int margin, int left) {
  Call("CreateBanner", {width, height, isbottom, margin, left});
}

void TorvanApp::ClearBanner() { Call("ClearBanner", {}); }
void TorvanApp::showMediationDebugger() { Call("showMediationDebugger", {}); }

void TorvanApp::Pay(const Order& order, std::shared_ptr<OnPayListener> listener) {
  // The whole order goes as one JSON text, so a new field in Order::ToJson reaches Java without a
  // change to this argument list.
  Call("Pay", {order.ToJson(), JavaValue(std::move(listener))});
}

void TorvanApp::GetPurchased(const std::string& /*pid*/,
                             std::shared_ptr<OnGetPurchasedListener> /*listener*/) {}

void TorvanApp::AppReview() { Call("GGAppReview", {}); }

void TorvanApp::Vibrator(const std::vector<std::int64_t>& longArray) {
  Call("Vibrator", {JavaValue(longArray)});
}

bool TorvanApp::CheckLogin() { return CallBoolean("CheckLogin", {}); }

void TorvanApp::Login(bool canClose, std::shared_ptr<OnLoginListener> listener) {
  Call("Login", {canClose, JavaValue(std::move(listener))});
}

void TorvanApp::GuestLogin(std::shared_ptr<OnLoginListener> listener) {
  Call("GuestLogin", {JavaValue(std::move(listener))});
}

void TorvanApp::Logout() { Call("Logout", {}); }
bool TorvanApp::CanPay() { return CallBoolean("CanPay", {}); }

void TorvanApp::GetGoldCashOut(std::shared_ptr<GetGoldCashOutListener> listener) {
  Call("GetGoldCashOut", {JavaValue(std::move(listener))});
}

void TorvanApp::Cashout(const CashOutData& data, int gold, int days, int watch, double amount,
                        std::shared_ptr<CashoutCallbackListener> listener) {
  // The record's JSON carries its own gold, days, watch and amount beside the four separate
  // arguments. Nothing here compares the two sets, so the caller decides how they relate.
  Call("CashOut", {data.ToJson(), gold, days, watch, amount, JavaValue(std::move(listener))});
  engine::logInfo("TorvanApp_CashOut: " + FormatDouble(amount));
}

void TorvanApp::PostCashOut(const std::string& account, const std::string& name,
                            const std::string& email, CashoutType cashouttype, double amount) {
  // The type travels as its number, Wallet as 1 for example, so reordering the enumerators would
  // change what Java receives. There is no listener, so the caller gets no result.
  Call("PostCashOut", {account, name, email, static_cast<int>(cashouttype), amount});
}

void TorvanApp::ShowOfferwall(OfferWallType ty, std::shared_ptr<OnOfferwallListener> listener) {
  Call("ShowOfferwall", {static_cast<int>(ty), JavaValue(std::move(listener))});
}

void TorvanApp::GetOfferwall(OfferWallType ty, std::shared_ptr<OnGetOfferwallListener> listener) {
  Call("GetOfferwall", {static_cast<int>(ty), JavaValue(std::move(listener))});
}

std::string TorvanApp::GetLocale() { return engine::platform::localeCountryCode(); }

}  // namespace TorvanSDK

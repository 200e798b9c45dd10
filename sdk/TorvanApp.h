#pragma once
// The only way from the program to the publisher's native SDK, the Java class
// "com.torvan.sdk.TorvanPlexa", reached through the engine bridge. Every operation calls
// one static method of that class by name with its arguments in a fixed order; where the
// SDK answers later, the listener proxy given is called back on the SDK's own thread.
// The bridge keeps no state and no reference to a listener; it may be called from any
// thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sdk/CashOutData.h"
#include "sdk/CashoutCallbackListener.h"
#include "sdk/GetGoldCashOutListener.h"
#include "sdk/OnGetOfferwallListener.h"
#include "sdk/OnGetPurchasedListener.h"
#include "sdk/OnIntersListener.h"
#include "sdk/OnLoginListener.h"
#include "sdk/OnOfferwallListener.h"
#include "sdk/OnPayListener.h"
#include "sdk/OnRewardListener.h"
#include "sdk/Order.h"
#include "sdk/SDKCallbackListener.h"
#include "sdk/TorvanConfig.h"
#include "sdk/TorvanConfigNA.h"
#include "sdk/TorvanConfigNB.h"

namespace TorvanSDK {

// Value of a level analytics event, sent by member name.
enum class EventValue { ENTER = 0, PASS = 1, FAIL = 2 };
const char* EventValueName(EventValue value);

// Sent to the SDK as the integer.
enum class OfferWallType { Neta = 0, Wall = 1 };
enum class CashoutType { Gold = 0, Wallet = 1, GiftCard = 2 };

class TorvanApp {
 public:
  static constexpr const char* kJavaClass = "com.torvan.sdk.TorvanPlexa";

  // A new developer order number: the local clock's ticks (100 ns since 1 January of
  // year 1) followed by a draw in 0..9998, both in decimal without padding.
  static std::string GenerateOrderNo();

  static void GetInitState(std::shared_ptr<SDKCallbackListener> listener);
  static void Init(const TorvanConfig& config, std::shared_ptr<SDKCallbackListener> listener);
  static void InitByNB(const TorvanConfigNB& config, std::shared_ptr<SDKCallbackListener> listener);
  static void InitByNA(const TorvanConfigNA& config, std::shared_ptr<SDKCallbackListener> listener);

  // Level events: the name joins the level name and the data values with "|".
  static void LevelEnter(const std::string& levelName, bool isfirst);
  static void LevelPass(const std::string& levelName);
  static void LevelPass(const std::string& levelName, int data1);
  static void CustomEvent(const std::string& name, const std::string& value);

  static void ShowRewardVideoAd(const std::string& eventKey,
                                std::shared_ptr<OnRewardListener> listener);
  static void ShowInterstitialAd(const std::string& eventKey,
                                 std::shared_ptr<OnIntersListener> listener);
  static void ShowInterstitialSafeAd(const std::string& eventKey,
                                     std::shared_ptr<OnIntersListener> listener);
  static bool RewardAdIsReady(const std::string& eventKey);
  static bool InterstitialIsReady(const std::string& eventKey);
  static bool InterstitialSafeIsReady(const std::string& eventKey);
  static void ShowOpenAd();
  static void LoadOpenAd();

  static void CreateBanner(int width, int height, bool isbottom, int margin, int left);
  static void ClearBanner();
  static void showMediationDebugger();

  static void Pay(const Order& order, std::shared_ptr<OnPayListener> listener);
  // Makes no call on this platform and never calls the listener.
  static void GetPurchased(const std::string& pid,
                           std::shared_ptr<OnGetPurchasedListener> listener);
  static void AppReview();
  static void Vibrator(const std::vector<std::int64_t>& longArray);

  static bool CheckLogin();
  static void Login(bool canClose, std::shared_ptr<OnLoginListener> listener);
  static void GuestLogin(std::shared_ptr<OnLoginListener> listener);
  static void Logout();
  static bool CanPay();

  static void GetGoldCashOut(std::shared_ptr<GetGoldCashOutListener> listener);
  static void Cashout(const CashOutData& data, int gold, int days, int watch, double amount,
                      std::shared_ptr<CashoutCallbackListener> listener);
  static void PostCashOut(const std::string& account, const std::string& name,
                          const std::string& email, CashoutType cashouttype, double amount);
  static void ShowOfferwall(OfferWallType ty, std::shared_ptr<OnOfferwallListener> listener);
  static void GetOfferwall(OfferWallType ty, std::shared_ptr<OnGetOfferwallListener> listener);

  // The device's country code.
  static std::string GetLocale();

 private:
  static void LevelEvent(const std::string& name, EventValue value);
  static void LevelEvent(const std::string& levelName, EventValue value, int data1);
  static void LevelEvent(const std::string& levelName, EventValue value, int data1, int data2);
};

}  // namespace TorvanSDK

#pragma once
// The advertisement and purchase policy between the UI facade and the SDK bridge.
//
// Advertisements share one gap: a new one is held back while the framework's seconds
// counter (Network::instance->cursertime) stands 3 or less above the stamp of the last
// one started. A started advertisement stops the music; its continuation restarts it
// (when the player's music switch is on) and then runs the caller's action. Purchases
// order the row's Android product and grant only for an answer about that exact product.
//
// Every operation runs on the main thread and returns at once. The SDK's answers come on
// its own thread: there they only put a continuation on GameManager::AdsCallBack, which
// the main thread runs one per frame. A rewarded advertisement closed without a reward
// runs nothing, and a report that arrives twice runs its continuation twice.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sdk/IAdsHost.h"

struct Class_PricingTable;
class ActionQueue;

class ShowAdsEvent {
 public:
  using Action = std::function<void()>;

  // The counter value at the start of the last advertisement of any kind; none until
  // the first one starts. Never saved.
  static inline std::optional<std::int64_t> curTime;

  // Rewarded advertisement: silently dropped inside the gap; "No ADS" (1 s) when not
  // ready; otherwise `back` runs after the reward.
  static void ShowReward(const std::string& stName, const std::string& playName, Action back);
  // Interstitial: `back` runs at once when not ready or inside the gap, otherwise after
  // the advertisement closes.
  static void InstanceAds(const std::string& stName, const std::string& playName, Action back);
  // Safe interstitial: like InstanceAds, but a refusal shows "No ADS" (1 s) first.
  static void InstanceSafeAds(const std::string& stName, const std::string& playName, Action back);
  // Purchase of a price row: `callBack` runs after payment of exactly that product; a
  // payment error shows "Payment failed" (1 s).
  static void Buy(const Class_PricingTable& class_PricingTable, Action callBack);
  // Restore of a row: no answer arrives on this platform.
  static void Restor(const Class_PricingTable& class_PricingTable, Action callBack);

  static void CloseBGMusic();
  // Plays the music again only when the player's music switch is on.
  static void OpenBGMusic();

  // The host the policy uses; by default the game's (through GameManager). Tests set
  // their own; null restores the default.
  static void SetHost(std::shared_ptr<IAdsHost> host);
  static IAdsHost& Host();

 private:
  // False while the last advertisement started 3 or fewer counter seconds ago.
  static bool GapPassed();
  static void Stamp();
  static ActionQueue& Queue();
};

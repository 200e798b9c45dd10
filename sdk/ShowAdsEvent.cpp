/*
 * Decides whether an advertisement or purchase may start, hands the SDK a listener and brings the
 * answer back to the main thread. An advertisement that passes the readiness and gap tests stops
 * the music, stamps the time and is shown; its listener queues a continuation that resumes the
 * music and calls the caller's action. Actions are copied into the lambdas, because the answer may
 * come after the starting call has returned, and they may be empty. The operations share the
 * stamp, the host slot and the queue.
 */
#include "sdk/ShowAdsEvent.h"

#include "data/tables/Tables.h"
#include "engine/core/log.h"
#include "framework/shell/GameManager.h"
#include "sdk/GameAdsHost.h"
#include "sdk/TorvanApp.h"
#include "server/Network.h"

using TorvanSDK::OnGetPurchasedListener;
using TorvanSDK::OnIntersListener;
using TorvanSDK::OnPayListener;
using TorvanSDK::OnRewardListener;
using TorvanSDK::Order;
using TorvanSDK::TorvanApp;

namespace {
// Main thread only, like the policy itself.
std::shared_ptr<IAdsHost>& hostSlot() {
  static std::shared_ptr<IAdsHost> host;
  return host;
}
}  // namespace

void ShowAdsEvent::SetHost(std::shared_ptr<IAdsHost> host) { hostSlot() = std::move(host); }

IAdsHost& ShowAdsEvent::Host() {
  // Filling the slot on demand is what makes SetHost(null) fall back to the game's host. The
  // returned reference holds only until the slot is next replaced.
  if (!hostSlot()) hostSlot() = std::make_shared<GameAdsHost>();
  return *hostSlot();
}

ActionQueue& ShowAdsEvent::Queue() { return GameManager::AdsCallBack; }

// With a stamp of 100, a counter of 103 gives 3 and is refused, while 104 gives 4 and passes.
// Without a stamp the counter is not read.
bool ShowAdsEvent::GapPassed() { return !curTime || Network::instance->cursertime - *curTime > 3; }

void ShowAdsEvent::Stamp() { curTime = Network::instance->cursertime; }

void ShowAdsEvent::CloseBGMusic() { Host().CloseBGMusic(); }

void ShowAdsEvent::OpenBGMusic() {
  IAdsHost& host = Host();
  if (host.PlayBGMusic()) host.OpenBGMusic();
}

void ShowAdsEvent::ShowReward(const std::string& stName, const std::string& playName, Action back) {
  // The gap is tested before readiness, so a call inside it shows no tip even when no
  // advertisement is ready.
  if (!GapPassed()) return;
  if (!TorvanApp::RewardAdIsReady(stName)) {
    Host().ShowTips("No ADS", 1);
    return;
  }
  CloseBGMusic();
  Stamp();
  // Runs on the SDK's thread: it only queues the continuation.
  auto listener = OnRewardListener::Make([back](double) {
    Queue().Enqueue([back] {
      OpenBGMusic();
      if (back) back();
    });
  });
  TorvanApp::ShowRewardVideoAd(playName, listener);
}

void ShowAdsEvent::InstanceAds(const std::string& stName, const std::string& playName,
                               Action back) {
  if (!TorvanApp::InterstitialIsReady(stName) || !GapPassed()) {
    if (back) back();
    return;
  }
  CloseBGMusic();
  Stamp();
  auto listener = OnIntersListener::Make([back] {
    Queue().Enqueue([back] {
      OpenBGMusic();
      if (back) back();
    });
  });
  TorvanApp::ShowInterstitialAd(playName, listener);
}

void ShowAdsEvent::InstanceSafeAds(const std::string& stName, const std::string& playName,
                                   Action back) {
  if (!TorvanApp::InterstitialSafeIsReady(stName)) {
    engine::logError("安全插屏未准备");
    Host().ShowTips("No ADS", 1);
    if (back) back();
    return;
  }
  engine::logError("安全插屏时间" + (curTime ? std::to_string(*curTime) : std::string()));
  // Tested apart from readiness so that each refusal has its own log line; the player sees the
  // same tip for both.
  if (!GapPassed()) {
    engine::logError("安全插屏时间未准备");
    Host().ShowTips("No ADS", 1);
    if (back) back();
    return;
  }
  CloseBGMusic();
  Stamp();
  auto listener = OnIntersListener::Make([back] {
    engine::logError("播放插屏广告");
    Queue().Enqueue([back] {
      engine::logError("进行插屏内容");
      OpenBGMusic();
      if (back) back();
    });
  });
  TorvanApp::ShowInterstitialSafeAd(playName, listener);
}

void ShowAdsEvent::Buy(const Class_PricingTable& row, Action callBack) {
  Order order;
  order.productId = row.itemAndID;
  order.user = "";
  order.devOrderCode = TorvanApp::GenerateOrderNo();
  order.devParams = "";
  const std::string ordered = order.productId;
  auto listener = OnPayListener::Make(
      [ordered, callBack](const std::string& /*orderCode*/, const std::string& productId) {
        // An answer for another product is dropped without a tip: with "gems1" ordered, "gems2"
        // never reaches callBack. The lambda holds its own copy of the id, since order is gone
        // once Buy returns.
        if (productId != ordered) return;
        Queue().Enqueue([callBack] {
          if (callBack) callBack();
        });
      },
      [](int /*errorCode*/, const std::string& /*errorMsg*/) {
        // The host belongs to the main thread, so even this tip goes through the queue.
        Queue().Enqueue([] { Host().ShowTips("Payment failed", 1); });
      });
  TorvanApp::Pay(order, listener);
}

void ShowAdsEvent::Restor(const Class_PricingTable& row, Action callBack) {
  auto listener = OnGetPurchasedListener::Make([callBack](bool isok) {
    if (!isok) return;
    Queue().Enqueue([callBack] {
      if (callBack) callBack();
    });
  });
  TorvanApp::GetPurchased(row.itemIosID, listener);
}

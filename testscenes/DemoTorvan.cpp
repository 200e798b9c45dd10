#include "testscenes/DemoTorvan.h"

#include "engine/core/log.h"
#include "sdk/SdkFormat.h"
#include "sdk/TorvanApp.h"

using namespace TorvanSDK;

void DemoTorvan::onCreate() {
  TorvanApp::GetInitState(SDKCallbackListener::Make(&DemoTorvan::Result));
  TorvanApp::LevelEnter("1", true);
  TorvanApp::LevelPass("1");
  TorvanApp::CustomEvent("key", "value");
}

void DemoTorvan::Result(const std::string& adid, bool /*is_organic*/, const std::string& network,
                        const std::string& adgroup) {
  engine::logInfo("Result: " + adid);
  engine::logInfo("network: " + network);
  engine::logInfo("adgroup: " + adgroup);

  TorvanApp::GetGoldCashOut(GetGoldCashOutListener::Make(&DemoTorvan::OnCashOutOptions));
  TorvanApp::GetOfferwall(
      OfferWallType::Neta, OnGetOfferwallListener::Make([](int credits) {
        engine::logInfo("GetOfferwall_onCredits last : " + std::to_string(credits));
      }));

  Order order;
  order.productId = "id1";
  order.serverName = "s1";
  order.user = "user123";
  order.devOrderCode = TorvanApp::GenerateOrderNo();
  order.devParams = "111222";
  TorvanApp::Pay(order, OnPayListener::Make([](const std::string&, const std::string&) {},
                                            [](int, const std::string&) {}));

  TorvanApp::Login(
      true, OnLoginListener::Make([](int, const std::string&) {}, [](int, const std::string&) {}));
  TorvanApp::GuestLogin(
      OnLoginListener::Make([](int, const std::string&) {}, [](int, const std::string&) {}));
  TorvanApp::Logout();
}

void DemoTorvan::OnCashOutOptions(const std::vector<CashOutData>& list) {
  if (list.empty()) return;
  TorvanApp::Cashout(list.front(), 120000, 15, 1400, 29.99,
                     CashoutCallbackListener::Make([](bool isok) {
                       engine::logInfo(std::string("CashoutResult: ") + TrueFalse(isok));
                     }));
  TorvanApp::ShowOfferwall(
      OfferWallType::Neta, OnOfferwallListener::Make([] {
        engine::logInfo("ShowOfferwall_onClosed ");
        TorvanApp::GetOfferwall(
            OfferWallType::Neta, OnGetOfferwallListener::Make([](int credits) {
              engine::logInfo("GetOfferwall_onCredits : " + std::to_string(credits));
            }));
      }));
}

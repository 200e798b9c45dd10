// The bridge's calls as the SDK receives them (the stand-in's journal): method names,
// argument kinds and order, the level-event names and the order numbers.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "sdk/TorvanApp.h"
#include "standins/sdk/sdk_standin.h"

namespace {

using engine::bridge::JavaArgs;
using engine::bridge::JavaValue;
using standins::SdkStandin;
using namespace TorvanSDK;

class Bridge : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::markMainThread();
    sdk.start();
    // No call here gets an answer: the worker stays out of these tests.
    for (const char* m :
         {"GetInitState", "init", "ShowRewardVideoAd", "ShowInterstitialAd", "Pay", "Login",
          "GuestLogin", "GetGoldCashOut", "CashOut", "ShowOfferwall", "GetOfferwall"}) {
      sdk.setAnswers(m, {});
    }
  }
  void TearDown() override { sdk.stop(); }

  standins::SdkCall only() {
    auto j = sdk.journal();
    EXPECT_EQ(j.size(), 1u);
    return j.empty() ? standins::SdkCall{} : j[0];
  }

  SdkStandin sdk{SdkStandin::Mode::Scripted};
};

TEST_F(Bridge, LevelEventNames) {
  struct Case {
    std::function<void()> send;
    JavaArgs expected;
  };
  const std::vector<Case> cases = {
      {[] { TorvanApp::LevelEnter("3", false); }, {"LEVEL", "3|0|0", "ENTER"}},
      {[] { TorvanApp::LevelEnter("1", true); }, {"LEVEL", "1|0|1", "ENTER"}},
      {[] { TorvanApp::LevelPass("12"); }, {"LEVEL", "12", "PASS"}},
      {[] { TorvanApp::LevelPass("12", 5); }, {"LEVEL", "12|5", "PASS"}},
      {[] { TorvanApp::LevelPass("7", -1); }, {"LEVEL", "7|-1", "PASS"}},
      {[] { TorvanApp::CustomEvent("RateFiveStar", "Organic"); },
       {"CUSTOM", "RateFiveStar", "Organic"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected[1].asString());
    sdk.clearJournal();
    c.send();
    standins::SdkCall call = only();
    EXPECT_EQ(call.method, "Event");
    EXPECT_EQ(call.args, c.expected);
  }
}

TEST_F(Bridge, SafeTwinsCallThePlainMethodsWithTheFlagAfterTheKey) {
  sdk.setReady("k", true);
  EXPECT_TRUE(TorvanApp::InterstitialSafeIsReady("k"));
  TorvanApp::ShowInterstitialSafeAd("p", OnIntersListener::Make([] {}));
  TorvanApp::ShowInterstitialAd("q", OnIntersListener::Make([] {}));
  auto j = sdk.journal();
  ASSERT_EQ(j.size(), 3u);
  EXPECT_EQ(j[0].method, "InterstitialIsReady");
  EXPECT_EQ(j[0].args, (JavaArgs{"k", true}));
  EXPECT_EQ(j[1].method, "ShowInterstitialAd");
  EXPECT_EQ(j[1].args, (JavaArgs{"p", true, nullptr}));
  EXPECT_EQ(j[2].args, (JavaArgs{"q", nullptr}));
  EXPECT_EQ(j[1].listener, standins::plexa::kInterstitialListener);
}

TEST_F(Bridge, ArgumentsReachTheSdkInOrderAndKind) {
  CashOutData option;
  option.country = "US";
  option.amount = 9.5;
  option.gold = 7;
  TorvanApp::CreateBanner(320, 50, false, 10, 0);
  TorvanApp::Cashout(option, 120000, 15, 1400, 29.99, CashoutCallbackListener::Make({}));
  TorvanApp::PostCashOut("acc", "n", "e@x", CashoutType::GiftCard, 1.5);
  TorvanApp::ShowOfferwall(OfferWallType::Wall, OnOfferwallListener::Make({}));
  TorvanApp::Vibrator({100, 200});
  TorvanApp::AppReview();
  auto j = sdk.journal();
  ASSERT_EQ(j.size(), 6u);
  EXPECT_EQ(j[0].args, (JavaArgs{320, 50, false, 10, 0}));
  EXPECT_EQ(j[1].method, "CashOut");
  EXPECT_EQ(j[1].args,
            (JavaArgs{R"({"country":"US","abbr":"","amount":9.5,"gold":7,"days":0,"watch":0})",
                      120000, 15, 1400, 29.99, nullptr}));
  EXPECT_EQ(j[2].args, (JavaArgs{"acc", "n", "e@x", 2, 1.5}));
  EXPECT_EQ(j[3].args, (JavaArgs{1, nullptr}));
  EXPECT_EQ(j[4].args, (JavaArgs{std::vector<std::int64_t>{100, 200}}));
  EXPECT_EQ(j[5].method, "GGAppReview");
}

TEST_F(Bridge, GetPurchasedMakesNoCallAndNeverAnswers) {
  bool answered = false;
  TorvanApp::GetPurchased("com.ios.rixa.maker1",
                          OnGetPurchasedListener::Make([&](bool) { answered = true; }));
  EXPECT_TRUE(sdk.journal().empty());
  EXPECT_TRUE(sdk.waitIdle());
  EXPECT_FALSE(answered);
}

TEST_F(Bridge, InitLogLineMasksTheRecordButTheSdkGetsItWhole) {
  engine::clearRecentLog();
  TorvanConfigNB config("attrib-secret", "adv-secret", "active-secret", "appkey-secret", "", "",
                        "wall-secret", "neta-secret");
  TorvanApp::InitByNB(config, SDKCallbackListener::Make({}));
  for (const auto& m : engine::recentLog()) {
    EXPECT_EQ(m.text.find("secret"), std::string::npos) << m.text;
  }
  EXPECT_TRUE(engine::recentLogContains(R"(TorvanApp_Init: {"attrib_token":"***")"));
  standins::SdkCall call = only();
  EXPECT_EQ(call.method, "init");
  EXPECT_EQ(call.args[0].asString(),
            R"({"attrib_token":"attrib-secret","event_adv_token":"adv-secret",)"
            R"("event_active_token":"active-secret","appkey":"appkey-secret","rewordvideo":"",)"
            R"("interstitial":"","wall_sdkkey":"wall-secret","wall_offerwall":null,)"
            R"("neta_appkey":"neta-secret"})");
}

// .NET ticks of the local clock now, give or take the test's own run time.
std::int64_t ticksNow() {
  using namespace std::chrono;
  std::time_t secs = system_clock::to_time_t(system_clock::now());
  std::tm local{};
  localtime_r(&secs, &local);
  return 621355968000000000LL +
         duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count() / 100 +
         static_cast<std::int64_t>(local.tm_gmtoff) * 10000000LL;
}

TEST(OrderNo, TicksFollowedByAnUnpaddedDrawBelow9999) {
  const std::int64_t before = ticksNow();
  std::set<std::size_t> tailLengths;
  for (int i = 0; i < 2000; ++i) {
    std::string no = TorvanApp::GenerateOrderNo();
    ASSERT_EQ(no.find_first_not_of("0123456789"), std::string::npos) << no;
    const std::string ticks = std::to_string(before);
    ASSERT_GT(no.size(), ticks.size()) << no;
    const std::size_t tail = no.size() - ticks.size();
    ASSERT_LE(tail, 4u) << no;
    // The tick part lies between the clock before and after.
    const std::int64_t tickPart = std::stoll(no.substr(0, ticks.size()));
    EXPECT_GE(tickPart, before);
    EXPECT_LE(tickPart, ticksNow());
    const std::string draw = no.substr(ticks.size());
    EXPECT_TRUE(draw == "0" || draw[0] != '0') << no;
    EXPECT_LE(std::stoi(draw), 9998);
    tailLengths.insert(tail);
  }
  EXPECT_TRUE(tailLengths.count(4));
}

}  // namespace

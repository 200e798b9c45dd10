#include <gtest/gtest.h>

#include "standins/sdk/sdk_standin.h"

namespace standins {
namespace {

using engine::bridge::JavaKind;
using engine::bridge::JavaValue;

TEST(SdkJournalLine, ListenersByNameThenGameTimeAndThread) {
  struct Case {
    SdkCall call;
    const char* line;
  };
  // The time is printed with three decimals, so 12.35 becomes 12.350 and 3.0004 becomes 3.000. A
  // null argument is printed as "listener" when the call also carries a listener interface name,
  // as in the Pay row.
  const Case cases[] = {
      {{"ClearBanner", {}, "", {}, 0, {}, "main"}, "ClearBanner @0.000 main"},
      {{"Pay",
        {JavaValue(R"({"productId":"vip"})"), JavaValue()},
        "OnPayListener",
        {},
        12.35,
        {1},
        "main"},
       R"(Pay {"productId":"vip"}, listener @12.350 main)"},
      {{"ShowRewardVideoAd",
        {JavaValue("激励播放"), JavaValue()},
        "OnRewardListener",
        {},
        3.0004,
        {1},
        "sdk-worker"},
       "ShowRewardVideoAd 激励播放, listener @3.000 sdk-worker"},
      // A null that is not a listener stays null.
      {{"Login", {JavaValue(), JavaValue(7)}, "", {}, 1.5, {}, "main"},
       "Login null, 7 @1.500 main"},
  };
  for (const Case& c : cases) EXPECT_EQ(journalLine(c.call), c.line);
}

TEST(SdkScriptTest, ReadsReadinessAndAnswersWithJavaKinds) {
  std::string error;
  auto script = parseSdkScript(R"({
    "defaultReady": false,
    "ready": { "激励准备": true },
    "adSeconds": 0.5,
    "answers": {
      "ShowRewardVideoAd": [ { "call": "onReward", "args": [1], "after": 0.5 },
                             { "call": "onReward" } ],
      "Pay": [ { "call": "onPayed", "args": ["$devOrderCode", "other.product"], "after": 2 } ],
      "ShowInterstitialAd": []
    } })",
                               error);
  ASSERT_TRUE(script) << error;
  EXPECT_EQ(script->defaultReady, false);
  EXPECT_EQ(script->ready.at("激励准备"), true);
  EXPECT_EQ(script->adSeconds, 0.5);
  const auto& reward = script->answers.at("ShowRewardVideoAd");
  ASSERT_EQ(reward.size(), 2u);
  // A whole number for a double parameter still arrives as a double.
  ASSERT_EQ(reward[0].args.size(), 1u);
  EXPECT_EQ(reward[0].args[0].kind(), JavaKind::Double);
  EXPECT_DOUBLE_EQ(reward[0].after, 0.5);
  // The second onReward gives neither "args" nor "after", so it stands for the overload without
  // parameters, due with no delay.
  EXPECT_TRUE(reward[1].args.empty());
  EXPECT_DOUBLE_EQ(reward[1].after, 0.0);
  EXPECT_EQ(script->answers.at("Pay")[0].args[1], JavaValue("other.product"));
  EXPECT_TRUE(script->answers.at("ShowInterstitialAd").empty());
}

TEST(SdkScriptTest, RefusesWhatItCannotAnswerWithAClearReason) {
  struct Case {
    const char* json;
    const char* reason;
  };
  // Integers are range-checked before they are narrowed: 4294967296 is 2^32 and would wrap to 0 in
  // a 32-bit int, and 18446744073709551615 is 2^64-1 and would wrap to -1. A method is looked up
  // by name and argument count together, and the reason carries the path to the faulty element.
  const Case cases[] = {
      {"[1, 2]", "not a JSON object"},
      {"{ not json", "not a JSON object"},
      {R"({"readiness": {}})", "unknown key \"readiness\""},
      {R"({"ready": {"k": 1}})", "ready.k: expected true or false"},
      {R"({"adSeconds": -1})", "\"adSeconds\" must be"},
      {R"({"answers": {"Event": []}})", "answers.Event: no SDK method"},
      {R"({"answers": {"Pay": {}}})", "answers.Pay: expected a list"},
      {R"({"answers": {"Pay": [{"call": "onPaid", "args": ["a", "b"]}]}})",
       "answers.Pay[0]: the listener has no method onPaid with 2 arguments"},
      {R"({"answers": {"Pay": [{"call": "onError", "args": ["x", "y"]}]}})",
       "answers.Pay[0].args[0]: expected int"},
      {R"({"answers": {"Pay": [{"call": "onError", "args": [18446744073709551615, "y"]}]}})",
       "answers.Pay[0].args[0]: expected int"},
      {R"({"answers": {"Login": [{"call": "onSuccess", "args": [4294967296, "u"]}]}})",
       "answers.Login[0].args[0]: expected int"},
      {R"({"answers": {"GetInitState": [{"call": "onResult", "args": ["a", 1, "n", "g"]}]}})",
       "args[1]: expected boolean"},
      {R"({"answers": {"CashOut": [{"call": "onResult", "args": [true], "after": "1"}]}})",
       "\"after\" must be"},
      {R"({"answers": {"CashOut": [{"call": "onResult", "args": [true], "delay": 1}]}})",
       "unknown key \"delay\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    std::string error;
    EXPECT_FALSE(parseSdkScript(c.json, error));
    // The table holds just the telling part of each message, so a substring search is enough and
    // the wording around it may change.
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace standins

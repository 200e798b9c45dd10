// The listener proxies as the SDK sees them: Java callbacks by name reach the delegates,
// then the log line; the cash-out list is read as a JSON array; the native entries go
// to the proxy made last.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "sdk/CashOutData.h"
#include "sdk/GetGoldCashOutListener.h"
#include "sdk/OnLoginListener.h"
#include "sdk/OnPayListener.h"
#include "sdk/OnRewardListener.h"
#include "sdk/Order.h"
#include "sdk/SDKCallbackListener.h"

namespace {

using engine::bridge::JavaArgs;
using namespace TorvanSDK;

TEST(CashOutList, ReadsTheSdkArrayAsRecords) {
  // delivered says whether the handler is called at all; count is compared only if it is. An empty
  // array is a valid answer and delivers an empty list, whereas text that cannot be read as a list
  // of objects delivers nothing.
  struct Case {
    const char* text;
    bool delivered;
    std::size_t count;
  };
  // The rejected rows each break a different rule: an object in place of the array, no JSON, no
  // text, an array whose elements are not objects, and a valid array followed by a stray bracket.
  const std::vector<Case> cases = {
      {"[]", true, 0},
      {" [ ] ", true, 0},
      {R"([{"country":"US","abbr":"USD","amount":29.99,"gold":120000,"days":15,"watch":1400},)"
       R"({"country":"DE"}])",
       true, 2},
      // A text that would close an object early if it were spliced into one.
      {R"([{"country":"}"}])", true, 1},
      {R"({"list":[]})", false, 0},
      {"not json", false, 0},
      {"", false, 0},
      {"[1, 2]", false, 0},
      {"[] ]", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A list of lists, because a single list could not tell "not called" from "called with no
    // records".
    std::vector<std::vector<CashOutData>> got;
    auto listener =
        GetGoldCashOutListener::Make([&](const std::vector<CashOutData>& l) { got.push_back(l); });
    // The call returns true for rejected text as well, so its result says nothing about whether
    // the list could be read.
    EXPECT_TRUE(listener->invoke("onResult", {c.text}));
    ASSERT_EQ(got.size(), c.delivered ? 1u : 0u);
    if (c.delivered) {
      EXPECT_EQ(got[0].size(), c.count);
    }
  }

  std::vector<CashOutData> got;
  // Calls onResult directly, without the lookup by name. In the second record gold is a string;
  // that costs only this member its value, and the record is still delivered with its country.
  GetGoldCashOutListener::Make([&](const std::vector<CashOutData>& l) { got = l; })
      ->onResult(R"([{"country":"US","abbr":"USD","amount":29.99,"gold":120000,"days":15,)"
                 R"("watch":1400},{"country":"DE","gold":"many"}])");
  ASSERT_EQ(got.size(), 2u);
  // Writing the record back gives the input text again, which covers all six members, their order
  // and the fraction in 29.99.
  EXPECT_EQ(got[0].ToJson(),
            R"({"country":"US","abbr":"USD","amount":29.99,"gold":120000,"days":15,"watch":1400})");
  // Missing or mistyped members keep their initial values.
  EXPECT_EQ(got[1].country, "DE");
  EXPECT_EQ(got[1].gold, 0);
  EXPECT_EQ(got[1].amount, 0);
}

TEST(OrderRecord, EmptyFieldsAreEmptyStringsInFieldOrder) {
  EXPECT_EQ(Order().ToJson(),
            R"({"productId":"","devOrderCode":"","serverName":"","user":"","devParams":""})");
  // The quote inside the user name must come out escaped, or it would end the string early and
  // spoil the order text.
  EXPECT_EQ(
      Order("p", "1", "s", "u\"q", "d").ToJson(),
      R"({"productId":"p","devOrderCode":"1","serverName":"s","user":"u\"q","devParams":"d"})");
}

TEST(Listeners, CallbacksInvokeEveryHandlerInOrderThenLog) {
  engine::markMainThread();
  // The recent log is shared by the tests of this program, so a line left by an earlier one could
  // satisfy the check below.
  engine::clearRecentLog();
  std::vector<std::string> heard;
  auto init = SDKCallbackListener::Make(
      [&](const std::string& adid, bool organic, const std::string& network, const std::string&) {
        heard.push_back("first " + adid + network + (organic ? "!" : "?"));
      });
  // The handler given to Make is already in result, so this one runs after it. The returned id is
  // the only handle kept for taking it out again.
  auto id = init->result.Add([&](const std::string&, bool, const std::string&, const std::string&) {
    heard.push_back("second");
  });
  EXPECT_TRUE(init->invoke("onResult", {"ad-1", false, "net", "grp"}));
  // The first entry is "ad-1", "net" and "?" for not organic, joined without spaces; the fourth
  // argument is ignored by the handler.
  EXPECT_EQ(heard, (std::vector<std::string>{"first ad-1net?", "second"}));
  EXPECT_TRUE(engine::recentLogContains("SDKCallbackListener_onResult: is_organic=False"));

  EXPECT_TRUE(init->result.Remove(id));
  // Removing the same id again is harmless and reports false; the handler from Make stays, as the
  // next call shows.
  EXPECT_FALSE(init->result.Remove(id));
  heard.clear();
  init->onResult("x", true, "", "");
  EXPECT_EQ(heard, std::vector<std::string>{"first x!"});
}

// The listener has two separate delegates. Make fills the one that takes a number, while result
// takes no argument and starts empty. A callback without an argument therefore leaves the first
// one alone, yet is still logged.
TEST(Listeners, RewardWithoutArgumentReachesOnlyAnAddedHandler) {
  engine::markMainThread();
  engine::clearRecentLog();
  int revenueCalls = 0, plainCalls = 0;
  auto reward = OnRewardListener::Make([&](double) { ++revenueCalls; });
  EXPECT_TRUE(reward->invoke("onReward", {}));
  EXPECT_EQ(revenueCalls, 0);
  // The two forms log differently: a space after the name when there is no argument, a colon and
  // the value when there is one.
  EXPECT_TRUE(engine::recentLogContains("OnRewardListener_onReward "));
  EXPECT_TRUE(reward->invoke("onReward", {0.25}));
  EXPECT_EQ(revenueCalls, 1);
  EXPECT_TRUE(engine::recentLogContains("OnRewardListener_onReward: 0.25"));

  // The native entries: the argument-less one only once `result` has a handler.
  OnRewardListener::onIosResult();
  EXPECT_EQ(plainCalls, 0);
  reward->result.Add([&] { ++plainCalls; });
  OnRewardListener::onIosResult();
  EXPECT_EQ(plainCalls, 1);
}

TEST(Listeners, NativeEntriesGoToTheProxyMadeLast) {
  engine::markMainThread();
  std::vector<std::string> first, second;
  // The proxy made first has to stay alive and keep its own handlers after the second is made,
  // since its request may still be answered through it.
  auto a =
      OnPayListener::Make([&](const std::string& o, const std::string&) { first.push_back(o); },
                          [&](int, const std::string&) { first.push_back("error"); });
  auto b = OnPayListener::Make(
      [&](const std::string& o, const std::string& p) { second.push_back(o + "/" + p); },
      [&](int code, const std::string& msg) {
        second.push_back("error " + std::to_string(code) + " " + msg);
      });
  OnPayListener::onIosResult("77", "prod");
  // The native entry has a single form for both outcomes and the sign of the order text decides
  // here: "77" goes to the success handler, "-2" to the error handler with -2 as the code and the
  // product as the message.
  OnPayListener::onIosResult("-2", "prod");
  EXPECT_TRUE(first.empty());
  EXPECT_EQ(second, (std::vector<std::string>{"77/prod", "error -2 prod"}));
  // Each proxy still answers its own request.
  a->invoke("onPayed", {"5", "p"});
  EXPECT_EQ(first, std::vector<std::string>{"5"});

  std::vector<std::string> logins;
  auto login = OnLoginListener::Make(
      [&](int code, const std::string& uid) {
        logins.push_back("ok " + std::to_string(code) + uid);
      },
      [&](int code, const std::string& e) {
        logins.push_back("fail " + std::to_string(code) + e);
      });
  // Code 1 reaches the first handler and code 4 the second, with the text passed on unchanged in
  // both cases.
  OnLoginListener::onIosResult(1, "u1");
  OnLoginListener::onIosResult(4, "u2");
  EXPECT_EQ(logins, (std::vector<std::string>{"ok 1u1", "fail 4u2"}));
}

}  // namespace

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "engine/bridge/bridge.h"
#include "engine/bridge/overlay.h"
#include "engine/core/game_time.h"
#include "engine/core/log.h"
#include "standins/sdk/sdk_standin.h"

namespace standins {
namespace {

using engine::GameTime;
using engine::bridge::JavaArgs;
using engine::bridge::JavaKind;
using engine::bridge::JavaProxy;
using engine::bridge::JavaSignature;
using engine::bridge::JavaValue;

const std::string kClass(kPlexaClass);

struct Heard {
  std::string callback;
  JavaArgs args;
  std::thread::id thread;
  bool cardVisible = false;  // the advertisement card at the time of the callback
};

// A card that is hidden and a card that has no overlay entry both give false.
bool cardVisible() {
  for (const auto& o : engine::bridge::overlaySnapshot())
    if (o.name == kAdCardOverlay) return o.visible;
  return false;
}

// A listener of one of the SDK's interfaces that records every callback; `then`
// runs inside the callback, on the SDK's thread.
class Recorder : public JavaProxy {
 public:
  using Then = std::function<void(const Heard&)>;
  // Binds one handler for each method of the given interface. An interface that is missing from
  // the table makes at() throw std::out_of_range, so a new listener type needs a row there first.
  explicit Recorder(std::string_view iface, Then then = {})
      : JavaProxy(std::string(iface)), then_(std::move(then)) {
    using K = JavaKind;
    // Built once and shared by the recorders. C++ makes the initialisation of a function-local
    // static thread-safe, which matters because some recorders are created on the worker, inside
    // callbacks. The two onReward entries differ in signature alone and are recorded under the
    // same name, so tests tell them apart by the number of arguments.
    static const std::map<std::string_view, std::vector<std::pair<std::string, JavaSignature>>>
        methods = {
            {plexa::kInitListener, {{"onResult", {K::String, K::Boolean, K::String, K::String}}}},
            {plexa::kRewardListener, {{"onReward", {K::Double}}, {"onReward", {}}}},
            {plexa::kInterstitialListener, {{"onClosed", {}}}},
            {plexa::kPayListener,
             {{"onPayed", {K::String, K::String}}, {"onError", {K::Int, K::String}}}},
            {plexa::kLoginListener,
             {{"onSuccess", {K::Int, K::String}}, {"onFail", {K::Int, K::String}}}},
            {plexa::kGoldCashOutListener, {{"onResult", {K::String}}}},
            {plexa::kCashoutListener, {{"onResult", {K::Boolean}}}},
            {plexa::kOfferwallListener, {{"onClosed", {}}}},
            {plexa::kGetOfferwallListener, {{"onCredited", {K::Int}}}},
        };
    for (const auto& method : methods.at(iface)) {
      const auto& [name, sig] = method;
      // Captures a plain this: a shared_ptr to itself would form a cycle, and the tests that
      // expect a weak_ptr to expire would fail. The name is copied by an init-capture because
      // C++17 does not let a lambda capture a structured binding directly.
      bind(name, sig, [this, name = name](const JavaArgs& a) {
        // The card's state is sampled here, at the moment of the callback, since by the time the
        // test thread looks the card may have changed.
        Heard h{name, a, std::this_thread::get_id(), cardVisible()};
        {
          // The lock covers the append alone and is released before then_ runs. std::mutex is not
          // recursive, so a then_ that called heard() on this recorder would otherwise block for
          // good.
          std::lock_guard lock(mutex_);
          heard_.push_back(h);
        }
        // The callback is recorded before then_ runs, so nested calls made there find it already
        // in heard_.
        if (then_) then_(h);
      });
    }
  }
  std::vector<Heard> heard() const {
    // Returns a copy made under the lock, so the caller can walk the list while the worker appends
    // to the original. Each call copies again; take one copy when several fields must belong
    // together.
    std::lock_guard lock(mutex_);
    return heard_;
  }
  std::vector<std::string> callbacks() const {
    std::vector<std::string> out;
    for (const Heard& h : heard()) out.push_back(h.callback);
    return out;
  }

 private:
  Then then_;
  mutable std::mutex mutex_;
  std::vector<Heard> heard_;
};

// Builds the JSON by joining strings without escaping, so the arguments must not hold quotes or
// backslashes. The default code is the one the payment cases expect back as the first argument of
// onPayed.
std::string order(std::string productId, std::string code = "6380000000000000001234") {
  return R"({"productId":")" + productId + R"(","devOrderCode":")" + code +
         R"(","serverName":"","user":"","devParams":""})";
}

class SdkStandinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::setLogEcho(false);
    // The log outlives a test, so it is cleared here; otherwise a recentLogContains check could be
    // met by a line from an earlier test.
    engine::clearRecentLog();
    GameTime::publish(0);
    sdk_ = std::make_unique<SdkStandin>(SdkStandin::Mode::Scripted);
    sdk_->start();
  }
  void TearDown() override {
    sdk_.reset();
    GameTime::publish(0);
    engine::setLogEcho(true);
  }
  // One frame: the loop publishes the game time; the test waits for the worker.
  void frameAt(double seconds) {
    // The order matters: the time is published first, then waitIdle acts as the barrier for
    // everything due at that time. A failed ASSERT in a helper leaves the helper, not the test
    // that called it.
    GameTime::publish(seconds);
    ASSERT_TRUE(sdk_->waitIdle());
  }
  std::shared_ptr<Recorder> recorder(std::string_view iface, Recorder::Then then = {}) {
    return std::make_shared<Recorder>(iface, std::move(then));
  }
  std::unique_ptr<SdkStandin> sdk_;
};

TEST_F(SdkStandinTest, InitialStateArrivesAfterATenthOfGameSecondOnTheWorker) {
  auto l = recorder(plexa::kInitListener);
  // The call is made at time 0 and the answer is due at 0.1, so the frame at 0.05 must bring
  // nothing. The late frame at 5 shows that the answer is not repeated.
  ASSERT_TRUE(engine::bridge::callStaticVoid(kClass, "GetInitState", {l}));
  EXPECT_TRUE(l->heard().empty()) << "answered inside the call";
  frameAt(0.05);
  EXPECT_TRUE(l->heard().empty());
  frameAt(0.1);
  ASSERT_EQ(l->heard().size(), 1u);
  // Copies the entry, because heard() returns a temporary vector.
  const Heard h = l->heard()[0];
  EXPECT_EQ(h.args[0], JavaValue(std::string(kDesktopAdvertisingId)));
  EXPECT_EQ(h.args[1], JavaValue(true));
  EXPECT_EQ(h.args[2], JavaValue(std::string(kDesktopNetwork)));
  EXPECT_EQ(h.thread, sdk_->workerThread());
  EXPECT_NE(h.thread, std::this_thread::get_id());
  frameAt(5);
  EXPECT_EQ(l->heard().size(), 1u);
}

TEST_F(SdkStandinTest, AdvertisementsShowTheCardThenAnswer) {
  struct Case {
    const char* method;
    JavaArgs keyArgs;
    std::string_view iface;
    const char* callback;
  };
  const Case cases[] = {
      {"ShowRewardVideoAd", {"激励播放"}, plexa::kRewardListener, "onReward"},
      {"ShowInterstitialAd", {"插屏播放"}, plexa::kInterstitialListener, "onClosed"},
      {"ShowInterstitialAd", {"安全插屏播放", true}, plexa::kInterstitialListener, "onClosed"},
      {"ShowOfferwall", {0}, plexa::kOfferwallListener, "onClosed"},
  };
  // Each call starts at the time the previous case ended, so the checks move along with t: the
  // first case looks at 0.5 and 1.0, the second at 1.5 and 2.0.
  double t = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    auto l = recorder(c.iface);
    // The listener goes last, after the key arguments. The table is const, so the row's arguments
    // are copied before it is added.
    JavaArgs args = c.keyArgs;
    args.push_back(l);
    ASSERT_TRUE(engine::bridge::callStaticVoid(kClass, c.method, args));
    EXPECT_TRUE(cardVisible());
    frameAt(t + 0.5);
    EXPECT_TRUE(cardVisible());
    EXPECT_TRUE(l->heard().empty());
    frameAt(t + 1.0);
    ASSERT_EQ(l->callbacks(), std::vector<std::string>{c.callback});
    // Uses the state noted inside the callback. The check after it sees just the end result and
    // could not tell whether the card closed before or after the answer.
    EXPECT_FALSE(l->heard()[0].cardVisible) << "the card closes before the answer";
    EXPECT_FALSE(cardVisible());
    t += 1.0;
  }
  // The rewarded answer is the revenue form.
  auto l = recorder(plexa::kRewardListener);
  engine::bridge::callStaticVoid(kClass, "ShowRewardVideoAd", {"激励播放", l});
  frameAt(t + 1.0);
  ASSERT_EQ(l->heard().size(), 1u);
  EXPECT_EQ(l->heard()[0].args.size(), 1u);
  EXPECT_EQ(l->heard()[0].args[0].kind(), JavaKind::Double);
}

TEST_F(SdkStandinTest, ReadinessPerKeyAndEveryPlacementReadyByDefault) {
  using engine::bridge::callStaticBoolean;
  EXPECT_TRUE(callStaticBoolean(kClass, "RewardAdIsReady", {"激励准备"}));
  EXPECT_TRUE(callStaticBoolean(kClass, "InterstitialIsReady", {"插屏准备"}));
  EXPECT_TRUE(callStaticBoolean(kClass, "InterstitialIsReady", {"安全插屏准备", true}));
  // Each key has its own flag: turning one interstitial placement off leaves the other ready,
  // although both go through the same method.
  sdk_->setReady("激励准备", false);
  sdk_->setReady("安全插屏准备", false);
  EXPECT_FALSE(callStaticBoolean(kClass, "RewardAdIsReady", {"激励准备"}));
  EXPECT_TRUE(callStaticBoolean(kClass, "InterstitialIsReady", {"插屏准备"}));
  EXPECT_FALSE(callStaticBoolean(kClass, "InterstitialIsReady", {"安全插屏准备", true}));
  // The default decides for keys without a flag of their own. This placement was never set, so it
  // follows the default from true to false.
  sdk_->setDefaultReady(false);
  EXPECT_FALSE(callStaticBoolean(kClass, "InterstitialIsReady", {"插屏准备"}));
}

TEST_F(SdkStandinTest, ScriptedAnswersReachTheListenerAsWritten) {
  struct Case {
    const char* what;
    const char* method;
    std::vector<SdkReply> replies;
    std::vector<std::string> expected;
    JavaArgs lastArgs;
  };
  const Case cases[] = {
      {"two rewards",
       "ShowRewardVideoAd",
       {SdkReply::reward(0.5, 1.0), SdkReply::reward(0.7, 1.5)},
       {"onReward", "onReward"},
       {0.7}},
      {"no answer", "ShowRewardVideoAd", {}, {}, {}},
      {"closed", "ShowInterstitialAd", {SdkReply::closed(0.2)}, {"onClosed"}, {}},
      {"payment success",
       "Pay",
       {SdkReply::paid()},
       {"onPayed"},
       {"6380000000000000001234", "com.torvan.noads"}},
      {"another product",
       "Pay",
       {SdkReply::paidFor("com.torvan.NOADS")},
       {"onPayed"},
       {"6380000000000000001234", "com.torvan.NOADS"}},
      {"payment error", "Pay", {SdkReply::payError(6, "cancelled")}, {"onError"}, {6, "cancelled"}},
      {"paid twice",
       "Pay",
       {SdkReply::paid(0.1), SdkReply::paid(0.2)},
       {"onPayed", "onPayed"},
       {"6380000000000000001234", "com.torvan.noads"}},
  };
  // Every case gets a window of ten game seconds, far beyond the delays written in the table, and
  // the next call starts where that window ends.
  double t = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Replaces the answers the method had from an earlier case. An empty list means that the
    // listener is not called.
    sdk_->setAnswers(c.method, c.replies);
    // The method is a const char*, and comparing two of those with == compares addresses;
    // string_view makes it a comparison of text.
    std::string_view iface = std::string_view(c.method) == "Pay" ? plexa::kPayListener
                             : std::string_view(c.method) == "ShowRewardVideoAd"
                                 ? plexa::kRewardListener
                                 : plexa::kInterstitialListener;
    auto l = recorder(iface);
    JavaArgs args = {std::string_view(c.method) == "Pay" ? order("com.torvan.noads") : "key"};
    args.push_back(l);
    ASSERT_TRUE(engine::bridge::callStaticVoid(kClass, c.method, args));
    frameAt(t + 10);
    EXPECT_EQ(l->callbacks(), c.expected);
    // back() on an empty vector is undefined, and the "no answer" case leaves the vector empty.
    if (!c.expected.empty()) {
      EXPECT_EQ(l->heard().back().args, c.lastArgs);
    }
    EXPECT_EQ(sdk_->pendingAnswers(), 0u);
    t += 10;
  }
}

TEST_F(SdkStandinTest, KeepsEachListenerAliveUntilItsLastAnswer) {
  // The two answers are due at 1 and 2. After reset() the test holds no reference, so what keeps
  // the recorder alive at 1 is the answer still waiting.
  sdk_->setAnswers("ShowRewardVideoAd", {SdkReply::reward(0.1, 1), SdkReply::reward(0.1, 2)});
  auto l = recorder(plexa::kRewardListener);
  std::weak_ptr<Recorder> weak = l;
  engine::bridge::callStaticVoid(kClass, "ShowRewardVideoAd", {"激励播放", l});
  l.reset();
  frameAt(1);
  ASSERT_FALSE(weak.expired());
  EXPECT_EQ(weak.lock()->heard().size(), 1u);
  frameAt(2);
  // Checked right after the barrier, so the worker must have let go of the listener before
  // waitIdle returns, not merely soon afterwards.
  EXPECT_TRUE(weak.expired());
}

TEST_F(SdkStandinTest, JournalRecordsArgumentsListenerAndCallingThread) {
  auto l = recorder(plexa::kLoginListener);
  engine::bridge::callStaticVoid(kClass, "Login", {true, l});
  std::thread other([] {
    engine::bridge::callStaticVoid(kClass, "Event", {"LEVEL", "1|0|1", "ENTER"});
  });
  // Joining here fixes the order of the journal: Event is recorded before the two calls below, so
  // the indexes 0 to 3 are certain.
  other.join();
  engine::bridge::callStaticVoid(kClass, "Vibrator", {std::vector<std::int64_t>{0, 50}});
  engine::bridge::callStaticVoid(kClass, "CreateBanner", {320, 50, false, 10, 0});
  std::vector<SdkCall> j = sdk_->journal();
  ASSERT_EQ(j.size(), 4u);
  EXPECT_EQ(j[0].method, "Login");
  // The journal stores null in the listener's place and keeps its interface name in a separate
  // field, so a recorded call does not hold the listener itself.
  EXPECT_EQ(j[0].args, (JavaArgs{true, JavaValue()}));
  EXPECT_EQ(j[0].listener, plexa::kLoginListener);
  EXPECT_EQ(j[0].thread, std::this_thread::get_id());
  EXPECT_EQ(j[1].method, "Event");
  EXPECT_EQ(j[1].args, (JavaArgs{"LEVEL", "1|0|1", "ENTER"}));
  EXPECT_NE(j[1].thread, std::this_thread::get_id());
  EXPECT_EQ(j[1].listener, "");
  EXPECT_EQ(j[2].args[0].asLongArray(), (std::vector<std::int64_t>{0, 50}));
  EXPECT_EQ(j[3].args, (JavaArgs{320, 50, false, 10, 0}));
  EXPECT_EQ(sdk_->calls("Event").size(), 1u);
  sdk_->clearJournal();
  EXPECT_TRUE(sdk_->journal().empty());
}

TEST_F(SdkStandinTest, BannerIsABarWhileAskedFor) {
  engine::bridge::callStaticVoid(kClass, "CreateBanner", {320, 50, false, 0, 0});
  auto banner = [] {
    for (const auto& o : engine::bridge::overlaySnapshot())
      if (o.name == kBannerOverlay) return o;
    return engine::bridge::Overlay{};
  };
  EXPECT_TRUE(banner().visible);
  EXPECT_EQ(engine::bridge::resolveOverlayRect(banner().rect, 1080, 1920),
            (engine::bridge::PixelRect{0, 0, 320, 50}));
  // With the third argument true the bar is placed from the bottom edge: 1920 high, minus 50 for
  // the bar, minus the offset of 10, gives y = 1860. Calling again moves the bar that is already
  // there.
  engine::bridge::callStaticVoid(kClass, "CreateBanner", {320, 50, true, 10, 0});
  EXPECT_EQ(engine::bridge::resolveOverlayRect(banner().rect, 1080, 1920),
            (engine::bridge::PixelRect{0, 1860, 320, 50}));
  engine::bridge::callStaticVoid(kClass, "ClearBanner", {});
  EXPECT_FALSE(banner().visible);
}

// The SDK test scene calls the SDK again from inside its callbacks.
TEST_F(SdkStandinTest, CallsFromInsideCallbacksDoNotDeadlockAndFollowTheClock) {
  std::shared_ptr<Recorder> cashout, credits;
  // Guards cashout and credits, which the worker assigns inside callbacks and the test thread
  // reads at the end.
  std::mutex m;
  auto onList = [&](const Heard& h) {
    auto c = recorder(plexa::kCashoutListener);
    {
      std::lock_guard lock(m);
      cashout = c;
    }
    EXPECT_FALSE(h.args[0].asString().empty());
    engine::bridge::callStaticVoid(
        kClass, "CashOut",
        {R"({"country":"US"})", 120000, 15, 1400, 29.99, std::shared_ptr<JavaProxy>(c)});
    EXPECT_TRUE(engine::bridge::callStaticBoolean(kClass, "CanPay", {}));
  };
  auto onInit = [&](const Heard&) {
    engine::bridge::callStaticVoid(kClass, "GetGoldCashOut",
                                   {recorder(plexa::kGoldCashOutListener, onList)});
    auto g = recorder(plexa::kGetOfferwallListener);
    {
      std::lock_guard lock(m);
      credits = g;
    }
    engine::bridge::callStaticVoid(kClass, "GetOfferwall", {0, g});
  };
  // The chain runs by game time: init answers at 0.1 and asks for the cash-out list, the list
  // arrives at 0.4 and asks for CashOut, and that answer is in by 0.7. Delays count from the
  // nested call, not from the first one.
  engine::bridge::callStaticVoid(kClass, "GetInitState", {recorder(plexa::kInitListener, onInit)});
  frameAt(0.1);  // init answer; the cash-out list is due 0.3 s later
  ASSERT_EQ(sdk_->calls("GetGoldCashOut").size(), 1u);
  EXPECT_EQ(sdk_->calls("GetGoldCashOut")[0].thread, sdk_->workerThread());
  EXPECT_TRUE(sdk_->calls("CashOut").empty());
  frameAt(0.4);
  ASSERT_EQ(sdk_->calls("CashOut").size(), 1u);
  frameAt(0.7);
  std::lock_guard lock(m);
  ASSERT_TRUE(cashout && credits);
  EXPECT_EQ(cashout->heard().size(), 1u);
  EXPECT_EQ(cashout->heard()[0].args[0], JavaValue(true));
  EXPECT_EQ(credits->callbacks(), std::vector<std::string>{"onCredited"});
}

TEST_F(SdkStandinTest, AnswersDueAtOnceAreAllDeliveredBeforeTheBarrierReturns) {
  // Both answers have a delay of 0. The second is queued while the first is being delivered, so
  // the barrier must look at the queue again after a callback before it reports idle.
  sdk_->setAnswers("GetInitState", {SdkReply::initState("a", false, "n", "g", 0)});
  sdk_->setAnswers("GetGoldCashOut", {SdkReply::result("[]", 0)});
  std::shared_ptr<Recorder> inner = recorder(plexa::kGoldCashOutListener);
  engine::bridge::callStaticVoid(
      kClass, "GetInitState", {recorder(plexa::kInitListener, [&](const Heard&) {
        engine::bridge::callStaticVoid(kClass, "GetGoldCashOut", {inner});
      })});
  frameAt(0);
  EXPECT_EQ(inner->heard().size(), 1u);
}

TEST_F(SdkStandinTest, StopDropsPendingAnswersReleasesListenersAndUnregisters) {
  auto reward = recorder(plexa::kRewardListener);
  auto init = recorder(plexa::kInitListener);
  std::weak_ptr<Recorder> weakReward = reward, weakInit = init;
  engine::bridge::callStaticVoid(kClass, "ShowRewardVideoAd", {"激励播放", reward});
  engine::bridge::callStaticVoid(kClass, "GetInitState", {init});
  engine::bridge::callStaticVoid(kClass, "CreateBanner", {320, 50, false, 0, 0});
  // The test gives up its own references first, so the expiry checks below depend on stop() alone.
  reward.reset();
  init.reset();
  EXPECT_EQ(sdk_->pendingAnswers(), 3u);  // the card's end and two answers
  sdk_->stop();
  EXPECT_TRUE(weakReward.expired());
  EXPECT_TRUE(weakInit.expired());
  EXPECT_EQ(sdk_->pendingAnswers(), 0u);
  EXPECT_TRUE(sdk_->waitIdle());
  EXPECT_FALSE(cardVisible());
  for (const auto& o : engine::bridge::overlaySnapshot()) {
    EXPECT_NE(o.name, kAdCardOverlay);
    EXPECT_NE(o.name, kBannerOverlay);
  }
  // With the class unregistered the call falls back to false and logs the missing class.
  EXPECT_FALSE(engine::bridge::callStaticBoolean(kClass, "CanPay", {}));
  EXPECT_TRUE(engine::recentLogContains("no Java class com.torvan.sdk.TorvanPlexa"));
  sdk_->stop();  // twice is harmless
}

TEST_F(SdkStandinTest, InstallByModeString) {
  sdk_.reset();
  EXPECT_FALSE(installSdkStandin("mobile"));
  EXPECT_TRUE(engine::recentLogContains("unknown mode \"mobile\""));
  EXPECT_FALSE(installSdkStandin("scripted:/nonexistent/sdk.json"));
  EXPECT_EQ(installedSdkStandin(), nullptr);

  std::string path = ::testing::TempDir() + "sdk_script_install.json";
  {
    std::ofstream out(path);
    out << R"({"ready": {"激励准备": false},
               "answers": {"GetInitState": [{"call": "onResult",
                                             "args": ["id-7", false, "net", "grp"], "after": 0.5}]}})";
  }
  ASSERT_TRUE(installSdkStandin("scripted:" + path));
  std::shared_ptr<SdkStandin> sdk = installedSdkStandin();
  ASSERT_TRUE(sdk);
  EXPECT_EQ(sdk->mode(), SdkStandin::Mode::Scripted);
  EXPECT_FALSE(engine::bridge::callStaticBoolean(kClass, "RewardAdIsReady", {"激励准备"}));
  auto l = recorder(plexa::kInitListener);
  engine::bridge::callStaticVoid(kClass, "GetInitState", {l});
  GameTime::publish(0.5);
  sdk->waitIdle();
  ASSERT_EQ(l->heard().size(), 1u);
  EXPECT_EQ(l->heard()[0].args, (JavaArgs{"id-7", false, "net", "grp"}));

  ASSERT_TRUE(installSdkStandin("desktop"));  // replaces the scripted one
  EXPECT_TRUE(engine::bridge::callStaticBoolean(kClass, "RewardAdIsReady", {"激励准备"}));
  shutdownSdkStandin();
  EXPECT_EQ(installedSdkStandin(), nullptr);
  EXPECT_EQ(engine::bridge::findClass(kClass), nullptr);
  std::remove(path.c_str());
}

}  // namespace
}  // namespace standins

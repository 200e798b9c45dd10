// The advertisement and purchase policy against the scripted SDK stand-in, on the
// manual clock: the SDK answers on its worker thread, the continuations run on the
// main thread, one per frame, through GameManager::AdsCallBack.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "data/tables/Tables.h"
#include "engine/core/game_time.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "framework/shell/GameManager.h"
#include "sdk/ShowAdsEvent.h"
#include "server/Network.h"
#include "standins/sdk/sdk_standin.h"

namespace {

using standins::SdkReply;
using standins::SdkStandin;

// Stands in for the game: records tips and music changes, with the thread of each.
class RecordingHost : public IAdsHost {
 public:
  struct Tip {
    std::string text;
    float seconds;
  };
  // Appends to both lists in one call, so tips[i] was shown on the thread tipThreads[i]. The
  // pairing holds only while neither list is cleared alone. The parameter hides the member of the
  // same name, hence this->tips.
  void ShowTips(const std::string& tips, float seconds) override {
    tipThreads.push_back(std::this_thread::get_id());
    this->tips.push_back({tips, seconds});
  }
  // The music list keeps the order of the calls while playing keeps just the latest state, so a
  // test can tell "never touched" from "closed and opened again".
  void CloseBGMusic() override {
    music.push_back("close");
    playing = false;
  }
  void OpenBGMusic() override {
    music.push_back("open");
    playing = true;
  }
  // Answers from a plain field that a test sets before its request. With false, the policy still
  // closes the music for an advertisement but does not open it afterwards.
  bool PlayBGMusic() const override { return playBGMusic; }

  bool playBGMusic = true;
  bool playing = true;
  std::vector<Tip> tips;
  std::vector<std::thread::id> tipThreads;
  std::vector<std::string> music;
};

// The main loop's part of GameManager: one queued action per frame.
class QueueDrain : public engine::Component {
 public:
  // Takes at most one action per frame, which is what the frame arithmetic in the tests rests on:
  // three actions queued together run in frames n, n + 1 and n + 2. An empty action is skipped but
  // still uses up its frame.
  void onFrame() override {
    ActionQueue::Action action;
    if (GameManager::AdsCallBack.TryDequeue(action) && action) action();
  }
};

class AdsPolicy : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::markMainThread();
    // Starts the clock at zero, because the purchase test compares GameTime::now() with an
    // absolute 0.2 s.
    engine::GameTime::publish(0);
    // The queue and curTime are static and outlive a test. A leftover stamp would put the first
    // request of the next test inside the gap, and a leftover action would take a frame's turn.
    GameManager::AdsCallBack.Clear();
    ShowAdsEvent::curTime.reset();
    // The gap is measured on this counter, not on the scene's clock, so stepping frames does not
    // end it in these tests; they set the counter by hand. A first advertisement stamps 10.
    Network::instance->cursertime = 10;
    host = std::make_shared<RecordingHost>();
    ShowAdsEvent::SetHost(host);
    sdk = std::make_unique<SdkStandin>(SdkStandin::Mode::Scripted);
    sdk->setAdSeconds(0.5);
    sdk->start();
    // The drain has to sit on an object of the scene, since it is scene.step() that runs its
    // onFrame.
    scene.createObject("GameManager")->addComponent<QueueDrain>();
  }
  void TearDown() override {
    sdk->stop();
    ShowAdsEvent::SetHost(nullptr);
    GameManager::AdsCallBack.Clear();
  }

  // One frame, then every SDK answer due by now has been delivered.
  void frame() {
    // The step comes first and the wait second. The queue is therefore drained before the answers
    // that fall due at the new time are delivered, so such an answer is queued in this frame and
    // runs in the next. Without the wait, what a test sees after frame() would depend on how fast
    // the worker is.
    scene.step(1.0f / 60);
    ASSERT_TRUE(sdk->waitIdle());
  }
  void frames(int n) {
    // A failed assertion inside frame() leaves only that one call; the loop still goes on to the
    // remaining frames.
    for (int i = 0; i < n; ++i) frame();
  }
  std::vector<std::string> methods() const {
    std::vector<std::string> out;
    for (const auto& c : sdk->journal()) out.push_back(c.method);
    return out;
  }

  engine::Scene scene;
  std::unique_ptr<SdkStandin> sdk;
  std::shared_ptr<RecordingHost> host;
};

// Runs the same reward twice, once for each position of the music switch. The counter stays at 10
// in both rounds, so curTime must be reset at the top of the loop or the second request would fall
// inside the gap and be dropped.
TEST_F(AdsPolicy, RewardRunsItsContinuationOnALaterMainThreadFrame) {
  for (bool musicOn : {true, false}) {
    SCOPED_TRACE(musicOn ? "music switch on" : "music switch off");
    ShowAdsEvent::curTime.reset();
    sdk->clearJournal();
    host->music.clear();
    host->playBGMusic = musicOn;
    sdk->setAnswers("ShowRewardVideoAd", {SdkReply::reward(0.02, 0.1)});
    // A list rather than one id, so that its size also shows how many times the continuation ran.
    std::vector<std::thread::id> ranOn;
    long long ranInFrame = -1;

    ShowAdsEvent::ShowReward("激励准备", "激励播放", [&] {
      ranOn.push_back(std::this_thread::get_id());
      ranInFrame = scene.frameCount();
    });

    // Read with no frame in between: the readiness test and the show call are both made inside
    // ShowReward itself, and so are the closing of the music and the stamp checked below.
    auto journal = sdk->journal();
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[0].method, "RewardAdIsReady");
    EXPECT_EQ(journal[0].args, engine::bridge::JavaArgs{"激励准备"});
    EXPECT_EQ(journal[1].method, "ShowRewardVideoAd");
    EXPECT_EQ(journal[1].args[0], engine::bridge::JavaValue("激励播放"));
    EXPECT_EQ(journal[1].listener, standins::plexa::kRewardListener);
    EXPECT_EQ(host->music, std::vector<std::string>{"close"});
    EXPECT_EQ(ShowAdsEvent::curTime, 10);

    // The reward arrives on the worker within the frame that reaches 0.1 s; the
    // continuation waits in the queue until the next frame's step.
    long long answeredIn = -1;
    // At 1/60 s per frame the answer at 0.1 s is due after about six frames, so 30 is a generous
    // limit that keeps a missing answer from looping for ever. answeredIn then stays -1 and the
    // assertion after the loop fails.
    for (int i = 0; i < 30 && answeredIn < 0; ++i) {
      frame();
      if (GameManager::AdsCallBack.Count() == 1) answeredIn = scene.frameCount();
    }
    ASSERT_GT(answeredIn, 0);
    EXPECT_TRUE(ranOn.empty());
    frame();
    ASSERT_EQ(ranOn.size(), 1u);
    EXPECT_EQ(ranOn[0], std::this_thread::get_id());
    EXPECT_EQ(ranInFrame, answeredIn + 1);
    // The switch governs only the reopening: "close" is recorded in both rounds, "open" only with
    // the switch on.
    EXPECT_EQ(host->music, musicOn ? std::vector<std::string>({"close", "open"})
                                   : std::vector<std::string>({"close"}));
  }
}

// The first reward stamps 10. At 12 and 13 the difference is 2 and 3, both inside the gap; at 14
// it is 4 and a request passes. The end of the gap is thus inclusive: a difference of exactly 3
// still holds back.
TEST_F(AdsPolicy, GapHoldsBackEveryKindForThreeCounterSeconds) {
  // Empty scripts leave the show calls unanswered, so no continuation is queued and the music list
  // keeps its single "close" while the gap is being tested.
  sdk->setAnswers("ShowRewardVideoAd", {});
  sdk->setAnswers("ShowInterstitialAd", {});
  ShowAdsEvent::ShowReward("激励准备", "激励播放", [] {});
  ASSERT_EQ(sdk->calls("ShowRewardVideoAd").size(), 1u);
  sdk->clearJournal();

  // Counter 12: a rewarded request is dropped without a call and without a tip.
  Network::instance->cursertime = 12;
  bool rewarded = false;
  ShowAdsEvent::ShowReward("激励准备", "激励播放", [&] { rewarded = true; });
  // An empty journal means that for a rewarded request the gap is tested before readiness. The
  // interstitial below does it the other way round and asks for readiness even inside the gap.
  EXPECT_TRUE(sdk->journal().empty());
  EXPECT_TRUE(host->tips.empty());

  // Counter 13, still inside the gap: an interstitial continues at once, in this very
  // call, with only the readiness test asked of the SDK and the music untouched.
  Network::instance->cursertime = 13;
  bool opened = false;
  ShowAdsEvent::InstanceAds("插屏准备", "插屏播放", [&] { opened = true; });
  EXPECT_TRUE(opened);
  EXPECT_EQ(methods(), std::vector<std::string>{"InterstitialIsReady"});
  EXPECT_EQ(host->music, std::vector<std::string>{"close"});
  sdk->clearJournal();

  // Counter 14: the rewarded request proceeds and stamps the counter.
  Network::instance->cursertime = 14;
  ShowAdsEvent::ShowReward("激励准备", "激励播放", [] {});
  EXPECT_EQ(methods(), (std::vector<std::string>{"RewardAdIsReady", "ShowRewardVideoAd"}));
  EXPECT_EQ(ShowAdsEvent::curTime, 14);
  // Gives the request dropped at 12 some frames in which to run, showing that it was discarded and
  // not put off until the gap ended.
  frames(3);
  EXPECT_FALSE(rewarded);
}

TEST_F(AdsPolicy, RefusalsByKind) {
  // One row per kind of request: continues says whether the caller's continuation runs although no
  // advertisement was shown, tips whether the player is told. Only the rewarded kind withholds the
  // continuation, as no reward was earned.
  struct Case {
    const char* name;
    std::function<void(ShowAdsEvent::Action)> request;
    bool continues;
    bool tips;
  };
  const std::vector<Case> cases = {
      {"rewarded",
       [](ShowAdsEvent::Action a) { ShowAdsEvent::ShowReward("激励准备", "激励播放", a); }, false,
       true},
      {"interstitial",
       [](ShowAdsEvent::Action a) { ShowAdsEvent::InstanceAds("插屏准备", "插屏播放", a); }, true,
       false},
      {"safe interstitial",
       [](ShowAdsEvent::Action a) {
         ShowAdsEvent::InstanceSafeAds("安全插屏准备", "安全插屏播放", a);
       },
       true, true},
  };
  sdk->setDefaultReady(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host->tips.clear();
    sdk->clearJournal();
    bool ran = false;
    c.request([&] { ran = true; });
    // Two frames are enough for a continuation to run whether it is called at once or goes through
    // the queue, so the check does not depend on which way a kind takes.
    frames(2);
    EXPECT_EQ(ran, c.continues);
    ASSERT_EQ(host->tips.size(), c.tips ? 1u : 0u);
    if (c.tips) {
      EXPECT_EQ(host->tips[0].text, "No ADS");
      EXPECT_EQ(host->tips[0].seconds, 1.0f);
    }
    EXPECT_TRUE(host->music.empty());
    EXPECT_TRUE(host->playing);
    // A refusal leaves no stamp. This is also why the cases can follow one another without a
    // reset: none of them starts a gap for the next.
    EXPECT_FALSE(ShowAdsEvent::curTime.has_value());
    ASSERT_EQ(sdk->journal().size(), 1u);  // the readiness test only
  }
}

// The safe variant uses the same two SDK methods as the plain interstitial and differs by a true
// passed as the second argument, which must be present in both calls.
TEST_F(AdsPolicy, SafeInterstitialAsksWithTheFlag) {
  sdk->setAnswers("ShowInterstitialAd", {SdkReply::closed(0)});
  bool ran = false;
  ShowAdsEvent::InstanceSafeAds("安全插屏准备", "安全插屏播放", [&] { ran = true; });
  auto journal = sdk->journal();
  ASSERT_EQ(journal.size(), 2u);
  EXPECT_EQ(journal[0].method, "InterstitialIsReady");
  EXPECT_EQ(journal[0].args, (engine::bridge::JavaArgs{"安全插屏准备", true}));
  EXPECT_EQ(journal[1].method, "ShowInterstitialAd");
  EXPECT_EQ(journal[1].args[1], engine::bridge::JavaValue(true));
  // An answer with no delay needs one frame to be delivered and queued and one more to run.
  // Closing the advertisement is enough here to continue and reopen the music.
  frames(2);
  EXPECT_TRUE(ran);
  EXPECT_EQ(host->music, (std::vector<std::string>{"close", "open"}));
}

TEST_F(AdsPolicy, BuyOrdersTheAndroidProductAndGrantsOnlyThatExactProduct) {
  const Class_PricingTable& noAds = PricingTable::list().at(51000);
  // One order gets two reports: at 0.1 s for an id that differs from the ordered one only in case,
  // and at 0.3 s for the ordered product. Only the second may grant, so the comparison must stay
  // case-sensitive.
  sdk->setAnswers("Pay", {SdkReply::paidFor("COM.AND.RIXA.MAKER1", 0.1), SdkReply::paid(0.3)});
  int grants = 0;
  long long grantedIn = -1;
  ShowAdsEvent::Buy(noAds, [&] {
    ++grants;
    grantedIn = scene.frameCount();
  });

  auto pays = sdk->calls("Pay");
  ASSERT_EQ(pays.size(), 1u);
  EXPECT_EQ(pays[0].listener, standins::plexa::kPayListener);
  auto order = engine::parseJson(pays[0].args[0].asString());
  ASSERT_TRUE(order);
  // The order code is not known beforehand, so it is taken out of the request and put back into
  // the expected text. It must be checked for emptiness separately, because the digit test also
  // passes for an empty string.
  const std::string code = engine::jsonGetString(*order, "devOrderCode");
  EXPECT_FALSE(code.empty());
  EXPECT_EQ(code.find_first_not_of("0123456789"), std::string::npos);
  // Compares the whole text, so the order of the fields, the absence of spaces and the empty
  // strings for unused fields are all fixed by this test.
  EXPECT_EQ(pays[0].args[0].asString(), R"({"productId":"com.and.rixa.maker1","devOrderCode":")" +
                                            code +
                                            R"(","serverName":"","user":"","devParams":""})");
  EXPECT_TRUE(host->music.empty());  // purchases leave the music alone

  // The report for the upper-case id has been delivered by 0.2 s and queued nothing.
  while (engine::GameTime::now() < 0.2) frame();
  // One pending answer shows that the first report has been used up and the second is still to
  // come, so the zero grants below are the policy's decision and not just a matter of waiting.
  EXPECT_EQ(sdk->pendingAnswers(), 1u);
  EXPECT_EQ(GameManager::AdsCallBack.Count(), 0);
  EXPECT_EQ(grants, 0);

  long long paidIn = -1;
  for (int i = 0; i < 30 && paidIn < 0; ++i) {
    frame();
    if (GameManager::AdsCallBack.Count() == 1) paidIn = scene.frameCount();
  }
  ASSERT_GT(paidIn, 0);
  frame();
  EXPECT_EQ(grants, 1);
  EXPECT_EQ(grantedIn, paidIn + 1);
  // Further frames after the grant, to show that one matching report grants once.
  frames(3);
  EXPECT_EQ(grants, 1);
}

TEST_F(AdsPolicy, PaymentErrorTipsOnTheMainThreadAndGrantsNothing) {
  sdk->setAnswers("Pay", {SdkReply::payError(3, "cancelled", 0.05)});
  bool granted = false;
  ShowAdsEvent::Buy(PricingTable::list().at(51001), [&] { granted = true; });
  // Eight frames are about 0.13 s, enough for the error at 0.05 s and the frame after it in which
  // the queued tip is shown.
  frames(8);
  EXPECT_FALSE(granted);
  ASSERT_EQ(host->tips.size(), 1u);
  EXPECT_EQ(host->tips[0].text, "Payment failed");
  EXPECT_EQ(host->tips[0].seconds, 1.0f);
  EXPECT_EQ(host->tipThreads[0], std::this_thread::get_id());
}

TEST_F(AdsPolicy, AnswersInARowRunOnConsecutiveFramesInAnswerOrder) {
  // Three orders answered at the same moment, and one order reported twice.
  sdk->setAnswers("Pay", {SdkReply::paid(0.1)});
  std::vector<std::pair<std::string, long long>> ran;
  // All three orders go out at the same counter value, so one purchase does not hold back the
  // next. The continuation copies id, since the loop variable is gone by the time it runs.
  for (const char* id : {"a", "b", "c"}) {
    Class_PricingTable row;
    row.itemAndID = id;
    ShowAdsEvent::Buy(row, [&ran, id, this] { ran.emplace_back(id, scene.frameCount()); });
  }
  frames(12);
  ASSERT_EQ(ran.size(), 3u);
  EXPECT_EQ(ran[0].first, "a");
  EXPECT_EQ(ran[1].first, "b");
  EXPECT_EQ(ran[2].first, "c");
  EXPECT_EQ(ran[1].second, ran[0].second + 1);
  EXPECT_EQ(ran[2].second, ran[1].second + 1);

  ran.clear();
  sdk->setAnswers("Pay", {SdkReply::paid(0.1), SdkReply::paid(0.1)});
  Class_PricingTable twice;
  twice.itemAndID = "twice";
  ShowAdsEvent::Buy(twice, [&] { ran.emplace_back("twice", scene.frameCount()); });
  frames(12);
  // Reports are not merged: an order reported twice runs its continuation twice, in contrast to
  // the single grant for the single matching report above.
  EXPECT_EQ(ran.size(), 2u);
}

// Restor neither calls the SDK nor queues anything, so its continuation does not run. A caller
// must not wait for it.
TEST_F(AdsPolicy, RestoreNeverAnswers) {
  bool restored = false;
  ShowAdsEvent::Restor(PricingTable::list().at(51000), [&] { restored = true; });
  frames(5);
  EXPECT_FALSE(restored);
  EXPECT_TRUE(sdk->journal().empty());
}

}  // namespace

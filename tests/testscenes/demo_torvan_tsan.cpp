// The SDK test scene's component against the scripted stand-in: its creation calls,
// the sequence each init answer starts on the SDK's thread, and an empty option list.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_time.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "standins/sdk/sdk_standin.h"
#include "testscenes/DemoTorvan.h"

namespace {

using engine::bridge::JavaArgs;
using standins::SdkReply;
using standins::SdkStandin;

class DemoScene : public ::testing::Test {
 protected:
  // Marks the test's thread as the main one and resets the clock before a test creates its
  // component.
  void SetUp() override {
    engine::markMainThread();
    engine::GameTime::publish(0);
    sdk.start();
  }
  void TearDown() override { sdk.stop(); }

  void run(int frames) {
    for (int i = 0; i < frames; ++i) {
      scene.step(1.0f / 60);
      ASSERT_TRUE(sdk.waitIdle());
    }
  }
  std::vector<std::string> methods() const {
    std::vector<std::string> out;
    for (const auto& c : sdk.journal()) out.push_back(c.method);
    return out;
  }
  std::size_t count(const std::string& m) const { return sdk.calls(m).size(); }

  engine::Scene scene;
  SdkStandin sdk{SdkStandin::Mode::Scripted};
};

TEST_F(DemoScene, CreationSendsTheInitRequestAndTheEvents) {
  // With no answers scripted and no frame run, the journal holds just what creating the component
  // sends.
  sdk.setAnswers("GetInitState", {});
  scene.createObject("Demo")->addComponent<DemoTorvan>();
  auto j = sdk.journal();
  ASSERT_EQ(j.size(), 4u);
  EXPECT_EQ(j[0].method, "GetInitState");
  EXPECT_EQ(j[1].args, (JavaArgs{"LEVEL", "1|0|1", "ENTER"}));
  EXPECT_EQ(j[2].args, (JavaArgs{"LEVEL", "1", "PASS"}));
  EXPECT_EQ(j[3].args, (JavaArgs{"CUSTOM", "key", "value"}));
}

TEST_F(DemoScene, EveryInitAnswerStartsTheWholeSequenceOnTheSdkThread) {
  // Two answers to one request: the sequence must run once for each of them.
  sdk.setAnswers("GetInitState", {SdkReply::initState("ad", true, "net", "grp", 0.05),
                                  SdkReply::initState("ad", true, "net", "grp", 0.1)});
  scene.createObject("Demo")->addComponent<DemoTorvan>();
  // 150 frames are 2.5 s of scene time.
  run(150);  // the offer wall closes after the stand-in's advertisement time
  for (const char* m : {"GetGoldCashOut", "GetOfferwall", "Pay", "Login", "GuestLogin", "Logout",
                        "CashOut", "ShowOfferwall"}) {
    SCOPED_TRACE(m);
    // GetOfferwall is expected twice per init answer, so 2 x 2 = 4, and the others once, so 2. The
    // std::string makes this a comparison of text rather than of pointers.
    EXPECT_EQ(count(m), m == std::string("GetOfferwall") ? 4u : 2u);
  }
  const auto worker = sdk.workerThread();
  for (const auto& c : sdk.calls("Pay")) {
    EXPECT_EQ(c.thread, worker);
    auto order = engine::parseJson(c.args[0].asString());
    // Ends the test here if the order is not valid JSON, since the lines below dereference it.
    ASSERT_TRUE(order);
    EXPECT_EQ(engine::jsonGetString(*order, "productId"), "id1");
    EXPECT_EQ(engine::jsonGetString(*order, "serverName"), "s1");
    EXPECT_EQ(engine::jsonGetString(*order, "user"), "user123");
    EXPECT_EQ(engine::jsonGetString(*order, "devParams"), "111222");
  }
  auto cashouts = sdk.calls("CashOut");
  // Guards the indexing of cashouts[0] below.
  ASSERT_FALSE(cashouts.empty());
  EXPECT_EQ(cashouts[0].args[1], engine::bridge::JavaValue(120000));
  EXPECT_EQ(cashouts[0].args[4], engine::bridge::JavaValue(29.99));
  EXPECT_EQ(sdk.calls("Login")[0].args[0], engine::bridge::JavaValue(true));
}

TEST_F(DemoScene, AnEmptyOptionListEndsTheCashOutStep) {
  sdk.setAnswers("GetInitState", {SdkReply::initState("ad", false, "net", "", 0.05)});
  // The request succeeds but offers nothing to choose from, so neither CashOut nor the later
  // ShowOfferwall may follow.
  sdk.setAnswers("GetGoldCashOut", {SdkReply::result("[]", 0.05)});
  scene.createObject("Demo")->addComponent<DemoTorvan>();
  // 60 frames give one second of scene time, so the zero counts below are checked after the
  // answers have had frames to arrive in.
  run(60);
  EXPECT_EQ(count("GetGoldCashOut"), 1u);
  EXPECT_EQ(count("CashOut"), 0u);
  EXPECT_EQ(count("ShowOfferwall"), 0u);
  EXPECT_EQ(count("GetOfferwall"), 1u);  // the one the init answer asks for
}

}  // namespace

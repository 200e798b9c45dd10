// The framework's seconds counter advanced by KypFW, and the start-up report's single
// callback slot.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/scene.h"
#include "server/KypFW.h"
#include "server/Network.h"

namespace {

TEST(KypFWClock, CountsAtMostOneSecondPerFrame) {
  engine::Scene scene;
  KypFW* fw = Network::GetKypFW();
  ASSERT_NE(fw, nullptr);
  EXPECT_EQ(fw->object()->name(), "KypFW");
  EXPECT_EQ(Network::GetKypFW(), fw);
  Network::instance->cursertime = 0;

  struct Step {
    float dt;
    std::int64_t counter;
    float left;
  };
  // A long frame counts one second and leaves the rest for the next frames.
  const std::vector<Step> steps = {
      {2.5f, 1, 1.5f}, {0.016f, 2, 0.516f}, {0.016f, 2, 0.532f}, {0.5f, 3, 0.032f}};
  for (const Step& s : steps) {
    scene.step(s.dt);
    EXPECT_EQ(Network::instance->cursertime, s.counter);
    EXPECT_NEAR(fw->lastdelta, s.left, 1e-4);
  }
  scene.shutdown();
}

TEST(GameInitState, OnlyTheLastWaitingCallbackIsCalledOnceWhenCodeOneArrives) {
  Network net;
  std::vector<std::string> calls;
  net.GetGameInitState([&](const Network::GameInitState&) { calls.push_back("first"); });
  net.GetGameInitState([&](const Network::GameInitState& s) {
    calls.push_back(s.options1 ? "second on" : "second off");
  });

  net.OnGameInitReply(false, engine::Json());                                    // transport
  net.OnGameInitReply(true, engine::Json::parse(R"({"code":-1,"otpion1":1})"));  // refused
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(net.gameInitState, nullptr);

  net.OnGameInitReply(true, engine::Json::parse(R"({"code":1,"otpion1":1})"));
  EXPECT_EQ(calls, std::vector<std::string>{"second on"});

  // With the state held, a later request is answered at once, within the call.
  net.GetGameInitState([&](const Network::GameInitState&) { calls.push_back("later"); });
  EXPECT_EQ(calls, (std::vector<std::string>{"second on", "later"}));
}

TEST(GameInitState, ReplyMembers) {
  struct Case {
    const char* reply;
    bool options1;
    bool needUpdate;
  };
  const std::vector<Case> cases = {
      {R"({"code":1})", false, false},
      {R"({"code":1,"otpion1":1})", true, false},
      {R"({"code":1,"otpion1":0,"update":1,"storeid":"com.x","level":3})", false, true},
      {R"({"code":1,"otpion1":"yes","update":"1"})", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    Network net;
    net.GetGameInitState({});  // an empty callback only empties the slot
    net.OnGameInitReply(true, engine::Json::parse(c.reply));
    ASSERT_NE(net.gameInitState, nullptr);
    EXPECT_EQ(net.gameInitState->options1, c.options1);
    EXPECT_EQ(net.gameInitState->needUpdate, c.needUpdate);
    EXPECT_EQ(net.needUpdate, c.needUpdate);
    if (c.needUpdate) {
      EXPECT_EQ(net.gameInitState->storeid, "com.x");
      EXPECT_EQ(net.updatelevel, 3);
    }
  }
}

}  // namespace

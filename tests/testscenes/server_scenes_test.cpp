// The server test scenes' own logic: the progress label, the image grid, the guest
// password, and demoLogin's bounded retries against the server stand-in.
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "server/ServerConfig.h"
#include "tests/server/live_server.h"
#include "testscenes/NetworkTest.h"
#include "testscenes/demoLogin.h"

namespace {

TEST(NetworkTestScene, TheProgressLabelIsTheWholePercentBelowTheFraction) {
  const struct {
    double fraction;
    const char* label;
  } cases[] = {{0, "0%"}, {1200.0 / 4800.0, "25%"}, {0.999, "99%"}, {1, "100%"}, {-0.0, "0%"}};
  for (const auto& c : cases) EXPECT_EQ(NetworkTest::Percent(c.fraction), c.label) << c.fraction;
}

TEST(NetworkTestScene, SpritesBeyondTheGridAreNotShown) {
  engine::Scene scene;
  NetworkTest* t = scene.createObject("NetworkTest")->addComponent<NetworkTest>();
  engine::UIImage* a = scene.createObject("A")->addComponent<engine::UIImage>();
  engine::UIImage* b = scene.createObject("B")->addComponent<engine::UIImage>();
  t->imgList = {a, b};
  auto sprite = [](int n) {
    engine::Image img(1, 1);
    return engine::Sprite::fromImage("s" + std::to_string(n), std::move(img));
  };
  const auto s0 = sprite(0), s1 = sprite(1), s2 = sprite(2);
  t->ShowImage(s0);
  t->ShowImage(s1);
  t->ShowImage(s2);
  EXPECT_EQ(a->sprite, s0);
  EXPECT_EQ(b->sprite, s1);
  EXPECT_EQ(t->imgIndex, 2);
  scene.shutdown();
}

TEST(DemoLoginScene, TheGuestPasswordIsTheHexHmacOfTheGuestId) {
  // RFC 4231, test case 2.
  EXPECT_EQ(demoLogin::GuestPassword("what do ya want for nothing?", "Jefe"),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
  EXPECT_EQ(demoLogin::GuestPassword("guest", ""), "");
  EXPECT_EQ(demoLogin::GuestPassword("", "key"), "");
}

class DemoLoginRetries : public server_test::LiveServer {
 protected:
  void TearDown() override {
    ServerConfig::cur_serverurl.clear();
    Network::instance->server_list.reset();
    LiveServer::TearDown();
  }
};

TEST_F(DemoLoginRetries, AFailedStepIsStartedAgainThreeTimesTwoSecondsApartThenStops) {
  Network::instance->server_list = engine::Json::array();
  Network::instance->userdata.username = "guest";
  server_->setAnswer("serloginurl", {{"code", -2}});  // refused: a failure at once
  demoLogin* demo = scene_->createObject("demo")->addComponent<demoLogin>();
  engine::Text* tips = scene_->createObject("txtTips")->addComponent<engine::Text>();
  tips->text = "Signing in...";
  demo->txtTips = tips;
  demo->SetServer();
  Settle();
  EXPECT_EQ(server_->count("serloginurl"), 1u);
  for (std::size_t attempt = 2; attempt <= 4; ++attempt) {
    SCOPED_TRACE(attempt);
    Advance(1.5f);
    EXPECT_EQ(server_->count("serloginurl"), attempt - 1);
    Advance(0.5f);
    EXPECT_EQ(server_->count("serloginurl"), attempt);
  }
  EXPECT_TRUE(demo->stopped());
  EXPECT_FALSE(demo->finished());
  Advance(10);
  EXPECT_EQ(server_->count("serloginurl"), 4u);
  EXPECT_TRUE(engine::recentLogContains("demoLogin: SetServer failed 4 times; stopped"));
  EXPECT_EQ(tips->text, "Sign-in stopped: SetServer failed 4 times");
}

// The cloud-save chain of the network scene (its button), against the stand-in.
class CloudSaveChain : public server_test::LiveServer {
 protected:
  void SetUp() override {
    LiveServer::SetUp();
    ServerConfig::cur_serverurl = ServerConfig::ServerUrlFor("s4");
    Network::instance->userdata.username = "alice";
    Network::instance->userdata.secret = "game-secret-1";
    engine::SceneObject* o = scene_->createObject("NetworkTest");
    test_ = o->addComponent<NetworkTest>();
    test_->btnNickname = scene_->createObject("btnNickname")->addComponent<engine::Button>();
    Step();  // the start hook binds the buttons
  }
  void TearDown() override {
    ServerConfig::cur_serverurl.clear();
    LiveServer::TearDown();
  }
  void Press() {
    engine::clearRecentLog();
    test_->btnNickname->onClick.invoke();
    for (int i = 0; i < 4; ++i) Step();
  }
  NetworkTest* test_ = nullptr;
};

TEST_F(CloudSaveChain, ASaveThatIsNotStoredOrALoadOfTheWrongShapeEndsTheChain) {
  using standins::ServerFault;
  const engine::Json noSave = {{"code", -1}, {"gamedata_pwd", "save-pw-1"}};
  struct Case {
    const char* name;
    engine::Json load;  // the load's answer
    engine::Json save;  // the save's answer (null: the stand-in's own)
    ServerFault saveFault;
    const char* logged;  // the failure line's start
    const char* shown;   // a part of the reply that the line shows
  };
  const std::vector<Case> cases = {
      {"a refused save",
       noSave,
       {{"code", -3}},
       {},
       "NetworkTest: the cloud save failed: ",
       R"("code":-3)"},
      {"an unreadable save reply",
       noSave,
       nullptr,
       {ServerFault::Kind::BadSignature},
       "NetworkTest: the cloud save failed: ",
       "null"},
      {"a load of the wrong shape",
       {{"code", 1},
        {"gamedata_data", Network::PackSave(engine::Json::array({1, 2, 3}))},
        {"gamedata_savever", 2},
        {"gamedata_pwd", "save-pw-2"}},
       nullptr,
       {},
       "NetworkTest: the cloud save is not a test record: ",
       "\"gamedata_pwd\":\"***\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server_->clearJournal();
    server_->clearAllAnswers();
    server_->clearFaults();
    server_->setAnswer("loaddataurl", c.load);
    if (!c.save.is_null()) server_->setAnswer("savedataurl", c.save);
    if (c.saveFault.kind != ServerFault::Kind::None) server_->setFault("savedataurl", c.saveFault);
    Press();
    std::string line;
    for (const auto& m : engine::recentLog())
      if (m.text.rfind(c.logged, 0) == 0) line = m.text;
    EXPECT_NE(line.find(c.shown), std::string::npos) << line;
    EXPECT_EQ(line.find("save-pw-"), std::string::npos) << line;
    EXPECT_FALSE(engine::recentLogContains("存档成功"));
    EXPECT_FALSE(engine::recentLogContains("loaded save"));
    EXPECT_EQ(server_->count("setnickname"), 0u) << "the chain went on";
  }

  // A stored save goes on to the nickname.
  server_->clearAllAnswers();
  server_->clearFaults();
  server_->setAnswer("loaddataurl", noSave);
  server_->setAnswer("savedataurl", {{"code", 1}});
  Press();
  EXPECT_TRUE(engine::recentLogContains("存档成功:"));
  EXPECT_EQ(server_->count("setnickname"), 1u);
}

}  // namespace

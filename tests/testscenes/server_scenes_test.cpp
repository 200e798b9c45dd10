// The server test scenes' own logic: the progress label, the image grid, the guest
// password, and demoLogin's bounded retries against the server stand-in.
#include <gtest/gtest.h>

#include "engine/ui/image.h"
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
}

}  // namespace

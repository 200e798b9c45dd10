// The server stand-in's threads at once: clients on many connections, answers held back by
// delays and trickles on the clock thread, the test API from another thread, and a stop
// while answers are still held.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "tests/standins/server_test_support.h"

namespace standins {
namespace {

namespace fs = std::filesystem;

TEST(ServerStandinThreads, ClientsHoldsTheTestApiAndAStopTogether) {
  const fs::path top = testing::makeTempDir("server_standin_tsan");
  ASSERT_FALSE(top.empty());
  std::string file(40000, 'f');
  std::ofstream(top / "slow.bin", std::ios::binary) << file;
  ServerStandinOptions o;
  o.appId = "com.test.app";
  o.staticDir = top;
  auto f = std::make_unique<testing::StandinFixture>(o);
  ASSERT_TRUE(f->started) << f->startError;
  f->server->setStaticFault("slow.bin", StaticFault::Trickle);
  ServerFault shortDelay;
  shortDelay.kind = ServerFault::Kind::Delay;
  shortDelay.seconds = 0.05;
  f->server->setFault("feedback", shortDelay);
  const int port = f->server->port();

  std::atomic<int> answered{0};
  std::vector<std::thread> clients;
  for (int t = 0; t < 6; ++t) {
    clients.emplace_back([&, t] {
      for (int i = 0; i < 5; ++i) {
        testing::Form form;
        form.fields = {{"time", std::to_string(t * 100 + i)}, {"msg", "m"}};
        const bool delayed = (t + i) % 2 == 0;
        auto r =
            f->post(testing::apiHost(),
                    delayed ? "/api/feedback.php?act=feedback" : "/api/zsly.php?act=log", form);
        if (r.json.is_object() && r.json["code"] == 1) ++answered;
      }
      auto slow = testing::rawRequest(
          port, "GET /uploadfiles/com.test.app/slow.bin HTTP/1.1\r\nHost: " + testing::orderHost() +
                    "\r\nConnection: close\r\n\r\n");
      if (slow.status == 200 && slow.body.size() == 40000) ++answered;
    });
  }
  // The test API from this thread meanwhile.
  for (int i = 0; i < 50; ++i) {
    f->server->count("log");
    f->server->journal();
    f->server->setAnswer("mail", {{"code", 1}});
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  for (auto& c : clients) c.join();
  EXPECT_EQ(answered.load(), 6 * 5 + 6);

  // Answers held for 30 s, then a stop: every client gets its end at once.
  ServerFault longDelay;
  longDelay.kind = ServerFault::Kind::Delay;
  longDelay.seconds = 30;
  f->server->setFault("log", longDelay);
  const std::size_t before = f->server->count("log");
  std::atomic<int> ended{0};
  std::vector<std::thread> held;
  for (int t = 0; t < 4; ++t) {
    held.emplace_back([&] {
      testing::Form form;
      form.fields = {{"time", "1"}};
      f->post(testing::apiHost(), "/api/zsly.php?act=log", form, 20);
      ++ended;
    });
  }
  while (f->server->count("log") < before + 4)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const auto stopAt = std::chrono::steady_clock::now();
  f->server->stop();
  for (auto& h : held) h.join();
  EXPECT_EQ(ended.load(), 4);
  EXPECT_LT(std::chrono::steady_clock::now() - stopAt, std::chrono::seconds(10));
  f.reset();
  fs::remove_all(top);
}

}  // namespace
}  // namespace standins

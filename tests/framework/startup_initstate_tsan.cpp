// The SDK's initial-state answer crosses from the stand-in's thread to the main
// thread through GameManager::AdsCallBack.
#include <gtest/gtest.h>

#include <thread>

#include "startup_fixture.h"

namespace startup_test {
namespace {

TEST_F(GameBoot, InitialStateAnswerIsStoredOnTheMainThread) {
  Boot();
  gm->playerManager->adid = "";
  int frames = 0;
  while (gm->playerManager->adid.empty() && frames < 120) {
    Frames(1);
    sdk->waitIdle();
    ++frames;
  }
  EXPECT_EQ(gm->playerManager->adid, standins::kDesktopAdvertisingId);
  EXPECT_EQ(gm->playerManager->chanel, standins::kDesktopNetwork);
}

TEST_F(GameBoot, ProducerThreadsAndTheFrameLoopShareTheQueue) {
  Boot();
  std::atomic<int> ran{0};
  std::thread producer([&] {
    for (int i = 0; i < 50; ++i) GameManager::AdsCallBack.Enqueue([&ran] { ++ran; });
  });
  for (int i = 0; i < 30; ++i) Frames(1);
  producer.join();
  Frames(60);
  EXPECT_EQ(ran.load(), 50);
}

}  // namespace
}  // namespace startup_test

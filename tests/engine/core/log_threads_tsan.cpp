/*
 * Checks that log messages record their thread and a stack trace, and that they reach subscribers
 * in the right place. Main-thread messages are delivered during the log call, while those from
 * another thread wait until pumpLog.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/log.h"

// Frames with external linkage, so their names appear in the stack traces.
__attribute__((noinline)) void charmakerLogTestWorkerFrame() {
  engine::logError("from the worker");
  asm volatile("");  // not a tail call: this frame stays on the stack
}
__attribute__((noinline)) void charmakerLogTestMainFrame() {
  engine::logWarning("from the main thread");
  asm volatile("");
}

namespace engine {
namespace {

class LogThreads : public ::testing::Test {
 protected:
  void SetUp() override {
    markMainThread();
    setLogEcho(false);
    // The callback captures this, so TearDown has to unsubscribe before the fixture is destroyed.
    id_ = subscribeLog([this](const LogMessage& m) { seen_.push_back(m); });
  }
  void TearDown() override {
    unsubscribeLog(id_);
    setLogEcho(true);
  }
  int id_ = 0;
  // Needs no lock, because worker messages are delivered by pumpLog on the test's own thread.
  std::vector<LogMessage> seen_;
};

TEST_F(LogThreads, MessagesKnowTheirThreadAndCarryItsStackTrace) {
  charmakerLogTestMainFrame();
  ASSERT_EQ(seen_.size(), 1u) << "main-thread messages arrive at once";
  EXPECT_TRUE(seen_[0].mainThread);
  EXPECT_NE(seen_[0].stackTrace.find("charmakerLogTestMainFrame"), std::string::npos)
      << seen_[0].stackTrace;
  EXPECT_EQ(seen_[0].stackTrace.find("charmakerLogTestWorkerFrame"), std::string::npos);
  EXPECT_EQ(seen_[0].stackTrace.find("currentStackTrace"), std::string::npos)
      << "the trace starts at the caller";

  // Joining first means the worker has already logged, so the unchanged count shows queuing and
  // not mere timing.
  std::thread(charmakerLogTestWorkerFrame).join();
  EXPECT_EQ(seen_.size(), 1u) << "another thread's message waits for the frame";
  pumpLog();
  ASSERT_EQ(seen_.size(), 2u);
  const LogMessage& w = seen_[1];
  EXPECT_EQ(w.type, LogType::Error);
  EXPECT_EQ(w.text, "from the worker");
  EXPECT_FALSE(w.mainThread);
  EXPECT_NE(w.stackTrace.find("charmakerLogTestWorkerFrame"), std::string::npos) << w.stackTrace;
  // The trace must be taken when the worker logs; one taken during pumpLog would show this test's
  // frames.
  EXPECT_EQ(w.stackTrace.find("LogThreads"), std::string::npos)
      << "the worker's own stack, not the test's";
  pumpLog();
  EXPECT_EQ(seen_.size(), 2u) << "delivered once";
}

TEST_F(LogThreads, AGivenStackTraceIsKept) {
  // A trace passed in by the caller replaces the captured one unchanged.
  log(LogType::Exception, "boom", "at Game.Update ()\n");
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_EQ(seen_[0].stackTrace, "at Game.Update ()\n");
  EXPECT_EQ(seen_[0].type, LogType::Exception);
}

}  // namespace
}  // namespace engine

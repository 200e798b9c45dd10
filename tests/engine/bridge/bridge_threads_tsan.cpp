/*
 * Exercises the Java bridge with real threads. In the first test a fake static method hands its
 * listener to a new thread, which calls it back while the test waits. In the second, four threads
 * keep calling a static method while a fifth registers and unregisters its class and changes an
 * overlay. Both tests use the same class name in the shared registry, so each unregisters its
 * class at the end.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/bridge/bridge.h"
#include "engine/bridge/overlay.h"
#include "engine/core/log.h"

namespace engine::bridge {
namespace {

constexpr const char* kSdk = "test.threads.Sdk";
constexpr const char* kDone = "test.threads.Sdk$Done";

// A listener that waits until the Java side has called it.
class DoneListener : public JavaProxy {
 public:
  DoneListener() : JavaProxy(kDone) {
    bind("onDone", {JavaKind::String, JavaKind::Int}, [this](const JavaArgs& a) {
      std::lock_guard lock(mutex_);
      text_ = a[0].asString();
      code_ = a[1].asInt();
      thread_ = std::this_thread::get_id();
      done_ = true;
      cv_.notify_all();
    });
  }
  // The handler sets done_ under the same mutex, so a callback that arrives before wait() is not
  // missed: the predicate is then already true. The other fields are written before done_ and may
  // be read without the lock afterwards.
  void wait() {
    std::unique_lock lock(mutex_);
    cv_.wait(lock, [&] { return done_; });
  }
  std::mutex mutex_;
  std::condition_variable cv_;
  bool done_ = false;
  std::string text_;
  int code_ = 0;
  std::thread::id thread_;
};

TEST(BridgeThreadsTest, ProxyIsCalledByNameOnTheJavaSidesThread) {
  std::vector<std::thread> javaThreads;
  std::mutex threadsMutex;
  auto cls = std::make_shared<JavaClass>(kSdk);
  cls->addStatic("start", {JavaKind::String, JavaParam::listener(kDone)}, [&](const JavaArgs& a) {
    std::shared_ptr<JavaProxy> l = a[1].asListener();
    std::string text = a[0].asString();
    std::lock_guard lock(threadsMutex);
    // The thread copies l and text, because it may run after this call and its arguments have
    // ended.
    javaThreads.emplace_back([l, text] { l->invoke("onDone", {text + "!", 7}); });
    return JavaValue();
  });
  registerClass(cls);
  auto listener = std::make_shared<DoneListener>();
  ASSERT_TRUE(callStaticVoid(kSdk, "start", {"go", listener}));
  listener->wait();
  {
    std::lock_guard lock(threadsMutex);
    // A std::thread destroyed while joinable ends the process, so the join must come before
    // javaThreads goes out of scope. The callback thread does not take threadsMutex, so joining
    // under it cannot deadlock.
    for (std::thread& t : javaThreads) t.join();
  }
  EXPECT_EQ(listener->text_, "go!");
  EXPECT_EQ(listener->code_, 7);
  EXPECT_NE(listener->thread_, std::this_thread::get_id());
  unregisterClass(cls);
}

TEST(BridgeThreadsTest, RegistryAndOverlaysTakeCallsFromManyThreads) {
  setLogEcho(false);
  auto cls = std::make_shared<JavaClass>(kSdk);
  std::atomic<int> calls{0};
  cls->addStatic("count", {}, [&](const JavaArgs&) {
    ++calls;
    return JavaValue(true);
  });
  std::atomic<bool> stop{false};
  std::thread churn([&] {
    for (int i = 0; i < 200; ++i) {
      registerClass(cls);
      setOverlay({"churn", OverlayRect::pixels(0, 0, float(i), 1), {}, "AD", i % 2 == 0});
      unregisterClass(cls);
    }
    // Registered once more before stop is set, so the class is present for the last call below.
    registerClass(cls);
    stop = true;
  });
  std::vector<std::thread> callers;
  std::atomic<int> answered{0};
  for (int t = 0; t < 4; ++t) {
    callers.emplace_back([&] {
      while (!stop) {
        if (callStaticBoolean(kSdk, "count", {})) ++answered;
        (void)overlaySnapshot();
      }
    });
  }
  churn.join();
  for (std::thread& t : callers) t.join();
  // Read after the joins, when neither counter moves. They match only if each run of the lambda
  // delivered its true to the caller that asked.
  EXPECT_EQ(answered.load(), calls.load());
  EXPECT_TRUE(callStaticBoolean(kSdk, "count", {}));
  unregisterClass(cls);
  removeOverlay("churn");
  setLogEcho(true);
}

}  // namespace
}  // namespace engine::bridge

#include "standins/sdk/sdk_standin.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include "engine/bridge/overlay.h"
#include "engine/codec/file_io.h"
#include "engine/core/game_time.h"
#include "engine/core/log.h"

namespace standins {

using engine::bridge::JavaArgs;
using engine::bridge::JavaClass;
using engine::bridge::JavaKind;
using engine::bridge::JavaParam;
using engine::bridge::JavaProxy;
using engine::bridge::JavaSignature;
using engine::bridge::JavaValue;

// ---- replies ----

SdkReply SdkReply::initState(std::string adid, bool organic, std::string network,
                             std::string adgroup, double after) {
  return {"onResult", {std::move(adid), organic, std::move(network), std::move(adgroup)}, after};
}
SdkReply SdkReply::reward(double revenue, double after) { return {"onReward", {revenue}, after}; }
SdkReply SdkReply::closed(double after) { return {"onClosed", {}, after}; }
SdkReply SdkReply::paid(double after) {
  return {"onPayed", {"$devOrderCode", "$productId"}, after};
}
SdkReply SdkReply::paidFor(std::string productId, double after) {
  return {"onPayed", {"$devOrderCode", std::move(productId)}, after};
}
SdkReply SdkReply::payError(int code, std::string message, double after) {
  return {"onError", {code, std::move(message)}, after};
}
SdkReply SdkReply::loginSuccess(std::string uid, double after) {
  return {"onSuccess", {1, std::move(uid)}, after};
}
SdkReply SdkReply::loginFail(int code, std::string error, double after) {
  return {"onFail", {code, std::move(error)}, after};
}
SdkReply SdkReply::result(JavaValue value, double after) {
  return {"onResult", {std::move(value)}, after};
}
SdkReply SdkReply::credited(int credits, double after) { return {"onCredited", {credits}, after}; }

// ---- the stand-in ----

namespace {

constexpr const char* kCashOutOptions =
    R"([{"country":"US","abbr":"USD","amount":29.99,"gold":120000,"days":15,"watch":1400},)"
    R"({"country":"US","abbr":"USD","amount":9.99,"gold":40000,"days":7,"watch":500}])";

// An answer is due when the game clock has reached its time, give or take the
// rounding of a clock that adds up frame steps.
constexpr double kClockSlack = 1e-9;

// How long the worker sleeps between looks at the game clock while answers wait.
constexpr auto kClockPoll = std::chrono::milliseconds(4);

JavaParam listenerOf(std::string_view iface) { return JavaParam::listener(std::string(iface)); }

}  // namespace

struct SdkStandin::Impl : std::enable_shared_from_this<SdkStandin::Impl> {
  struct Event {
    std::shared_ptr<JavaProxy> listener;  // kept alive until this answer is delivered
    std::string callback;
    JavaArgs args;
    std::function<void()> action;  // the stand-in's own step, run before the callback
  };
  using Queue = std::map<std::pair<double, std::uint64_t>, Event>;

  explicit Impl(Mode m) : mode(m) {}

  const Mode mode;

  mutable std::mutex mutex;
  std::condition_variable wake;  // to the worker: something changed
  std::condition_variable idle;  // from the worker: an answer was delivered, or it waits
  std::thread worker;            // touched by start/stop only
  std::thread::id workerId;
  bool running = false;
  bool stopping = false;
  bool busy = false;
  Queue queue;
  std::uint64_t nextSeq = 0;
  std::shared_ptr<JavaClass> cls;

  bool defaultReady = true;
  std::map<std::string, bool, std::less<>> ready;
  double adSeconds = kDesktopAdSeconds;
  std::map<std::string, std::vector<SdkReply>, std::less<>> answers;
  int cardUsers = 0;
  std::atomic<bool> loggedIn{false};
  std::vector<SdkCall> journal;

  // ---- worker ----

  void run() {
    std::unique_lock lock(mutex);
    while (!stopping) {
      if (!queue.empty() && queue.begin()->first.first <= engine::GameTime::now() + kClockSlack) {
        auto node = queue.extract(queue.begin());
        busy = true;
        lock.unlock();
        {
          Event ev = std::move(node.mapped());
          node = {};
          if (ev.action) ev.action();
          if (ev.listener) ev.listener->invoke(ev.callback, ev.args);
        }  // the listener reference is released here, outside the lock
        lock.lock();
        busy = false;
        idle.notify_all();
        continue;
      }
      idle.notify_all();
      if (queue.empty()) {
        wake.wait(lock);
      } else {
        wake.wait_for(lock, kClockPoll);
      }
    }
  }

  bool idleNow() const {
    return !running || stopping ||
           (!busy &&
            (queue.empty() || queue.begin()->first.first > engine::GameTime::now() + kClockSlack));
  }

  // Call with the lock held.
  void pushLocked(double due, Event ev) {
    queue.emplace(std::make_pair(due, nextSeq++), std::move(ev));
    wake.notify_all();
  }

  // ---- calls ----

  double record(const std::string& method, const JavaArgs& args) {
    SdkCall call{method, args, {}, std::this_thread::get_id(), engine::GameTime::now(), {}, {}};
    for (std::size_t i = 0; i < call.args.size(); ++i) {
      JavaValue& v = call.args[i];
      if (v.kind() == JavaKind::Listener) {
        call.listener = v.asListener()->interfaceName();
        call.listenerArgs.push_back(i);
        v = JavaValue();
      }
    }

    double now = call.gameTime;
    std::lock_guard lock(mutex);
    call.threadName = engine::isMainThread()                   ? "main"
                      : std::this_thread::get_id() == workerId ? "sdk-worker"
                                                               : "other";
    journal.push_back(std::move(call));
    return now;
  }

  bool isReady(const std::string& key) {
    std::lock_guard lock(mutex);
    auto it = ready.find(key);
    return it == ready.end() ? defaultReady : it->second;
  }

  // The desktop answer; call with the lock held.
  std::vector<SdkReply> desktopAnswers(std::string_view method,
                                       const nlohmann::json& record) const {
    if (method == "GetInitState" || method == "init") {
      return {SdkReply::initState(std::string(kDesktopAdvertisingId), true,
                                  std::string(kDesktopNetwork), "")};
    }
    if (method == "ShowRewardVideoAd") return {SdkReply::reward(0.01, adSeconds)};
    if (method == "ShowInterstitialAd" || method == "ShowOfferwall") {
      return {SdkReply::closed(adSeconds)};
    }
    if (method == "Pay") {
      if (!record.is_object() || !record.contains("productId") ||
          !record["productId"].is_string()) {
        return {SdkReply::payError(-1, "invalid order")};
      }
      return {SdkReply::paid()};
    }
    if (method == "Login") return {SdkReply::loginSuccess("desktop-user-0001")};
    if (method == "GuestLogin") return {SdkReply::loginSuccess("desktop-guest-0001")};
    if (method == "GetGoldCashOut") return {SdkReply::result(kCashOutOptions)};
    if (method == "CashOut") return {SdkReply::result(record.is_object())};
    if (method == "GetOfferwall") return {SdkReply::credited(10)};
    return {};
  }

  // Schedules the answers to a call whose listener is `listener`. `recordArg` is the
  // JSON record the call carried (the order of Pay, the option of CashOut), if any.
  void answer(const std::string& method, const JavaValue& listener, double now,
              const std::string* recordArg = nullptr) {
    nlohmann::json record;
    if (recordArg) record = nlohmann::json::parse(*recordArg, nullptr, false);
    std::lock_guard lock(mutex);
    if (!running || stopping) return;
    auto it = answers.find(method);
    std::vector<SdkReply> replies =
        it != answers.end() ? it->second : desktopAnswers(method, record);
    std::shared_ptr<JavaProxy> proxy = listener.asListener();
    if (!proxy) return;  // a null listener gets no answer
    for (SdkReply& r : replies) {
      if (method == "Pay") substituteOrder(r.args, record);
      Event ev{proxy, r.callback, std::move(r.args), {}};
      if ((method == "Login" || method == "GuestLogin") && r.callback == "onSuccess") {
        ev.action = [this] { loggedIn = true; };
      }
      pushLocked(now + r.after, std::move(ev));
    }
  }

  static void substituteOrder(JavaArgs& args, const nlohmann::json& order) {
    for (JavaValue& v : args) {
      if (v.kind() != JavaKind::String || v.asString().size() < 2 || v.asString()[0] != '$') {
        continue;
      }
      std::string field = v.asString().substr(1);
      if (field != "productId" && field != "devOrderCode") continue;
      std::string value;
      if (order.is_object() && order.contains(field) && order[field].is_string()) {
        value = order[field].get<std::string>();
      }
      v = JavaValue(std::move(value));
    }
  }

  // Shows the full-window card now and hides it after the advertisement's time.
  void showCard(double now) {
    std::lock_guard lock(mutex);
    if (!running || stopping) return;
    if (cardUsers++ == 0) engine::bridge::setOverlayVisible(kAdCardOverlay, true);
    pushLocked(now + adSeconds, Event{nullptr, {}, {}, [this] {
                                        std::lock_guard inner(mutex);
                                        if (cardUsers > 0 && --cardUsers == 0) {
                                          engine::bridge::setOverlayVisible(kAdCardOverlay, false);
                                        }
                                      }});
  }

  void createBanner(int width, int height, bool bottom, int margin, int left) {
    engine::bridge::Overlay banner{std::string(kBannerOverlay), {}, {48, 48, 56, 255}, "AD", true};
    if (bottom) {
      banner.rect = {0, 1, 0, 0, float(left), float(-height - margin), float(width), float(height)};
    } else {
      banner.rect = engine::bridge::OverlayRect::pixels(float(left), float(margin), float(width),
                                                        float(height));
    }
    engine::bridge::setOverlay(std::move(banner));
  }

  // ---- the Java class ----

  using Body = std::function<JavaValue(Impl&, const JavaArgs&, double now)>;

  void add(JavaClass& c, std::string name, JavaSignature params, Body body) {
    std::weak_ptr<Impl> weak = weak_from_this();
    c.addStatic(name, std::move(params),
                [weak, name, body = std::move(body)](const JavaArgs& args) -> JavaValue {
                  std::shared_ptr<Impl> self = weak.lock();
                  if (!self) return {};
                  double now = self->record(name, args);
                  return body(*self, args, now);
                });
  }

  std::shared_ptr<JavaClass> makeClass() {
    auto c = std::make_shared<JavaClass>(std::string(kPlexaClass));
    const JavaKind S = JavaKind::String, I = JavaKind::Int, B = JavaKind::Boolean,
                   D = JavaKind::Double;
    auto noAnswer = [](Impl&, const JavaArgs&, double) { return JavaValue(); };
    // Calls whose listener is the last argument.
    auto listened = [](std::string method) {
      return [method](Impl& s, const JavaArgs& a, double now) {
        s.answer(method, a.back(), now);
        return JavaValue();
      };
    };
    auto ad = [](std::string method) {
      return [method](Impl& s, const JavaArgs& a, double now) {
        s.showCard(now);
        s.answer(method, a.back(), now);
        return JavaValue();
      };
    };
    auto readiness = [](Impl& s, const JavaArgs& a, double) {
      return JavaValue(s.isReady(a[0].asString()));
    };
    auto withRecord = [](std::string method) {
      return [method](Impl& s, const JavaArgs& a, double now) {
        s.answer(method, a.back(), now, &a[0].asString());
        return JavaValue();
      };
    };

    add(*c, "GetInitState", {listenerOf(plexa::kInitListener)}, listened("GetInitState"));
    add(*c, "init", {S, listenerOf(plexa::kInitListener)}, listened("init"));
    add(*c, "Event", {S, S, S}, noAnswer);
    add(*c, "ShowRewardVideoAd", {S, listenerOf(plexa::kRewardListener)}, ad("ShowRewardVideoAd"));
    add(*c, "ShowInterstitialAd", {S, listenerOf(plexa::kInterstitialListener)},
        ad("ShowInterstitialAd"));
    add(*c, "ShowInterstitialAd", {S, B, listenerOf(plexa::kInterstitialListener)},
        ad("ShowInterstitialAd"));
    add(*c, "RewardAdIsReady", {S}, readiness);
    add(*c, "InterstitialIsReady", {S}, readiness);
    add(*c, "InterstitialIsReady", {S, B}, readiness);
    add(*c, "ShowOpenAd", {}, noAnswer);
    add(*c, "LoadOpenAd", {}, noAnswer);
    add(*c, "CreateBanner", {I, I, B, I, I}, [](Impl& s, const JavaArgs& a, double) {
      s.createBanner(a[0].asInt(), a[1].asInt(), a[2].asBool(), a[3].asInt(), a[4].asInt());
      return JavaValue();
    });
    add(*c, "ClearBanner", {}, [](Impl&, const JavaArgs&, double) {
      engine::bridge::setOverlayVisible(kBannerOverlay, false);
      return JavaValue();
    });
    add(*c, "showMediationDebugger", {}, noAnswer);
    add(*c, "Pay", {S, listenerOf(plexa::kPayListener)}, withRecord("Pay"));
    add(*c, "GGAppReview", {}, noAnswer);
    add(*c, "Vibrator", {JavaKind::LongArray}, noAnswer);
    add(*c, "CheckLogin", {},
        [](Impl& s, const JavaArgs&, double) { return JavaValue(s.loggedIn.load()); });
    add(*c, "Login", {B, listenerOf(plexa::kLoginListener)}, listened("Login"));
    add(*c, "GuestLogin", {listenerOf(plexa::kLoginListener)}, listened("GuestLogin"));
    add(*c, "Logout", {}, [](Impl& s, const JavaArgs&, double) {
      s.loggedIn = false;
      return JavaValue();
    });
    add(*c, "CanPay", {}, [](Impl&, const JavaArgs&, double) { return JavaValue(true); });
    add(*c, "GetGoldCashOut", {listenerOf(plexa::kGoldCashOutListener)},
        listened("GetGoldCashOut"));
    add(*c, "CashOut", {S, I, I, I, D, listenerOf(plexa::kCashoutListener)}, withRecord("CashOut"));
    add(*c, "PostCashOut", {S, S, S, I, D}, noAnswer);
    add(*c, "ShowOfferwall", {I, listenerOf(plexa::kOfferwallListener)}, ad("ShowOfferwall"));
    add(*c, "GetOfferwall", {I, listenerOf(plexa::kGetOfferwallListener)},
        listened("GetOfferwall"));
    return c;
  }

  // ---- lifecycle ----

  void start() {
    {
      std::lock_guard lock(mutex);
      if (running) return;
      running = true;
      stopping = false;
      cardUsers = 0;
    }
    // The banner first, so the card draws above it.
    engine::bridge::setOverlay({std::string(kBannerOverlay),
                                engine::bridge::OverlayRect::pixels(0, 0, 320, 50),
                                {48, 48, 56, 255},
                                "AD",
                                false});
    engine::bridge::setOverlay({std::string(kAdCardOverlay),
                                engine::bridge::OverlayRect::fractions(0, 0, 1, 1),
                                {16, 16, 20, 235},
                                "AD",
                                false,
                                /*takesPointer=*/true});
    // The worker holds the state alive while it runs, even if the owner goes first.
    worker = std::thread([self = shared_from_this()] { self->run(); });
    std::shared_ptr<JavaClass> c = makeClass();
    {
      std::lock_guard lock(mutex);
      workerId = worker.get_id();
      cls = c;
    }
    engine::bridge::registerClass(c);
  }

  void stop() {
    std::shared_ptr<JavaClass> c;
    {
      std::lock_guard lock(mutex);
      if (!running) return;
      if (std::this_thread::get_id() == workerId) {
        engine::logError("SDK stand-in: stop asked from its own callback thread; ignored");
        return;
      }
      c = std::move(cls);
      stopping = true;
    }
    engine::bridge::unregisterClass(c);
    wake.notify_all();
    idle.notify_all();
    if (worker.joinable()) worker.join();
    Queue dropped;
    {
      std::lock_guard lock(mutex);
      dropped.swap(queue);
      running = false;
      stopping = false;
      busy = false;
      cardUsers = 0;
      workerId = {};
    }
    dropped.clear();  // releases the listeners that never got their answer
    engine::bridge::removeOverlay(kAdCardOverlay);
    engine::bridge::removeOverlay(kBannerOverlay);
  }
};

SdkStandin::SdkStandin(Mode mode) : impl_(std::make_shared<Impl>(mode)) {}

SdkStandin::~SdkStandin() {
  impl_->stop();
  // Destroyed from inside one of its own callbacks, where the worker cannot be
  // joined: let it finish that callback and end by itself.
  std::shared_ptr<JavaClass> c;
  {
    std::lock_guard lock(impl_->mutex);
    if (!impl_->running) return;
    impl_->stopping = true;
    c = std::move(impl_->cls);
    impl_->wake.notify_all();
    impl_->idle.notify_all();
    if (impl_->worker.joinable()) impl_->worker.detach();
  }
  engine::bridge::unregisterClass(c);
  engine::bridge::removeOverlay(kAdCardOverlay);
  engine::bridge::removeOverlay(kBannerOverlay);
}

SdkStandin::Mode SdkStandin::mode() const { return impl_->mode; }
void SdkStandin::start() { impl_->start(); }
void SdkStandin::stop() { impl_->stop(); }

void SdkStandin::apply(const SdkScript& script) {
  std::lock_guard lock(impl_->mutex);
  if (script.defaultReady) impl_->defaultReady = *script.defaultReady;
  for (const auto& [key, value] : script.ready) impl_->ready[key] = value;
  if (script.adSeconds) impl_->adSeconds = *script.adSeconds;
  for (const auto& [method, replies] : script.answers) impl_->answers[method] = replies;
}

void SdkStandin::setReady(std::string key, bool ready) {
  std::lock_guard lock(impl_->mutex);
  impl_->ready[std::move(key)] = ready;
}

void SdkStandin::setDefaultReady(bool ready) {
  std::lock_guard lock(impl_->mutex);
  impl_->defaultReady = ready;
}

void SdkStandin::setAdSeconds(double seconds) {
  std::lock_guard lock(impl_->mutex);
  impl_->adSeconds = seconds < 0 ? 0 : seconds;
}

void SdkStandin::setAnswers(std::string method, std::vector<SdkReply> replies) {
  std::lock_guard lock(impl_->mutex);
  impl_->answers[std::move(method)] = std::move(replies);
}

void SdkStandin::resetAnswers(std::string_view method) {
  std::lock_guard lock(impl_->mutex);
  auto it = impl_->answers.find(method);
  if (it != impl_->answers.end()) impl_->answers.erase(it);
}

std::vector<SdkCall> SdkStandin::journal() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->journal;
}

std::vector<SdkCall> SdkStandin::calls(std::string_view method) const {
  std::lock_guard lock(impl_->mutex);
  std::vector<SdkCall> out;
  for (const SdkCall& c : impl_->journal)
    if (c.method == method) out.push_back(c);
  return out;
}

void SdkStandin::clearJournal() {
  std::lock_guard lock(impl_->mutex);
  impl_->journal.clear();
}

bool SdkStandin::waitIdle() {
  std::unique_lock lock(impl_->mutex);
  if (impl_->running && std::this_thread::get_id() == impl_->workerId) {
    engine::logError("SDK stand-in: waitIdle called on its own callback thread");
    return false;
  }
  impl_->wake.notify_all();
  impl_->idle.wait(lock, [&] { return impl_->idleNow(); });
  return true;
}

std::size_t SdkStandin::pendingAnswers() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->queue.size();
}

std::thread::id SdkStandin::workerThread() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->workerId;
}

// ---- installation ----

namespace {

std::mutex& installMutex() {
  static std::mutex m;
  return m;
}

std::shared_ptr<SdkStandin>& installed() {
  static std::shared_ptr<SdkStandin> s;
  return s;
}

constexpr std::size_t kMaxScriptBytes = 1 << 20;

std::optional<SdkScript> readScriptFile(const std::string& path) {
  std::string why;
  const auto bytes = engine::readFile(path, kMaxScriptBytes, &why);
  if (!bytes) {
    engine::logError("SDK stand-in: cannot read script " + path + " (at most 1 MiB): " + why);
    return std::nullopt;
  }
  const std::string text(bytes->begin(), bytes->end());
  std::string error;
  std::optional<SdkScript> script = parseSdkScript(text, error);
  if (!script) engine::logError("SDK stand-in: script " + path + ": " + error);
  return script;
}

}  // namespace

namespace {
std::string& journalFile() {
  static std::string path;
  return path;
}
}  // namespace

bool installSdkStandin(std::string_view mode) {
  std::shared_ptr<SdkStandin> standin;
  if (mode == "desktop") {
    standin = std::make_shared<SdkStandin>(SdkStandin::Mode::Desktop);
  } else if (mode.starts_with("scripted:") && mode.size() > 9) {
    std::optional<SdkScript> script = readScriptFile(std::string(mode.substr(9)));
    if (!script) return false;
    standin = std::make_shared<SdkStandin>(SdkStandin::Mode::Scripted);
    standin->apply(*script);
    if (script->journalFile) journalFile() = *script->journalFile;
  } else {
    engine::logError("SDK stand-in: unknown mode \"" + std::string(mode) +
                     "\" (expected desktop or scripted:FILE)");
    return false;
  }
  std::shared_ptr<SdkStandin> old;
  {
    std::lock_guard lock(installMutex());
    old = std::exchange(installed(), standin);
  }
  if (old) old->stop();
  standin->start();
  return true;
}

void shutdownSdkStandin() {
  std::shared_ptr<SdkStandin> old;
  std::string journalPath;
  {
    std::lock_guard lock(installMutex());
    old = std::exchange(installed(), nullptr);
    journalPath = std::exchange(journalFile(), std::string());
  }
  if (!old) return;
  old->stop();
  if (journalPath.empty()) return;
  std::string text;
  for (const auto& call : old->journal()) text += journalLine(call) + "\n";
  std::string err;
  if (!engine::writeFileAtomic(journalPath, text, &err))
    engine::logError("SDK stand-in: the journal was not written: " + err);
}

std::string journalLine(const SdkCall& call) {
  std::string line = call.method;
  for (std::size_t i = 0; i < call.args.size(); ++i) {
    const bool listener =
        std::find(call.listenerArgs.begin(), call.listenerArgs.end(), i) != call.listenerArgs.end();
    const JavaValue& v = call.args[i];
    // Texts as they stand (an order's JSON reads as JSON), a listener by its role.
    line += (i == 0 ? " " : ", ") + (listener                       ? std::string("listener")
                                     : v.kind() == JavaKind::String ? v.asString()
                                                                    : v.toString());
  }
  char at[48];
  std::snprintf(at, sizeof at, " @%.3f ", call.gameTime);
  return line + at + (call.threadName.empty() ? std::string("other") : call.threadName);
}

std::shared_ptr<SdkStandin> installedSdkStandin() {
  std::lock_guard lock(installMutex());
  return installed();
}

}  // namespace standins

#pragma once
// Stand-in for the publisher's native SDK, the Java class "com.torvan.sdk.TorvanPlexa",
// registered with the bridge under that name. It answers listeners on a worker
// thread of its own, never inside the call, with delays measured on the game clock
// (engine::GameTime). Desktop mode behaves like a friendly device; scripted mode
// (a JSON file, or the C++ API below) sets readiness and every answer. Tests read
// the journal of calls and step frames with `waitIdle`.
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/bridge/bridge.h"

namespace standins {

inline constexpr std::string_view kPlexaClass = "com.torvan.sdk.TorvanPlexa";

// The listener interfaces the SDK calls back.
namespace plexa {
inline constexpr std::string_view kInitListener = "com.torvan.sdk.TorvanPlexa$TorvanPlexaListener";
inline constexpr std::string_view kRewardListener =
    "com.torvan.sdk.TorvanPlexa$OnRewardRevListener";
inline constexpr std::string_view kInterstitialListener =
    "com.torvan.sdk.TorvanPlexa$OnInterstitialListener";
inline constexpr std::string_view kPayListener = "com.torvan.sdk.TorvanPlexa$OnPayListener";
inline constexpr std::string_view kGetPurchasedListener =
    "com.torvan.sdk.TorvanPlexa$OnGetPurchasedListener";
inline constexpr std::string_view kLoginListener = "com.torvan.sdk.TorvanPlexa$OnLoginCallback";
inline constexpr std::string_view kGoldCashOutListener =
    "com.torvan.sdk.TorvanPlexa$OnGetGoldCashOutListener";
inline constexpr std::string_view kCashoutListener =
    "com.torvan.sdk.TorvanPlexa$TorvanCashoutListener";
inline constexpr std::string_view kOfferwallListener =
    "com.torvan.sdk.TorvanPlexa$OnOfferwallListener";
inline constexpr std::string_view kGetOfferwallListener =
    "com.torvan.sdk.TorvanPlexa$OnGetOfferwallListener";
}  // namespace plexa

// Names of the overlays the stand-in shows.
inline constexpr std::string_view kAdCardOverlay = "sdk.ad";
inline constexpr std::string_view kBannerOverlay = "sdk.banner";

// The desktop answers' fixed values.
inline constexpr std::string_view kDesktopAdvertisingId = "3f6c1e2a-7b4d-4c8e-9a10-d35c70000001";
inline constexpr std::string_view kDesktopNetwork = "Organic";
inline constexpr double kDesktopInitDelay = 0.1;
inline constexpr double kDesktopAdSeconds = 1.0;

// One answer to the listener of a call: which listener method, its arguments, and
// how many game seconds after the call. In the answers to `Pay` the texts
// "$productId" and "$devOrderCode" stand for those fields of the order.
struct SdkReply {
  std::string callback;
  engine::bridge::JavaArgs args;
  double after = 0;

  static SdkReply initState(std::string adid, bool organic, std::string network,
                            std::string adgroup, double after = kDesktopInitDelay);
  static SdkReply reward(double revenue = 0.01, double after = kDesktopAdSeconds);
  static SdkReply closed(double after = kDesktopAdSeconds);
  static SdkReply paid(double after = 0.5);  // for the ordered product
  static SdkReply paidFor(std::string productId, double after = 0.5);
  static SdkReply payError(int code, std::string message, double after = 0.5);
  static SdkReply loginSuccess(std::string uid, double after = 0.3);
  static SdkReply loginFail(int code, std::string error, double after = 0.3);
  static SdkReply result(engine::bridge::JavaValue value, double after = 0.3);  // onResult(v)
  static SdkReply credited(int credits, double after = 0.3);
};

// What a script sets; unset parts keep the desktop behaviour.
struct SdkScript {
  std::optional<bool> defaultReady;
  std::map<std::string, bool> ready;  // by placement key
  std::optional<double> adSeconds;
  std::map<std::string, std::vector<SdkReply>> answers;  // by SDK method name
  // Where the journal of calls is written, one call a line, when the stand-in is
  // shut down (for tests that drive the game executable).
  std::optional<std::string> journalFile;
};

// Reads the JSON form of a script; on failure fills `error` and answers nothing.
std::optional<SdkScript> parseSdkScript(std::string_view jsonText, std::string& error);

// One call the SDK received. A listener argument appears as null in `args` (its place
// listed in `listenerArgs`) and by its interface name in `listener`. `threadName` is
// "main" for the game's main thread, "sdk-worker" for the stand-in's own, else "other".
struct SdkCall {
  std::string method;
  engine::bridge::JavaArgs args;
  std::string listener;
  std::thread::id thread;
  double gameTime = 0;
  std::vector<std::size_t> listenerArgs;
  std::string threadName;
};

// The journal file's line of a call (without the line feed): the method, the arguments
// (texts as they stand, a listener as `listener`), then the game time and the thread:
//   Pay {"productId":"vip"}, listener @12.350 main
std::string journalLine(const SdkCall& call);

class SdkStandin {
 public:
  enum class Mode { Desktop, Scripted };

  explicit SdkStandin(Mode mode = Mode::Desktop);
  ~SdkStandin();  // stops
  SdkStandin(const SdkStandin&) = delete;
  SdkStandin& operator=(const SdkStandin&) = delete;

  Mode mode() const;

  // Registers the class with the bridge and starts the worker.
  void start();
  // Unregisters the class, stops and joins the worker and drops (releases) every
  // pending answer and the overlays. Not allowed from inside a callback.
  void stop();

  // Scripting; takes effect for later calls.
  void apply(const SdkScript& script);
  void setReady(std::string key, bool ready);
  void setDefaultReady(bool ready);
  void setAdSeconds(double seconds);
  // The answers to every later call of `method`; an empty list means no answer.
  void setAnswers(std::string method, std::vector<SdkReply> replies);
  void resetAnswers(std::string_view method);  // back to the desktop answer

  // The journal.
  std::vector<SdkCall> journal() const;
  std::vector<SdkCall> calls(std::string_view method) const;
  void clearJournal();

  // Blocks until the worker has delivered every answer due at the current game
  // time (including answers to calls made by those callbacks that are due at once)
  // and is idle. False when called on the worker thread.
  bool waitIdle();
  std::size_t pendingAnswers() const;
  std::thread::id workerThread() const;

  struct Impl;

 private:
  std::shared_ptr<Impl> impl_;
};

// Installs the stand-in for the whole program: "desktop" or "scripted:FILE".
// Replaces an installed one. A bad mode or script is logged and installs nothing.
bool installSdkStandin(std::string_view mode);
void shutdownSdkStandin();
std::shared_ptr<SdkStandin> installedSdkStandin();

}  // namespace standins

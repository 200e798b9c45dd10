#pragma once
// The server framework's single client object. Every operation builds a form of text
// fields (the request time first), turns it into a sorted, escaped and signed query,
// posts it to an endpoint (Config) and hands a checked JSON object to a callback on
// the main thread:
//
//   form -> Form_to_Http -> URL = endpoint + query -> Post(url, time, retry, body,
//   [cachekey,] callback) -> exchanges (CorPost) on the host object KypFW -> reply check
//   (Http_to_JObject) -> the operation's reply handler -> the caller's callback.
//
// Signing: md5 of the form's values in key order (filtered ones included) followed by
// the signing key. A reply is body + "|&&|" + md5(body + request time + key).
// Transport failures (no connection, time-out, HTTP error status) pause `Timeout`
// seconds of game time and are retried while the budget lasts; the caller hears once.
// The cached road (a cache key) signs with the time 0, keeps a reply with `code` 1 in a
// file of the private data folder and answers anything else from that file.
//
// Nothing is sent without a valid signing key (Config) or with plain http to anything
// but a loopback host map: one warning, and each request fails at once (next frame)
// without retries. Every URL and reply that reaches the log goes through LogRedactor.
// Main thread only; nothing is locked.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/codec/json.h"
#include "engine/core/ordered_map.h"
#include "engine/core/task.h"
#include "framework/ActionLog.h"

class KypFW;
namespace engine::net {
class HttpClient;
}

class Network {
 public:
  // A checked reply, a cached reply, a failure object, or none.
  using JObject = std::optional<engine::Json>;
  // `ok` is true when the server answered (the object may still be none).
  using Callback = std::function<void(bool ok, const JObject& obj)>;
  using TextCallback = std::function<void(bool ok, const std::string& text)>;
  // Text fields in insertion order.
  using Form = engine::OrderedMap<std::string, std::string>;

  // The signed-in account of this run (filled by the account operations).
  struct UserData {
    std::string sid;
    std::string scode;
    std::string username;
    std::string pwd;
    std::string kf;
    std::string country;
    std::string continent;
    std::string serip;
    std::string paramsip;
    std::string nickname;
    std::string uid;
    std::string secret;
    std::string savepwd;
    std::int32_t savever = 0;
    std::int32_t icon = 0;
    std::int32_t iconk = 0;
  };

  // The start-up report's state, made only from a reply with code 1.
  struct GameInitState {
    bool options1 = false;  // the server's first option: advertisements off
    bool needUpdate = false;
    std::string storeid;
    std::int32_t updatelevel = 0;
  };
  using GameInitCallback = std::function<void(const GameInitState&)>;

  // The one client of the run; lives until the process ends.
  static Network* const instance;

  bool Pause = false;
  std::string token;
  UserData userdata;
  std::optional<engine::Json> server_list;
  // Seconds since start-up (or since the server's clock, once read).
  std::int64_t cursertime = 0;
  std::int64_t day_end = 0;
  std::int64_t day_end_last = 0;
  std::int64_t week_end = 0;
  std::int64_t week_end_last = 0;
  std::int64_t month_end = 0;
  std::map<std::string, engine::Json> dicLevelData;
  engine::Json verlist = engine::Json::array();
  bool needUpdate = false;
  std::string storeid;
  std::int32_t updatelevel = 0;
  std::shared_ptr<GameInitState> gameInitState;
  GameInitCallback gameInitCallback;
  std::int64_t lastGetLevelTime = 0;
  std::int64_t lastGetLevelCacheTime = 0;

  // ---- clock and signing
  // Unix time in whole seconds (a test clock when one is set).
  static std::int64_t GetCurTime();
  // The clock of signed requests: GetCurTime() + the deployment's request clock offset.
  static std::int64_t RequestTime();
  static void SetClockForTest(std::function<std::int64_t()> clock);
  static std::string md5(std::string_view text);
  static void DictionarySort(Form& form);
  // Sorts the form and gives "&k=v..." (values form-escaped, filtered keys left out)
  // + "&sign=" + md5(every value in key order + signing key).
  static std::string Form_to_Http(Form& form, const std::vector<std::string>& filter = {});
  // The object of a reply "body|&&|md5(body + time + key)"; none for an empty reply, a
  // wrong split or signature, or a body that is not a JSON object. A body that is an
  // array comes back as {"list": [...]}. The signature covers the body as received,
  // before unescaping.
  static JObject Http_to_JObject(std::string_view reply, std::int64_t time, bool needUrlDecode);

  // ---- requests
  // The retry wrapper: at most retry + 1 exchanges; the callback runs once.
  void Post(const std::string& url, std::int64_t time, int retry, const std::string& body,
            Callback callback);
  // An empty cache key selects the plain road, any other the cached road.
  void Post(const std::string& url, std::int64_t time, int retry, const std::string& body,
            const std::string& cachekey, Callback callback);
  // Plain road, one exchange: the reply checked against `time`, without unescaping.
  void Post(const std::string& url, std::int64_t time, const std::string& body, Callback callback);
  // Cached road, one exchange: checked against the time 0, with unescaping.
  void Post(const std::string& url, const std::string& body, const std::string& cachekey,
            Callback callback);
  // Transport, one exchange as a task of the host object.
  void Post(const std::string& url, const std::string& body, TextCallback callback);
  // One exchange: POST with the form body (empty when none), time-out `Timeout`; on a
  // failure a pause of `Timeout` seconds, then (false, error); a reply without text
  // ends without calling back.
  static engine::Task CorPost(std::string url, std::string body, TextCallback callback);
  // The settings' default time-out in seconds.
  static int Timeout();

  // Whether a request may go out now; logs the reason once when not.
  static bool CanSend(const std::string& url);
  // Sends every framework host to `hostPort` (loopback for the stand-in; empty: names
  // resolve as usual) and trusts the CA file of the setting `serverCaFile`.
  static void ConfigureTransport(const std::string& hostPort);
  // The HTTP client of every exchange: the process-wide one unless another is set
  // (tests and benchmarks; null: back to the process-wide one).
  static engine::net::HttpClient& Client();
  static void SetClient(engine::net::HttpClient* client);
  // Forgets which reasons CanSend has warned about (tests).
  static void ResetSendWarnings();

  // ---- response cache (files of the private data folder named by the key)
  JObject GetCacheData(const std::string& key);
  int GetCacheTime(const std::string& key);
  bool SaveCache(const std::string& key, const engine::Json& obj);
  bool SaveCache(const std::string& key, const std::string& text, bool needEncode);
  // A key is a plain file name: not empty, no '/', '\\', "..", NUL.
  static bool IsCacheKey(std::string_view key);

  static engine::Json error_msg(int code, const std::string& message = "您的网络不稳定");

  // The cached operations.
  void GetExcel(const std::string& code, Callback callback);
  void GetLevelData(const std::string& code, std::int64_t cacheTime, Callback callback);

  // ---- framework object, clock and start-up report
  // After the first scene has loaded: makes the host object and sends the report.
  static void onAfterSceneLoad();
  // The framework object that runs every request task and the clock: made on first
  // use as the scene object "KypFW" of the current scene, then kept.
  static KypFW* GetKypFW();
  static KypFW* FW() { return GetKypFW(); }

  void GameInit();
  // Calls `callback` at once when the state exists; otherwise puts it into the single
  // slot, replacing any earlier one (an empty callback empties the slot). The slot is
  // called at most once, when a report with code 1 arrives.
  void GetGameInitState(GameInitCallback callback);
  // The start-up report's reply handler: `ok` false is a transport failure (nothing
  // happens); a reply whose code is not 1 makes no state; a reply with code 1 makes the
  // state, reads the update members and the first option ("otpion1"), and calls the
  // waiting callback.
  void OnGameInitReply(bool ok, const JObject& reply);
  static std::string GetApkInfo();
  static std::string GetLocale();
  void GetServerTime(Callback callback);
  void OnServerTimeReply(bool ok, const JObject& reply, const Callback& callback);

  // ---- error reports, feedback, version check, store jumps
  void SendErrorLog(const std::string& log);
  // Whether `url` is an error report's (its failures are never reported again).
  static bool IsErrorReportUrl(std::string_view url);
  void UploadLog(const std::vector<ActionLog>& records, Callback callback);
  void Feedback(const std::string& adid, const std::string& msg, Callback callback);
  void Feedback(const std::string& adid, const std::string& msg, const std::string& mail,
                Callback callback);
  void CheckVersion(int level, std::function<void(bool, int)> callback);
  void JumpToAppStore();
  void JumpToUpdate();
  // Opens "market://details?id=" + the escaped package; a package name other than
  // [A-Za-z0-9._]+ is refused (logged).
  void RateToOther(const std::string& appPkg, const std::string& marketPkg);

  // The engine's platform number, as the forms send it.
  static std::string PlatformNumber();

 private:
  friend class KypFW;
  struct Retry;
  void StartExchange(const std::shared_ptr<Retry>& r);
  static void RunNextFrame(std::function<void()> fn);
  static void LogUnreadable(const std::string& url);
  static std::string CachePath(const std::string& key);

  static inline KypFW* kypFW_ = nullptr;
  static inline std::function<std::int64_t()> testClock_;
  static inline engine::net::HttpClient* client_ = nullptr;
};

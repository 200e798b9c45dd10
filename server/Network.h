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
// Each failed exchange logs one warning with its reason (the HTTP client's error text
// or the HTTP status) and the redacted URL; a reason repeated in a row within one
// request's retries is logged once.
// A reply body moves from the HTTP client to its object without being copied: the
// signature is checked over it in place, it is cut to its body inside its own buffer,
// and its long strings become the tree's strings (ReplyText).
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
#include "engine/core/log.h"
#include "engine/core/ordered_map.h"
#include "engine/core/task.h"
#include "framework/ActionLog.h"
#include "server/ErrorCode.h"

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
  // The reply text is handed over (moved), so a large reply is never copied.
  using TextCallback = std::function<void(bool ok, std::string text)>;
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

  // Whether a request may go out now; logs the reason once when not. Nothing goes out
  // without a valid signing key, to an address without a host, while the host map is
  // one the HTTP client refuses, or over plain http unless the host map is a loopback
  // address literal with a port (as the HTTP client counts it).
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

  // ==== accounts, cloud saves, rankings, mail, levels, content updates, orders

  // ---- accounts and the game-server login
  // Login and registration store the account, token and password only on code 1.
  // An empty password at Login: a log line, nothing sent, no callback.
  void Login(const std::string& uname, const std::string& pwd, Callback callback);
  void Register(const std::string& uname, const std::string& pwd, Callback callback);
  void GetServerList(Callback callback);
  // Points cur_serverurl at the server `scode` ("" : the login reply's) and logs in there.
  // A code that is not a DNS label fails with Fail: nothing sent, cur_serverurl kept.
  void Login_Server(const std::string& scode, Callback callback);
  void SetNickname(const std::string& nickname, Callback callback);
  // [A-Za-z0-9-]{1,63}
  static bool IsServerCode(std::string_view code);
  // md5 of the deployment setting lverToken.
  static std::string LverDigest();

  // ---- cloud saves: one value packed as a gzip-compressed document, Base64 in the form
  template <class T>
  using LoadCallback = std::function<void(bool ok, const JObject& obj, const std::optional<T>&)>;
  // T converts to and from engine::Json (nlohmann's to_json / from_json).
  template <class T>
  void SaveData(const T& playerdata, Callback callback, const Form& otherParam = {}) {
    SaveDataJson(engine::Json(playerdata), std::move(callback), otherParam);
  }
  template <class T>
  void LoadData(LoadCallback<T> callback) {
    LoadDataJson([callback = std::move(callback)](bool ok, const JObject& obj,
                                                  const std::optional<engine::Json>& value) {
      if (!callback) return;
      std::optional<T> out;
      if (value) {
        try {
          out = value->get<T>();
        } catch (const std::exception& e) {
          engine::logError(std::string("Network.LoadData: the save does not read as its type: ") +
                           e.what());
          callback(false, error_msg(ErrorCode::Fail), std::nullopt);
          return;
        }
      }
      callback(ok, obj, out);
    });
  }
  void SaveDataJson(const engine::Json& value, Callback callback, const Form& otherParam = {});
  void LoadDataJson(LoadCallback<engine::Json> callback);
  // The largest inflated save document taken.
  static constexpr std::size_t SaveCap = 8u << 20;
  // The save blob of a value, and the value of a blob (none: bad Base64, gzip, size or
  // document).
  static std::string PackSave(const engine::Json& value);
  static std::optional<engine::Json> UnpackSave(std::string_view blob);

  // ---- rankings
  void UploadPM(int pmtype, std::int64_t ceng, std::int64_t endtime, Callback callback);
  void UploadPM(int pmtype, std::int64_t ceng, std::int64_t endtime, const std::string& ext1,
                Callback callback);
  void UploadPM(int pmtype, std::int64_t ceng, std::int64_t endtime, const std::string& ext1,
                const std::string& ext2, Callback callback);
  void GetPM(int pmtype, const std::string& country, const std::string& continent,
             Callback callback, bool needsum = false, int count = 100, int start = 0);
  void GetPMHist(int pmtype, std::int64_t endtime, const std::string& country,
                 const std::string& continent, Callback callback, int count = 100, int start = 0);
  void GetMatch(int pmtype, int ceng, const std::string& country, const std::string& continent,
                Callback callback, int count = 10);

  // ---- mail, notices, gift codes, activities
  void LibaoCard(const std::string& card_code, Callback callback);
  void GetMail(std::int64_t lastid, const std::string& language, Callback callback);
  void GetMail(std::int64_t lastid, Callback callback) { GetMail(lastid, "", std::move(callback)); }
  void GetNotice(std::int64_t lastid, const std::string& language, Callback callback);
  void GetNotice(std::int64_t lastid, Callback callback) {
    GetNotice(lastid, "", std::move(callback));
  }
  void GetHuodong(std::int64_t last, Callback callback);

  // ---- level configuration and level saves
  void GetLevelConfig(Callback callback);
  void GetLevelConfig(const std::string& mode, std::int64_t startNum, std::int64_t limit,
                      Callback callback = {});
  std::optional<engine::Json> GetLevelByNum(const std::string& mode, std::int64_t num) const;
  void SaveLevel(const std::string& levelid, const std::string& leveldata, Callback callback);
  void LoadLevel(const std::string& levelid, Callback callback);

  // ---- content updates and ranged downloads
  struct UpdateList {
    std::int32_t ver = 0;
    std::string abname;
  };
  struct DownloadData {
    std::int32_t index = 0;
    std::int32_t FileCount = 0;
    std::string ABName;
    std::int64_t Downloaded = 0;
    std::int64_t Total = 0;  // 0: the end marker of a walk
  };
  using UpdateListCallback =
      std::function<void(bool ok, const std::optional<std::vector<UpdateList>>& list)>;
  using DownloadCallback = std::function<void(const DownloadData&)>;
  using ProgressCallback = std::function<void(std::int64_t now, std::int64_t total)>;
  void CheckUpdate(const std::string& code, UpdateListCallback callback);
  // The walk checks each entry's name and its "<name>.temp" with DataPath (a refused one is
  // logged and skipped); an empty file is installed without a report of its own.
  void DownloadUpdate(std::vector<UpdateList> list, DownloadCallback callback, int index = 0);
  // Starts the ranged download of `url` into `filePath` as a task of KypFW. A second
  // download of a path that is downloading is ignored. The file is never opened through a
  // symbolic link; a length of 0 from a successful HEAD makes an empty file, reported as
  // (0, 0); no length at all touches nothing.
  void DownloadFile(const std::string& url, const std::string& filePath, ProgressCallback callBack);
  static engine::Task CorDownloadFile(std::string url, std::string filePath,
                                      ProgressCallback callBack);
  // The one checked join of a server-supplied relative name under the data folder: no
  // absolute path, empty, "." or ".." part, backslash, NUL or control character, and no
  // existing part that is a symbolic link. None (logged by the callers) when refused.
  static std::optional<std::string> DataPath(std::string_view relative);
  // Whether a download of that path is running.
  static bool IsDownloading(const std::string& filePath);
  // The downloads running (each has at most one exchange in flight).
  static std::size_t DownloadsRunning();

  // ---- orders
  struct Order {
    std::string sdk = "2";
    std::string scode = "scode";
    std::string username = "username";
    std::int64_t setup = 0;
    std::string channel = "channel";
    std::string version = "1.0.0";
    std::string order = "订单号";
    std::string openid;
    std::string libaoid = "0";
    std::string proid;
    std::string ToString() const;
  };
  void NewPayOrder(const Order& order, Callback callback);

 private:
  // A game-server request: cur_serverurl + path + paramsip + query (with `logUrl`, its
  // URL is logged, redacted, first). Without a base address nothing is sent: each
  // exchange fails as a transport failure.
  void PostGameServer(const std::string& path, Form& form, const std::vector<std::string>& filter,
                      std::int64_t time, int retry, const std::string& body, Callback callback,
                      bool logUrl = false);
  void FailUnsent(int retry, Callback callback);
  void RunWalk(std::shared_ptr<std::vector<UpdateList>> list, DownloadCallback callback, int index);

  friend class KypFW;
  struct Retry;
  void StartExchange(const std::shared_ptr<Retry>& r);
  static void LogFailure(Retry& r, const std::string& reason);
  // The two roads' handling of one exchange's text (used up).
  static void PlainReply(const std::string& url, std::int64_t time, bool ok, std::string text,
                         const Callback& callback);
  void CachedReply(const std::string& url, const std::string& cachekey, bool ok, std::string text,
                   const Callback& callback);
  // Http_to_JObject of a text it uses up: cut to its body in place, never copied.
  static JObject TakeReply(std::string reply, std::int64_t time, bool needUrlDecode);
  static void RunNextFrame(std::function<void()> fn);
  static void LogUnreadable(const std::string& url);
  static std::string CachePath(const std::string& key);

  static inline KypFW* kypFW_ = nullptr;
  static inline std::function<std::int64_t()> testClock_;
  static inline engine::net::HttpClient* client_ = nullptr;
};

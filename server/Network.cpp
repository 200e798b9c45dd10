#include "server/Network.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <utility>

#include "engine/codec/base64.h"
#include "engine/codec/file_io.h"
#include "engine/codec/form.h"
#include "engine/codec/gzip.h"
#include "engine/codec/md5.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/net/http.h"
#include "engine/platform/paths.h"
#include "engine/platform/services.h"
#include "server/Config.h"
#include "server/ErrorCode.h"
#include "server/KypFW.h"
#include "server/KypFWSettings.h"
#include "server/LogRedactor.h"
#include "server/ReplyFields.h"
#include "server/ReplyText.h"
#include "server/ServerConfig.h"
#include "server/Tool.h"

// Made once and never freed: the client lives for the whole run.
Network* const Network::instance = new Network();

namespace {

constexpr std::string_view kSeparator = "|&&|";
constexpr std::size_t kMaxCacheFileBytes = 32u << 20;

// Reasons already warned about by CanSend (each once per run).
std::set<std::string>& Warned() {
  static std::set<std::string> w;
  return w;
}

void WarnOnce(const std::string& reason) {
  if (Warned().insert(reason).second) engine::logWarning(reason);
}

const engine::platform::DeviceInfo& Device() { return engine::platform::deviceInfo(); }

// The opening fields of the error report and the version check: the request time and
// the application ("pname").
Network::Form AppForm(std::int64_t time) {
  Network::Form form;
  form["time"] = std::to_string(time);
  form["pid"] = Network::PlatformNumber();
  form["sdk"] = "2";
  form["ver"] = Device().appVersion;
  form["pname"] = Device().appIdentifier;
  form["pkgver"] = Device().appVersion;
  return form;
}

// The opening fields of the log upload, the feedback and the ranking upload: the
// request time and the player as those services know them.
Network::Form PlayerForm(std::int64_t time, const Network::UserData& user) {
  Network::Form form;
  form["time"] = std::to_string(time);
  form["nickname"] = user.nickname;
  form["scode"] = user.scode;
  form["sid"] = user.uid;
  form["country"] = user.country;
  form["continent"] = user.continent;
  return form;
}

// The reply handler of the log upload and the feedback.
Network::Callback CodeOneOrFail(Network::Callback callback) {
  return [callback = std::move(callback)](bool ok, const Network::JObject& obj) {
    if (!callback) return;
    if (!ok) {
      callback(false, Network::error_msg(ErrorCode::NoNetwork));
    } else if (TorvanFW::Reply::CodeIs(obj, 1)) {
      callback(true, obj);
    } else {
      callback(false, Network::error_msg(ErrorCode::Fail));
    }
  };
}

// Where the body of a reply "body|&&|signature" lies in it (offset, size) when the reply
// splits into exactly those two pieces (empty pieces dropped) and the signature is
// md5(body + time + key); the pieces are looked at in place, never copied.
std::optional<std::pair<std::size_t, std::size_t>> SignedBody(std::string_view reply,
                                                              std::int64_t time) {
  if (reply.empty()) return std::nullopt;
  std::vector<std::string_view> pieces;
  std::size_t at = 0;
  while (at <= reply.size()) {
    const std::size_t next = reply.find(kSeparator, at);
    const std::string_view piece =
        reply.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at);
    if (!piece.empty()) pieces.push_back(piece);
    if (pieces.size() > 2) return std::nullopt;
    if (next == std::string_view::npos) break;
    at = next + kSeparator.size();
  }
  if (pieces.size() != 2) return std::nullopt;
  const std::string timeText = std::to_string(time);
  const std::string key = Config::Key();
  if (engine::md5Hex({pieces[0], timeText, key}) != pieces[1]) return std::nullopt;
  return std::make_pair(static_cast<std::size_t>(pieces[0].data() - reply.data()),
                        pieces[0].size());
}

// The object of a checked body (used up): unescaped when asked, an array wrapped as
// {"list": [...]}; none when it is not a JSON object or array.
Network::JObject BodyObject(std::string body, bool needUrlDecode) {
  const bool isArray = !body.empty() && body.front() == '[';
  if (needUrlDecode) body = engine::formUnescape(body);
  std::optional<engine::Json> parsed = ReplyText::Parse(std::move(body));
  if (!parsed) return std::nullopt;
  if (isArray) {
    if (!parsed->is_array()) return std::nullopt;
    engine::Json wrapped = engine::Json::object();
    wrapped["list"] = std::move(*parsed);
    return wrapped;
  }
  if (!parsed->is_object()) return std::nullopt;
  return parsed;
}

// Ends an exchange that is still running when the task that awaits it goes.
class CancelOnExit {
 public:
  explicit CancelOnExit(std::shared_ptr<engine::net::HttpRequest> r) : request_(std::move(r)) {}
  CancelOnExit(const CancelOnExit&) = delete;
  CancelOnExit& operator=(const CancelOnExit&) = delete;
  ~CancelOnExit() {
    if (request_ && !request_->done()) request_->cancel();
  }

 private:
  std::shared_ptr<engine::net::HttpRequest> request_;
};

}  // namespace

struct Network::Retry {
  Callback callback;
  int budget = 0;
  std::string url;
  std::int64_t time = 0;
  std::string body;
  std::string cachekey;
  bool done = false;
  // The reason of the last failed exchange logged, so that a repeat in a row is not.
  std::string lastFailure;
};

// ---- clock and signing

std::int64_t Network::GetCurTime() {
  if (testClock_) return testClock_();
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::int64_t Network::RequestTime() { return GetCurTime() + Config::RequestClockOffset(); }

void Network::SetClockForTest(std::function<std::int64_t()> clock) {
  testClock_ = std::move(clock);
}

std::string Network::md5(std::string_view text) { return engine::md5Hex(text); }

void Network::DictionarySort(Form& form) {
  if (form.empty()) return;
  std::vector<std::pair<std::string, std::string>> pairs(form.begin(), form.end());
  std::sort(pairs.begin(), pairs.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  form.clear();
  for (auto& [k, v] : pairs) form.try_emplace(k, std::move(v));
}

std::string Network::Form_to_Http(Form& form, const std::vector<std::string>& filter) {
  DictionarySort(form);
  std::string query;
  std::string signed_;
  for (const auto& [key, value] : form) {
    if (std::find(filter.begin(), filter.end(), key) == filter.end()) {
      query += '&';
      query += key;
      query += '=';
      query += engine::formEscape(value);
    }
    signed_ += value;
  }
  signed_ += Config::Key();
  return query + "&sign=" + md5(signed_);
}

Network::JObject Network::Http_to_JObject(std::string_view reply, std::int64_t time,
                                          bool needUrlDecode) {
  const auto body = SignedBody(reply, time);
  if (!body) return std::nullopt;
  return BodyObject(std::string(reply.substr(body->first, body->second)), needUrlDecode);
}

Network::JObject Network::TakeReply(std::string reply, std::int64_t time, bool needUrlDecode) {
  const auto body = SignedBody(reply, time);
  if (!body) return std::nullopt;
  // Cut to the body inside its own buffer.
  reply.resize(body->first + body->second);
  reply.erase(0, body->first);
  return BodyObject(std::move(reply), needUrlDecode);
}

// ---- requests

int Network::Timeout() { return KypFWSettings::Instance()->网络模块默认超时秒数; }

bool Network::CanSend(const std::string& url) {
  if (!Config::KeyIsValid(Config::Key())) {
    WarnOnce("Network: no valid signing key (the setting signKey, 21 characters); nothing is sent");
    return false;
  }
  const std::size_t scheme = url.find("://");
  if (scheme == std::string::npos || scheme + 3 >= url.size() || url[scheme + 3] == '/') {
    WarnOnce("Network: an address without a host (check the setting sdkHost); nothing is sent");
    return false;
  }
  // Loopback is what the HTTP client itself takes for it: an address literal of
  // 127.0.0.0/8 or ::1 with a port; a host map it would refuse sends nothing at all.
  const std::string& hostMap = Client().config().hostMap;
  const engine::net::HostMapCheck map = engine::net::checkHostMap(hostMap);
  if (!hostMap.empty() && !map.valid) {
    WarnOnce("Network: the server address is not an IP literal with a port (" + map.error +
             "); nothing is sent");
    return false;
  }
  if (url.compare(0, scheme, "https") == 0) return true;
  if (url.compare(0, scheme, "http") == 0 && map.valid && map.loopback) return true;
  WarnOnce(
      "Network: plain http is sent only to a loopback server (--server 127.0.0.1:PORT); nothing "
      "is sent");
  return false;
}

void Network::ResetSendWarnings() { Warned().clear(); }

engine::net::HttpClient& Network::Client() {
  return client_ ? *client_ : engine::net::HttpClient::instance();
}

void Network::SetClient(engine::net::HttpClient* client) { client_ = client; }

void Network::ConfigureTransport(const std::string& hostPort) {
  engine::net::HttpClient& client = Client();
  engine::net::HttpConfig config = client.config();
  config.hostMap = hostPort;
  config.caFile = Config::CaFile();
  client.configure(config);
}

void Network::Post(const std::string& url, std::int64_t time, int retry, const std::string& body,
                   Callback callback) {
  Post(url, time, retry, body, std::string(), std::move(callback));
}

void Network::Post(const std::string& url, std::int64_t time, int retry, const std::string& body,
                   const std::string& cachekey, Callback callback) {
  if (!CanSend(url)) {
    RunNextFrame([callback = std::move(callback)] {
      if (callback) callback(false, error_msg(ErrorCode::NoNetwork));
    });
    return;
  }
  auto r = std::make_shared<Retry>();
  r->callback = std::move(callback);
  r->budget = std::max(0, retry);
  r->url = url;
  r->time = time;
  r->body = body;
  r->cachekey = cachekey;
  StartExchange(r);
}

void Network::StartExchange(const std::shared_ptr<Retry>& r) {
  Callback handler = [this, r](bool ok, const JObject& obj) {
    if (r->done) return;
    if (ok) {
      r->done = true;
      if (r->callback) r->callback(true, obj);
      return;
    }
    if (r->budget > 0) {
      --r->budget;
      StartExchange(r);
      return;
    }
    r->done = true;
    if (r->callback) r->callback(false, obj);
  };
  Post(r->url, r->body, [this, r, handler = std::move(handler)](bool ok, std::string text) {
    if (!ok) LogFailure(*r, text);
    if (r->cachekey.empty()) {
      PlainReply(r->url, r->time, ok, std::move(text), handler);
    } else {
      CachedReply(r->url, r->cachekey, ok, std::move(text), handler);
    }
  });
}

void Network::LogFailure(Retry& r, const std::string& reason) {
  std::string kind = engine::net::failureKind(reason);
  if (kind == r.lastFailure) return;
  r.lastFailure = std::move(kind);
  const std::string line =
      "Network: request failed (" + reason + "): " + LogRedactor::Redact(r.url);
  // A failed error report stays out of the reports and of their repeat memory.
  if (IsErrorReportUrl(r.url)) {
    KypFW::LogUnreported(engine::LogType::Warning, line);
  } else {
    engine::logWarning(line);
  }
}

void Network::Post(const std::string& url, std::int64_t time, const std::string& body,
                   Callback callback) {
  Post(url, body, [url, time, callback = std::move(callback)](bool ok, std::string text) {
    PlainReply(url, time, ok, std::move(text), callback);
  });
}

void Network::PlainReply(const std::string& url, std::int64_t time, bool ok, std::string text,
                         const Callback& callback) {
  if (!ok) {
    if (callback) callback(false, error_msg(ErrorCode::NoNetwork));
    return;
  }
  // The text is used up: its buffer is in the object now, or freed.
  JObject obj = TakeReply(std::move(text), time, false);
  if (!obj) LogUnreadable(url);
  if (callback) callback(true, obj);
}

void Network::Post(const std::string& url, const std::string& body, const std::string& cachekey,
                   Callback callback) {
  Post(url, body, [this, url, cachekey, callback = std::move(callback)](bool ok, std::string text) {
    CachedReply(url, cachekey, ok, std::move(text), callback);
  });
}

void Network::CachedReply(const std::string& url, const std::string& cachekey, bool ok,
                          std::string text, const Callback& callback) {
  if (!ok) {
    if (callback) callback(false, error_msg(ErrorCode::NoNetwork));
    return;
  }
  // The text is kept unchanged for the cache file.
  JObject obj = Http_to_JObject(text, 0, true);
  if (!obj) LogUnreadable(url);
  if (TorvanFW::Reply::CodeIs(obj, 1)) {
    SaveCache(cachekey, text, false);
    std::string().swap(text);
    if (callback) callback(true, obj);
    return;
  }
  std::string().swap(text);
  JObject cached = GetCacheData(cachekey);
  if (callback) callback(true, cached);
}

void Network::Post(const std::string& url, const std::string& body, TextCallback callback) {
  KypFW* fw = GetKypFW();
  if (!fw) {
    engine::logError("Network.Post: no KypFW object, the request is dropped");
    return;
  }
  fw->startTask(CorPost(url, body, std::move(callback)));
}

engine::Task Network::CorPost(std::string url, std::string body, TextCallback callback) {
  std::shared_ptr<engine::net::HttpRequest> request =
      Client().post(url, std::move(body), Timeout());
  // A task stopped before the exchange ends (the host object goes) ends the exchange.
  // (The awaited condition holds a plain pointer: the frame keeps the request alive,
  // and a capture that owns it would be destroyed twice by GCC 12's coroutines.)
  const CancelOnExit guard(request);
  engine::net::HttpRequest* const pending = request.get();
  co_await engine::WaitUntil{[pending] { return pending->done(); }};
  if (!request->result().ok) {
    const std::string error = request->result().error;
    co_await engine::WaitSeconds{static_cast<float>(Timeout())};
    if (callback) callback(false, error);
    co_return;
  }
  // The reply moves on from here, never copied.
  std::string text = request->takeBody();
  if (text.empty()) co_return;
  if (callback) callback(true, std::move(text));
}

void Network::RunNextFrame(std::function<void()> fn) {
  KypFW* fw = GetKypFW();
  if (!fw) {
    engine::logError("Network: no KypFW object, the callback is dropped");
    return;
  }
  fw->startTask([](std::function<void()> f) -> engine::Task {
    co_await engine::WaitFrame{};
    f();
  }(std::move(fn)));
}

void Network::LogUnreadable(const std::string& url) {
  const std::string line = "请求结果异常: " + LogRedactor::Redact(url);
  // A failed error report is never reported again (a server answering unverifiable
  // text would otherwise feed the report loop).
  if (IsErrorReportUrl(url)) {
    KypFW::LogUnreported(engine::LogType::Error, line);
  } else {
    engine::logError(line);
  }
}

// ---- response cache

bool Network::IsCacheKey(std::string_view key) {
  if (key.empty()) return false;
  if (key.find('/') != std::string_view::npos || key.find('\\') != std::string_view::npos ||
      key.find("..") != std::string_view::npos || key.find('\0') != std::string_view::npos)
    return false;
  return true;
}

std::string Network::CachePath(const std::string& key) {
  return engine::platform::dataFolder() + "/" + key;
}

bool Network::SaveCache(const std::string& key, const std::string& text, bool needEncode) {
  if (!IsCacheKey(key)) {
    engine::logError("Network.SaveCache: the cache key is not a plain file name; nothing saved");
    return false;
  }
  std::string content = text;
  if (needEncode) {
    content += kSeparator;
    content += md5(text + "0" + Config::Key());
  }
  std::string err;
  if (!engine::writeFileAtomic(CachePath(key), content, &err)) {
    engine::logError("Network.SaveCache: cannot write " + key + ": " + err);
    return false;
  }
  return true;
}

bool Network::SaveCache(const std::string& key, const engine::Json& obj) {
  return SaveCache(key, engine::dumpJson(obj), true);
}

Network::JObject Network::GetCacheData(const std::string& key) {
  if (!IsCacheKey(key)) {
    engine::logError("Network.GetCacheData: the cache key is not a plain file name");
    return std::nullopt;
  }
  const std::string path = CachePath(key);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::optional<std::vector<std::uint8_t>> bytes = engine::readFile(path, kMaxCacheFileBytes);
  if (!bytes || bytes->empty()) return std::nullopt;
  const std::string text(bytes->begin(), bytes->end());
  JObject obj = Http_to_JObject(text, 0, true);
  if (!obj) engine::logError("获取本地缓存结果异常: " + key);
  return obj;
}

int Network::GetCacheTime(const std::string& key) {
  JObject obj = GetCacheData(key);
  return obj ? engine::jsonGetInt(*obj, "updtime", 0) : 0;
}

engine::Json Network::error_msg(int code, const std::string& message) {
  engine::Json j = engine::Json::object();
  j["errorcode"] = code;
  j["error"] = message;
  return j;
}

// ---- the cached operations

void Network::GetExcel(const std::string& code, Callback callback) {
  Form form;
  form["time"] = "0";
  form["macode"] = userdata.username;
  form["apkname"] = Device().appIdentifier;
  form["code"] = code;
  form["ver"] = Device().appVersion;
  form["pid"] = PlatformNumber();
  form["pkgver"] = Device().appVersion;
  form["updtime"] = std::to_string(GetCacheTime(code));
  const std::string url = Config::gameexcelurl() + Form_to_Http(form);
  Post(url, 0, 99, "", code, std::move(callback));
}

void Network::GetLevelData(const std::string& code, std::int64_t cacheTime, Callback callback) {
  if (lastGetLevelCacheTime > 0) {
    const std::int64_t u = lastGetLevelCacheTime;
    const std::int64_t l = lastGetLevelTime;
    const std::int64_t n = GetCurTime();
    const std::int64_t d = std::llabs(std::llabs(u - l) - std::llabs(u - n));
    if (d < cacheTime) {
      if (JObject cached = GetCacheData(code)) {
        if (callback) callback(true, cached);
        return;
      }
    } else {
      lastGetLevelCacheTime = 0;
      lastGetLevelTime = 0;
    }
  }
  Form form;
  form["time"] = "0";
  form["macode"] = userdata.username;
  form["app"] = Device().appIdentifier;
  form["code"] = code;
  form["ver"] = Device().appVersion;
  form["pid"] = PlatformNumber();
  form["pkgver"] = Device().appVersion;
  form["updtime"] = std::to_string(GetCacheTime(code));
  const std::string url = Config::gamelevelurl() + Form_to_Http(form);
  Post(url, 0, 99, "", code,
       [this, code, callback = std::move(callback)](bool ok, const JObject& obj) {
         if (!ok) {
           if (callback) callback(false, obj);
           return;
         }
         JObject reply = obj;
         if (reply) {
           const std::int64_t c = TorvanFW::Reply::Code(*reply);
           if (c == -1) {
             (*reply)["msg"] = "没有数据";
           } else if (c == 1) {
             lastGetLevelCacheTime = GetCacheTime(code);
             lastGetLevelTime = GetCurTime();
           }
         }
         if (callback) callback(true, reply);
       });
}

// ---- framework object, clock and start-up report

void Network::onAfterSceneLoad() {
  if (!GetKypFW()) return;
  instance->GameInit();
}

KypFW* Network::GetKypFW() {
  if (kypFW_) return kypFW_;
  engine::Scene* scene = engine::Scene::current();
  if (!scene) {
    engine::logError("Network.GetKypFW: no scene, the KypFW object cannot be made");
    return nullptr;
  }
  engine::SceneObject* host = scene->createObject("KypFW");
  kypFW_ = host->addComponent<KypFW>();
  return kypFW_;
}

void Network::GameInit() {
  Form form;
  const std::int64_t time = RequestTime();
  form["time"] = std::to_string(time);
  form["pid"] = PlatformNumber();
  form["sdk"] = "2";
  form["ver"] = Device().appVersion;
  form["pkg"] = Device().appIdentifier;
  form["apkdir"] = GetApkInfo();
  form["locale"] = GetLocale();
  form["os"] = Device().operatingSystem;
  form["device"] = Device().model;
  const std::string url = Config::sdkUrl() + Form_to_Http(form);
  Post(url, time, 5, "", [this](bool ok, const JObject& obj) { OnGameInitReply(ok, obj); });
}

void Network::GetGameInitState(GameInitCallback callback) {
  if (gameInitState) {
    if (callback) callback(*gameInitState);
    return;
  }
  gameInitCallback = std::move(callback);
}

void Network::OnGameInitReply(bool ok, const JObject& reply) {
  if (!ok || !reply) return;
  if (!TorvanFW::Reply::CodeIs(reply, 1)) return;
  auto state = std::make_shared<GameInitState>();
  gameInitState = state;
  if (engine::jsonGetInt(*reply, "update", 0) == 1) {
    needUpdate = true;
    storeid = engine::jsonGetString(*reply, "storeid");
    updatelevel = engine::jsonGetInt(*reply, "level", 0);
    state->needUpdate = true;
    state->storeid = storeid;
    state->updatelevel = updatelevel;
  }
  if (engine::jsonGetInt(*reply, "otpion1", 0) == 1) state->options1 = true;
  // The slot is called once; the state answers every later request at once.
  GameInitCallback waiting = std::move(gameInitCallback);
  gameInitCallback = nullptr;
  if (waiting) waiting(*state);
}

std::string Network::GetApkInfo() { return engine::platform::installedPackageInfo(); }

std::string Network::GetLocale() { return engine::platform::localeCountryCode(); }

void Network::GetServerTime(Callback callback) {
  Form form;
  const std::int64_t time = RequestTime();
  form["time"] = std::to_string(time);
  form["sid"] = userdata.sid;
  form["uid"] = userdata.uid;
  const std::string url = Config::getdate() + Form_to_Http(form);
  Post(url, time, 15, "", [this, callback = std::move(callback)](bool ok, const JObject& obj) {
    OnServerTimeReply(ok, obj, callback);
  });
}

void Network::OnServerTimeReply(bool ok, const JObject& reply, const Callback& callback) {
  if (!ok) {
    if (callback) callback(false, error_msg(ErrorCode::NoNetwork));
    return;
  }
  // An unreadable reply, or one without the server's clock (a refusal), keeps the clock.
  const engine::Json* systime = reply ? engine::jsonMember(*reply, "systime") : nullptr;
  if (!systime || !systime->is_number_integer()) {
    if (callback) callback(false, error_msg(ErrorCode::Fail));
    return;
  }
  engine::Json out = *reply;
  cursertime = engine::jsonGetInt64(out, "systime", cursertime);
  const std::int64_t dend = engine::jsonGetInt64(out, "dend", day_end);
  bool dayReset = false;
  if (dend != day_end) {
    day_end = dend;
    day_end_last = dend - 86400;
    dayReset = true;
  }
  out["isDayReset"] = dayReset;
  const std::int64_t wend = engine::jsonGetInt64(out, "wend", week_end);
  bool weekReset = false;
  if (wend != week_end) {
    week_end = wend;
    week_end_last = wend - 604800;
    weekReset = true;
  }
  out["isWeekReset"] = weekReset;
  if (engine::jsonMember(out, "mend")) {
    const std::int64_t mend = engine::jsonGetInt64(out, "mend", month_end);
    bool monthReset = false;
    if (mend != month_end) {
      month_end = mend;
      monthReset = true;
    }
    out["isMonthReset"] = monthReset;
  }
  if (callback) callback(true, out);
}

// ---- error reports, feedback, version check, store jumps

bool Network::IsErrorReportUrl(std::string_view url) {
  const std::string base = Config::log();
  return url.substr(0, base.size()) == base &&
         (url.size() == base.size() || url[base.size()] == '&');
}

void Network::SendErrorLog(const std::string& log) {
  const std::int64_t time = RequestTime();
  Form form = AppForm(time);
  form["log"] = log;
  form["scode"] = userdata.scode;
  form["sid"] = userdata.sid;
  form["adid"] = userdata.username;
  const std::string url = Config::log() + Form_to_Http(form);
  Post(url, time, 5, "", Callback());
}

void Network::UploadLog(const std::vector<ActionLog>& records, Callback callback) {
  if (userdata.uid.empty()) {
    if (callback) callback(false, std::nullopt);
    return;
  }
  const std::int64_t time = RequestTime();
  Form form = PlayerForm(time, userdata);
  form["pkg"] = Device().appIdentifier;
  form["ver"] = Device().appVersion;
  const std::string url = Config::uploadlog() + Form_to_Http(form);
  const std::string body = "data=" + engine::formEscape(TorvanFW::Tool::ListToJson(records));
  Post(url, time, 5, body, CodeOneOrFail(std::move(callback)));
}

void Network::Feedback(const std::string& adid, const std::string& msg, Callback callback) {
  Feedback(adid, msg, "", std::move(callback));
}

void Network::Feedback(const std::string& adid, const std::string& msg, const std::string& mail,
                       Callback callback) {
  const std::int64_t time = RequestTime();
  Form form = PlayerForm(time, userdata);
  form["adid"] = adid;
  form["msg"] = msg;
  form["mail"] = mail;
  form["pkg"] = Device().appIdentifier;
  form["ver"] = Device().appVersion;
  const std::string url = Config::feedback() + Form_to_Http(form);
  Post(url, time, 5, "", CodeOneOrFail(std::move(callback)));
}

void Network::CheckVersion(int level, std::function<void(bool, int)> callback) {
  const std::int64_t time = RequestTime();
  Form form = AppForm(time);
  form["level"] = std::to_string(level);
  const std::string url = Config::getversion() + Form_to_Http(form);
  Post(url, time, 99, "", [this, callback = std::move(callback)](bool ok, const JObject& obj) {
    if (!ok) {
      if (callback) callback(false, -1);
      return;
    }
    const engine::Json* list = obj ? engine::jsonMember(*obj, "list") : nullptr;
    if (list && list->is_array()) {
      verlist = *list;
      if (callback) callback(true, verlist.empty() ? 0 : 1);
      return;
    }
    if (callback) callback(true, 0);
  });
}

void Network::JumpToAppStore() { RateToOther(Device().appIdentifier, "com.android.vending"); }

void Network::JumpToUpdate() {
  if (!storeid.empty()) RateToOther(storeid, "com.android.vending");
}

void Network::RateToOther(const std::string& appPkg, const std::string& /*marketPkg*/) {
  const bool valid = !appPkg.empty() && std::all_of(appPkg.begin(), appPkg.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_';
  });
  if (!valid) {
    engine::logError(
        "Network.RateToOther: a package name has only letters, digits, '.' and '_'; the store is "
        "not opened");
    return;
  }
  // No store intent on the desktop: the market address goes to the URL opener.
  engine::platform::urlOpener().open("market://details?id=" + engine::formEscape(appPkg));
}

std::string Network::PlatformNumber() {
  return std::to_string(engine::platform::platformNumber(Device().platform));
}

// ==== accounts, cloud saves, rankings, mail, levels, content updates, orders

namespace fs = std::filesystem;
using TorvanFW::Reply::Code;
using TorvanFW::Reply::Has;
using TorvanFW::Reply::Text;

// Accounts, the game-server login and cloud saves.

namespace {

// The fields that open the login and registration forms.
Network::Form MemberForm(std::int64_t time, const std::string& uname, const std::string& pwd,
                         bool withLver) {
  Network::Form form;
  form["time"] = std::to_string(time);
  form["mname"] = uname;
  form["pass"] = pwd;
  form["macode"] = uname;
  form["apkname"] = Device().appIdentifier;
  form["sdk"] = "2";
  form["sub"] = "123";
  form["ver"] = Device().appVersion;
  if (withLver) form["lver"] = Network::LverDigest();
  form["gamecode"] = "fernglade";
  form["token"] = "";
  form["openid"] = uname;
  return form;
}

}  // namespace

bool Network::IsServerCode(std::string_view code) {
  if (code.empty() || code.size() > 63) return false;
  for (char c : code) {
    const bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::string Network::LverDigest() { return md5(Config::LverToken()); }

// ---- game-server requests

void Network::PostGameServer(const std::string& path, Form& form,
                             const std::vector<std::string>& filter, std::int64_t time, int retry,
                             const std::string& body, Callback callback, bool logUrl) {
  if (ServerConfig::cur_serverurl.empty()) {
    // The query would carry the account's fields to a host nobody chose.
    FailUnsent(retry, std::move(callback));
    return;
  }
  const std::string url =
      ServerConfig::cur_serverurl + path + userdata.paramsip + Form_to_Http(form, filter);
  if (logUrl) engine::logInfo(LogRedactor::Redact(url));
  Post(url, time, retry, body, std::move(callback));
}

void Network::FailUnsent(int retry, Callback callback) {
  KypFW* fw = GetKypFW();
  if (!fw) {
    engine::logError("Network: no KypFW object, the request is dropped");
    return;
  }
  engine::logWarning("Network: no game-server login yet; the request is not sent");
  fw->startTask([](int exchanges, Callback cb) -> engine::Task {
    // Each exchange fails as a transport failure does: after a pause of Timeout.
    for (int i = 0; i < exchanges; ++i) co_await engine::WaitSeconds{static_cast<float>(Timeout())};
    if (cb) cb(false, error_msg(ErrorCode::NoNetwork));
  }(std::max(0, retry) + 1, std::move(callback)));
}

// ---- accounts

void Network::Login(const std::string& uname, const std::string& pwd, Callback callback) {
  if (pwd.empty()) {
    engine::logInfo("密码不能为空");
    return;
  }
  const std::int64_t time = RequestTime();
  Form form = MemberForm(time, uname, pwd, true);
  const std::string url = Config::loginurl() + Form_to_Http(form);
  Post(url, time, 99, "",
       [this, uname, pwd, callback = std::move(callback)](bool ok, const JObject& obj) {
         if (!ok) {
           if (callback) callback(false, obj);
           return;
         }
         // Only a successful login is stored (-1: the account must be registered first;
         // any other code is a refusal).
         if (obj && Code(*obj) == 1) {
           token = Text(*obj, "t");
           userdata.sid = Text(*obj, "sid");
           userdata.scode = Text(*obj, "scode");
           userdata.country = Text(*obj, "country");
           userdata.continent = Text(*obj, "continent");
           userdata.username = uname;
           userdata.pwd = pwd;
           if (Has(*obj, "qq")) userdata.kf = Text(*obj, "qq");
         }
         if (callback) callback(true, obj);
       });
}

void Network::Register(const std::string& uname, const std::string& pwd, Callback callback) {
  const std::int64_t time = RequestTime();
  Form form = MemberForm(time, uname, pwd, false);
  const std::string url = Config::regurl() + Form_to_Http(form);
  Post(url, time, 99, "",
       [this, uname, pwd, callback = std::move(callback)](bool ok, const JObject& obj) {
         if (!ok) {
           if (callback) callback(false, obj);
           return;
         }
         const std::int64_t code = obj ? Code(*obj) : 0;
         if (code == -2) {
           engine::logInfo("帐号已存在");
         } else if (code == -1) {
           engine::logInfo("数据错误，注册失败");
         } else if (code == 1) {
           token = Text(*obj, "t");
           userdata.username = uname;
           userdata.pwd = pwd;
           userdata.country = Text(*obj, "country");
           userdata.continent = Text(*obj, "continent");
         }
         if (callback) callback(true, obj);
       });
}

void Network::GetServerList(Callback callback) {
  const std::int64_t time = RequestTime();
  Form form;
  form["time"] = std::to_string(time);
  form["macode"] = userdata.username;
  form["apkname"] = Device().appIdentifier;
  form["sdk"] = "2";
  form["sub"] = "123";
  form["ver"] = Device().appVersion;
  form["gamecode"] = "fernglade";
  form["pid"] = PlatformNumber();
  form["pkgver"] = Device().appVersion;
  const std::string url = Config::serlisturl() + Form_to_Http(form);
  Post(url, time, 99, "", [this, callback = std::move(callback)](bool ok, const JObject& obj) {
    if (ok && obj) {
      const engine::Json* list = engine::jsonMember(*obj, "list");
      if (list && list->is_array()) server_list = *list;
    }
    if (callback) callback(ok, obj);
  });
}

void Network::Login_Server(const std::string& scodeIn, Callback callback) {
  const std::string mname = userdata.username;
  const std::string scode = scodeIn.empty() ? userdata.scode : scodeIn;
  if (!IsServerCode(scode)) {
    engine::logWarning(
        "Network.Login_Server: a server code has only letters, digits and '-'; no login");
    if (callback) {
      RunNextFrame([callback] { callback(false, error_msg(ErrorCode::Fail)); });
    }
    return;
  }
  ServerConfig::cur_serverurl = ServerConfig::ServerUrlFor(scode);
  if (!server_list) {
    if (callback) callback(false, error_msg(ErrorCode::Empty));
    return;
  }
  if (server_list->is_array()) {
    for (const engine::Json& entry : *server_list) {
      if (!entry.is_object() || Text(entry, "code") != scode) continue;
      userdata.serip = Text(entry, "ip");
      userdata.paramsip = "&sip=" + engine::formEscape(userdata.serip);
      userdata.sid = Text(entry, "id");
      break;
    }
  }
  const std::int64_t time = RequestTime();
  Form form;
  form["time"] = std::to_string(time);
  form["mname"] = mname;
  form["apkname"] = Device().appIdentifier;
  form["openid"] = "adid";
  PostGameServer(ServerConfig::serloginurl, form, {}, time, 99, "",
                 [this, scode, callback = std::move(callback)](bool ok, const JObject& obj) {
                   if (!ok) {
                     if (callback) callback(false, obj);
                     return;
                   }
                   if (!obj) {
                     engine::logError("ret为空");
                     if (callback) callback(false, error_msg(ErrorCode::Fail));
                     return;
                   }
                   switch (Code(*obj)) {
                     case 1:
                       userdata.scode = scode;
                       userdata.uid = scode + Text(*obj, "uid");
                       if (Has(*obj, "nickname")) userdata.nickname = Text(*obj, "nickname");
                       userdata.secret = Text(*obj, "secret");
                       if (callback) callback(true, obj);
                       break;
                     case -1:
                       if (callback) callback(false, error_msg(ErrorCode::Busy));
                       break;
                     case -2:
                       if (callback) callback(false, error_msg(ErrorCode::Fail));
                       break;
                     case -3:
                       if (callback) callback(false, error_msg(ErrorCode::Ban));
                       break;
                     case -4:
                       if (callback) callback(false, error_msg(ErrorCode::NotExist));
                       break;
                     default:
                       break;
                   }
                 });
}

void Network::SetNickname(const std::string& nickname, Callback callback) {
  const std::int64_t time = RequestTime();
  Form form;
  form["time"] = std::to_string(time);
  form["nickname"] = nickname;
  form["uname"] = userdata.username;
  PostGameServer(ServerConfig::setnickname, form, {}, time, 15, "",
                 [this, nickname, callback = std::move(callback)](bool ok, const JObject& obj) {
                   if (!ok) {
                     if (callback) callback(false, obj);
                     return;
                   }
                   if (!obj) {
                     if (callback) callback(false, error_msg(ErrorCode::Fail));
                     return;
                   }
                   switch (Code(*obj)) {
                     case 1:
                       userdata.nickname = nickname;
                       if (callback) callback(true, obj);
                       break;
                     case -1:
                       if (callback) callback(false, error_msg(ErrorCode::Exists));
                       break;
                     case -2:
                       if (callback) callback(false, error_msg(ErrorCode::NotExist));
                       break;
                     default:
                       break;
                   }
                 });
}

// ---- cloud saves

std::string Network::PackSave(const engine::Json& value) {
  engine::Json doc = engine::Json::object();
  doc["gamedata_data"] = value;
  std::optional<std::string> gz = engine::gzipCompress(engine::dumpJson(doc));
  return gz ? engine::base64Encode(*gz) : std::string();
}

std::optional<engine::Json> Network::UnpackSave(std::string_view blob) {
  std::optional<std::vector<std::uint8_t>> raw = engine::base64Decode(blob);
  if (!raw || raw->empty()) return std::nullopt;
  std::string err;
  std::optional<std::string> text = engine::gzipInflate(
      std::string_view(reinterpret_cast<const char*>(raw->data()), raw->size()), SaveCap, &err);
  if (!text) return std::nullopt;
  std::optional<engine::Json> doc = engine::parseJson(*text);
  if (!doc || !doc->is_object()) return std::nullopt;
  const engine::Json* value = engine::jsonMember(*doc, "gamedata_data");
  if (!value) return std::nullopt;
  return *value;
}

void Network::SaveDataJson(const engine::Json& value, Callback callback, const Form& otherParam) {
  if (ServerConfig::cur_serverurl.empty()) {
    engine::logInfo("尚未登陆,无法上传档案");
    return;
  }
  userdata.savever += 1;
  const std::string blob = PackSave(value);
  if (blob.empty()) {
    engine::logError("Network.SaveData: the save cannot be packed");
    if (callback) RunNextFrame([callback] { callback(false, error_msg(ErrorCode::Fail)); });
    return;
  }
  const std::int64_t time = RequestTime();
  Form form;
  form["time"] = std::to_string(time);
  form["secret"] = userdata.secret;
  form["mname"] = userdata.username;
  form["gamedata_data"] = blob;
  form["gamedata_skill"] = "";
  form["gamedata_mer"] = "";
  form["gamedata_bag"] = "";
  form["gamedata_bag2"] = "";
  form["gamedata_savever"] = std::to_string(userdata.savever);
  form["gamedata_pid"] = PlatformNumber();
  form["gamedata_ver"] = Device().appVersion;
  form["gamedata_pkg"] = Device().appIdentifier;
  form["gamedata_pwd"] = userdata.savepwd;
  for (const auto& [k, v] : otherParam) {
    if (!form.try_emplace(k, v).second) {
      engine::logError("Network.SaveData: an extra field repeats a field of the save (" + k +
                       "); nothing is sent");
      return;
    }
  }
  const std::string body = "gamedata_data=" + engine::formEscape(blob);
  PostGameServer(ServerConfig::savedataurl, form, {"gamedata_data"}, time, 15, body,
                 [callback = std::move(callback)](bool ok, const JObject& obj) {
                   if (ok && obj && Code(*obj) == -2) {
                     const std::string ver = Text(*obj, "ver");
                     if (ver.empty() || ver == "1") {
                       if (callback)
                         callback(false, error_msg(ErrorCode::Resubmit, "此帐号已在其它设备登陆"));
                       return;
                     }
                   }
                   if (callback) callback(ok, obj);
                 });
}

void Network::LoadDataJson(LoadCallback<engine::Json> callback) {
  const std::int64_t time = RequestTime();
  Form form;
  form["time"] = std::to_string(time);
  form["secret"] = userdata.secret;
  form["mname"] = userdata.username;
  form["pwd"] = userdata.savepwd;
  PostGameServer(
      ServerConfig::loaddataurl, form, {}, time, 15, "",
      [this, callback = std::move(callback)](bool ok, const JObject& obj) {
        if (!ok) {
          if (callback) callback(false, obj, std::nullopt);
          return;
        }
        if (!obj) {
          if (callback) callback(false, error_msg(ErrorCode::Fail), std::nullopt);
          return;
        }
        switch (Code(*obj)) {
          case 1: {
            userdata.savever = engine::jsonGetInt(*obj, "gamedata_savever", userdata.savever);
            userdata.savepwd = Text(*obj, "gamedata_pwd");
            // The blob is read where it lies in the reply (a load's bulk), never copied.
            const engine::Json* blob = engine::jsonMember(*obj, "gamedata_data");
            std::optional<engine::Json> value =
                blob && blob->is_string() ? UnpackSave(blob->get_ref<const std::string&>())
                                          : std::nullopt;
            if (!value) {
              engine::logError(
                  "Network.LoadData: the cloud save does not unpack (Base64, gzip or size)");
              if (callback) callback(false, error_msg(ErrorCode::Fail), std::nullopt);
              return;
            }
            if (callback) callback(true, obj, value);
            break;
          }
          case -1:
            userdata.savepwd = Text(*obj, "gamedata_pwd");
            if (callback) callback(true, std::nullopt, std::nullopt);
            break;
          case -2:
            if (callback)
              callback(false,
                       error_msg(ErrorCode::NoNetwork, "您的网络不稳定,与服务器断开连接 1003"),
                       std::nullopt);
            break;
          default:
            break;
        }
      });
}

// Rankings, mail and notices, gift codes, activities, level configuration and level
// saves, orders.

namespace {

// The reply handler of the ranking requests.
Network::Callback RankingReply(Network::Callback callback) {
  return [callback = std::move(callback)](bool ok, const Network::JObject& obj) {
    if (!callback) return;
    if (!ok) {
      callback(false, Network::error_msg(ErrorCode::NoNetwork));
    } else if (!obj || Code(*obj) == -1) {
      callback(false, Network::error_msg(ErrorCode::Fail));
    } else if (Code(*obj) == 1) {
      callback(true, obj);
    }
  };
}

// Handlers that hand a reply on as received, and a transport failure as NoNetwork.
Network::Callback AsReceived(Network::Callback callback) {
  return [callback = std::move(callback)](bool ok, const Network::JObject& obj) {
    if (!callback) return;
    if (!ok) {
      callback(false, Network::error_msg(ErrorCode::NoNetwork));
    } else {
      callback(true, obj);
    }
  };
}

std::string LevelCacheKey(const std::string& mode) { return mode + "levelDataV1"; }

// The form of the level save and the level load.
Network::Form LevelForm(std::int64_t time, const std::string& levelid) {
  Network::Form form;
  form["time"] = std::to_string(time);
  form["id"] = levelid;
  form["pkg"] = Device().appIdentifier;
  form["pkgver"] = Device().appVersion;
  form["pid"] = Network::PlatformNumber();
  return form;
}

}  // namespace

// ---- rankings

void Network::UploadPM(int pmtype, std::int64_t ceng, std::int64_t endtime, Callback callback) {
  UploadPM(pmtype, ceng, endtime, "", "", std::move(callback));
}

void Network::UploadPM(int pmtype, std::int64_t ceng, std::int64_t endtime, const std::string& ext1,
                       Callback callback) {
  UploadPM(pmtype, ceng, endtime, ext1, "", std::move(callback));
}

void Network::UploadPM(int pmtype, std::int64_t ceng, std::int64_t endtime, const std::string& ext1,
                       const std::string& ext2, Callback callback) {
  const std::int64_t time = RequestTime();
  Form form = PlayerForm(time, userdata);
  form["ceng"] = std::to_string(ceng);
  form["pmtype"] = std::to_string(pmtype);
  form["ext1"] = ext1;
  form["ext2"] = ext2;
  form["icon"] = std::to_string(userdata.icon);
  form["iconk"] = std::to_string(userdata.iconk);
  form["end"] = std::to_string(endtime);
  PostGameServer(ServerConfig::uploadpm, form, {}, time, 5, "", RankingReply(std::move(callback)),
                 true);
}

void Network::GetPM(int pmtype, const std::string& country, const std::string& continent,
                    Callback callback, bool needsum, int count, int start) {
  const std::int64_t time = RequestTime();
  Form form;
  form["time"] = std::to_string(time);
  form["nickname"] = userdata.nickname;
  form["pmtype"] = std::to_string(pmtype);
  form["scode"] = userdata.scode;
  form["country"] = country;
  form["continent"] = continent;
  form["needsum"] = needsum ? "1" : "0";
  form["count"] = std::to_string(count);
  form["start"] = std::to_string(start);
  form["sid"] = userdata.uid;
  PostGameServer(ServerConfig::getpm, form, {}, time, 5, "", RankingReply(std::move(callback)));
}

void Network::GetPMHist(int pmtype, std::int64_t endtime, const std::string& country,
                        const std::string& continent, Callback callback, int count, int start) {
  const std::int64_t time = RequestTime();
  Form form;
  form["time"] = std::to_string(time);
  form["nickname"] = userdata.nickname;
  form["pmtype"] = std::to_string(pmtype);
  form["scode"] = userdata.scode;
  form["end"] = std::to_string(endtime);
  form["country"] = country;
  form["continent"] = continent;
  form["count"] = std::to_string(count);
  form["start"] = std::to_string(start);
  form["sid"] = userdata.uid;
  PostGameServer(ServerConfig::getpmhist, form, {}, time, 5, "", RankingReply(std::move(callback)));
}

void Network::GetMatch(int pmtype, int ceng, const std::string& country,
                       const std::string& continent, Callback callback, int count) {
  const std::int64_t time = RequestTime();
  Form form;
  form["time"] = std::to_string(time);
  form["nickname"] = userdata.nickname;
  form["pmtype"] = std::to_string(pmtype);
  form["scode"] = userdata.scode;
  form["country"] = country;
  form["continent"] = continent;
  form["ceng"] = std::to_string(ceng);
  form["count"] = std::to_string(count);
  form["sid"] = userdata.uid;
  PostGameServer(ServerConfig::getmatch, form, {}, time, 5, "", RankingReply(std::move(callback)));
}

// ---- mail, notices, gift codes, activities

void Network::LibaoCard(const std::string& card_code, Callback callback) {
  const std::int64_t time = RequestTime();
  const std::string cid = std::to_string(GetCurTime());
  Form form;
  form["time"] = std::to_string(time);
  form["scode"] = userdata.scode;
  form["userid"] = userdata.uid;
  form["mac"] = userdata.username;
  form["code"] = card_code;
  form["pid"] = PlatformNumber();
  form["cid"] = cid;
  const std::string url = Config::card_use() + Form_to_Http(form);
  Post(url, time, 5, "", [cid, callback = std::move(callback)](bool ok, const JObject& obj) {
    if (!callback) return;
    if (!ok) {
      callback(false, error_msg(ErrorCode::NoNetwork));
      return;
    }
    if (!obj) {
      callback(false, error_msg(ErrorCode::Fail));
      return;
    }
    switch (Code(*obj)) {
      case -2:
        callback(false, error_msg(ErrorCode::Ban));
        break;
      case -4:
        callback(false, error_msg(ErrorCode::NotExist));
        break;
      case 1:
        // The server must echo the request id.
        if (TorvanFW::Reply::Has(*obj, "cid") && Text(*obj, "cid") == cid) {
          callback(true, obj);
        } else {
          callback(false, error_msg(ErrorCode::Fail));
        }
        break;
      default:
        break;
    }
  });
}

void Network::GetMail(std::int64_t lastid, const std::string& language, Callback callback) {
  const std::int64_t time = RequestTime();
  Form form;
  form["time"] = std::to_string(time);
  form["scode"] = userdata.scode;
  form["userid"] = userdata.uid;
  form["amount"] = "0";
  form["lasttime"] = std::to_string(lastid);
  form["pid"] = PlatformNumber();
  form["sdk"] = "2";
  form["nickname"] = userdata.nickname;
  form["v"] = "0";
  form["lang"] = language;
  const std::string url = Config::mail() + Form_to_Http(form);
  Post(url, time, 5, "", AsReceived(std::move(callback)));
}

void Network::GetNotice(std::int64_t lastid, const std::string& language, Callback callback) {
  const std::int64_t time = RequestTime();
  Form form;
  form["time"] = std::to_string(time);
  form["scode"] = "all";
  form["userid"] = "all";
  form["lasttime"] = std::to_string(lastid);
  form["pid"] = PlatformNumber();
  form["lang"] = language;
  const std::string url = Config::gonggao() + Form_to_Http(form);
  Post(url, time, 5, "", AsReceived(std::move(callback)));
}

void Network::GetHuodong(std::int64_t last, Callback callback) {
  const std::int64_t time = RequestTime();
  Form form;
  form["time"] = std::to_string(time);
  form["scode"] = userdata.scode;
  form["userid"] = userdata.uid;
  form["apkname"] = Device().appIdentifier;
  form["last"] = std::to_string(last);
  form["ver"] = Device().appVersion;
  form["pid"] = PlatformNumber();
  const std::string url = Config::huodongurl() + Form_to_Http(form);
  Post(url, time, 5, "", [callback = std::move(callback)](bool ok, const JObject& obj) {
    if (!callback) return;
    if (!ok) {
      callback(false, error_msg(ErrorCode::NoNetwork));
      return;
    }
    JObject reply = obj;
    if (reply && Code(*reply) == -1) (*reply)["info"] = "没有新的活动数据";
    callback(true, reply);
  });
}

// ---- level configuration and level saves

void Network::GetLevelConfig(Callback callback) {
  const std::int64_t time = RequestTime();
  Form form;
  form["time"] = std::to_string(time);
  const std::string url = Config::getlevelconfig() + Form_to_Http(form);
  Post(url, time, 13, "", [callback = std::move(callback)](bool ok, const JObject& obj) {
    if (!callback) return;
    if (!ok) {
      callback(false, error_msg(ErrorCode::NoNetwork));
    } else if (!obj) {
      callback(false, error_msg(ErrorCode::Fail));
    } else if (Code(*obj) == 1) {
      callback(true, obj);
    }
  });
}

void Network::GetLevelConfig(const std::string& mode, std::int64_t startNum, std::int64_t limit,
                             Callback callback) {
  const std::string key = LevelCacheKey(mode);
  engine::Json* local = nullptr;
  if (auto it = dicLevelData.find(mode); it != dicLevelData.end()) {
    local = &it->second;
  } else if (JObject cached = GetCacheData(key); cached && cached->is_object()) {
    local = &dicLevelData.insert_or_assign(mode, std::move(*cached)).first->second;
  }
  std::int64_t lastend = -1;
  std::int64_t laststart = 9999999;
  std::int64_t updtime = -1;
  engine::Json* list = nullptr;
  if (local && local->is_object()) {
    auto member = local->find("list");
    if (member != local->end()) list = &*member;
  }
  if (local && (!list || !list->is_array() || list->empty())) local = nullptr;
  if (local) {
    const std::int64_t first = startNum - 2;
    const std::int64_t end = startNum + limit;
    for (std::size_t i = list->size(); i-- > 0;) {
      const engine::Json& e = (*list)[i];
      const std::int64_t n = engine::jsonGetInt64(e, "levelnum", -1);
      if (e.is_object() && n >= first && n < end) {
        updtime = std::max(updtime, engine::jsonGetInt64(e, "updtime", -1));
        lastend = std::max(lastend, n);
        laststart = std::min(laststart, n);
      } else if (list->size() >= 2) {
        list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
  }
  const std::int64_t time = RequestTime();
  Form form;
  form["time"] = std::to_string(time);
  form["scode"] = userdata.scode;
  form["userid"] = userdata.uid;
  form["pkg"] = Device().appIdentifier;
  form["mode"] = mode;
  form["start"] = std::to_string(startNum);
  form["limit"] = std::to_string(limit);
  form["lastend"] = std::to_string(lastend);
  form["laststart"] = std::to_string(laststart);
  form["updtime"] = std::to_string(updtime);
  form["pkgver"] = Device().appVersion;
  form["pid"] = PlatformNumber();
  const std::string url = Config::getlevel() + Form_to_Http(form);
  const bool hadLocal = local != nullptr;
  Post(url, time, 5, "",
       [this, mode, key, hadLocal, callback = std::move(callback)](bool ok, const JObject& obj) {
         if (!ok) {
           if (callback) callback(false, error_msg(ErrorCode::NoNetwork));
           return;
         }
         if (!obj) {
           if (callback) callback(false, error_msg(ErrorCode::Fail));
           return;
         }
         // The local copy as it is now (a reply for the same mode may have come first).
         auto it = dicLevelData.find(mode);
         engine::Json* local = hadLocal && it != dicLevelData.end() ? &it->second : nullptr;
         const std::int64_t code = Code(*obj);
         if (code == -1) {
           engine::Json reply = *obj;
           reply["info"] = "无数据";
           if (callback) callback(true, local ? JObject(*local) : JObject(reply));
           return;
         }
         if (code != 1) return;
         if (local) {
           engine::Json& list = (*local)["list"];
           if (!list.is_array()) list = engine::Json::array();
           const engine::Json* incoming = engine::jsonMember(*obj, "list");
           if (incoming && incoming->is_array()) {
             for (const engine::Json& e : *incoming) {
               const std::int64_t n = engine::jsonGetInt64(e, "levelnum", -1);
               bool replaced = false;
               for (engine::Json& have : list) {
                 if (engine::jsonGetInt64(have, "levelnum", -2) == n) {
                   have = e;
                   replaced = true;
                   break;
                 }
               }
               if (!replaced) list.push_back(e);
             }
           }
         } else {
           local = &dicLevelData.insert_or_assign(mode, *obj).first->second;
         }
         SaveCache(key, *local);
         if (callback) callback(true, *local);
       });
}

std::optional<engine::Json> Network::GetLevelByNum(const std::string& mode,
                                                   std::int64_t num) const {
  auto it = dicLevelData.find(mode);
  if (it == dicLevelData.end()) return std::nullopt;
  const engine::Json* list = engine::jsonMember(it->second, "list");
  if (!list || !list->is_array()) return std::nullopt;
  for (const engine::Json& e : *list)
    if (engine::jsonGetInt64(e, "levelnum", num - 1) == num) return e;
  return std::nullopt;
}

void Network::SaveLevel(const std::string& levelid, const std::string& leveldata,
                        Callback callback) {
  const std::int64_t time = RequestTime();
  Form form = LevelForm(time, levelid);
  const std::string url = Config::savelevel() + Form_to_Http(form);
  const std::string body = "ldata=" + engine::formEscape(leveldata);
  Post(url, time, 5, body, [callback = std::move(callback)](bool ok, const JObject& obj) {
    if (!callback) return;
    if (!ok) {
      callback(false, error_msg(ErrorCode::NoNetwork));
      return;
    }
    JObject reply = obj;
    if (reply && Code(*reply) == -1) (*reply)["msg"] = "更新失败";
    callback(true, reply);
  });
}

void Network::LoadLevel(const std::string& levelid, Callback callback) {
  const std::int64_t time = RequestTime();
  Form form = LevelForm(time, levelid);
  const std::string url = Config::loadlevel() + Form_to_Http(form);
  Post(url, time, 5, "", AsReceived(std::move(callback)));
}

// ---- orders

std::string Network::Order::ToString() const {
  const std::string sep = "||";
  return sdk + sep + scode + sep + username + sep + std::to_string(setup) + sep + channel + sep +
         version + sep + order + sep + openid + sep + libaoid + sep + proid;
}

void Network::NewPayOrder(const Order& order, Callback callback) {
  const std::int64_t time = RequestTime();
  Form form;
  form["time"] = std::to_string(time);
  form["ext"] = order.ToString();
  form["pkg"] = Device().appIdentifier;
  form["ver"] = Device().appVersion;
  form["pid"] = engine::platform::platformName(Device().platform);
  const std::string url = Config::addorder() + Form_to_Http(form);
  Post(url, time, 15, "", [callback = std::move(callback)](bool ok, const JObject& obj) {
    if (!callback) return;
    if (!ok) {
      callback(false, error_msg(ErrorCode::NoNetwork));
    } else if (!obj) {
      callback(false, error_msg(ErrorCode::Fail));
    } else if (Code(*obj) == -1) {
      callback(false, error_msg(ErrorCode::Resubmit));
    } else if (Code(*obj) == 1) {
      callback(true, obj);
    }
  });
}

// Content updates and ranged downloads.
//
// A download asks HEAD for the length, opens (or creates) the file without truncating
// it and asks GET for the rest with "Range: bytes=<have>-<total>". Every frame it
// appends only the bytes that arrived since the last frame, so no file is ever held in
// memory. A resume is taken only from a 206 whose Content-Range starts where the file
// ends and names the same total; a 200 rewrites the file from its start; nothing is
// written past the total. A download that ends early, fails or is paused keeps its
// partial file for the next attempt and reports nothing more. A file of length 0 is
// an empty file. The file is never opened through a symbolic link (O_NOFOLLOW), and
// the walk checks the temporary name "<name>.temp" as it checks the name.

namespace {

std::set<std::string>& Active() {
  static std::set<std::string> s;
  return s;
}

std::string ActiveKey(const std::string& filePath) {
  return fs::path(filePath).lexically_normal().string();
}

// A name safe to show in a log line: at most 120 bytes, control characters as '?'.
std::string Shown(std::string_view name) {
  std::string out(name.substr(0, 120));
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return out;
}

// Percent-escapes everything but the unreserved characters (a path segment).
std::string PathEscape(std::string_view text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

bool ParseInt(std::string_view s, std::int64_t& out) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && out >= 0;
}

// "bytes FIRST-LAST/TOTAL" names the rest of a file of `total` bytes from `first`.
bool RangeMatches(const std::string& contentRange, std::int64_t first, std::int64_t total) {
  std::string_view v = contentRange;
  if (v.substr(0, 6) != "bytes ") return false;
  v.remove_prefix(6);
  const std::size_t dash = v.find('-');
  const std::size_t slash = v.find('/');
  if (dash == std::string_view::npos || slash == std::string_view::npos || slash < dash)
    return false;
  std::int64_t a = 0, b = 0, t = 0;
  if (!ParseInt(v.substr(0, dash), a) || !ParseInt(v.substr(dash + 1, slash - dash - 1), b) ||
      !ParseInt(v.substr(slash + 1), t))
    return false;
  return a == first && t == total && b == total - 1;
}

// The file of a download, open from its first open to the end of the task.
class DownloadFileHandle {
 public:
  ~DownloadFileHandle() { Close(); }
  // Open or create, never through a symbolic link at the path (errno ELOOP then).
  bool Open(const std::string& path) {
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    return fd_ >= 0;
  }
  std::int64_t Size() const {
    struct stat st {};
    return ::fstat(fd_, &st) == 0 ? static_cast<std::int64_t>(st.st_size) : -1;
  }
  bool Truncate() { return ::ftruncate(fd_, 0) == 0; }
  bool WriteAt(const char* data, std::size_t n, std::int64_t at) {
    while (n > 0) {
      const ssize_t w = ::pwrite(fd_, data, n, static_cast<off_t>(at));
      if (w <= 0) return false;
      data += w;
      n -= static_cast<std::size_t>(w);
      at += w;
    }
    return true;
  }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

// Keeps a path in the set of running downloads for the life of its task.
class ActiveDownload {
 public:
  explicit ActiveDownload(std::string key) : key_(std::move(key)) {}
  ~ActiveDownload() { Active().erase(key_); }

 private:
  std::string key_;
};

}  // namespace

std::optional<std::string> Network::DataPath(std::string_view relative) {
  if (relative.empty() || relative.front() == '/') return std::nullopt;
  for (char c : relative) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f || c == '\\') return std::nullopt;
  }
  const fs::path root(engine::platform::dataFolder());
  fs::path path = root;
  std::size_t at = 0;
  while (true) {
    const std::size_t slash = relative.find('/', at);
    const std::string_view part =
        relative.substr(at, slash == std::string_view::npos ? std::string_view::npos : slash - at);
    if (part.empty() || part == "." || part == "..") return std::nullopt;
    path /= std::string(part);
    std::error_code ec;
    // No way out of the folder through a link that is already there.
    if (fs::is_symlink(fs::symlink_status(path, ec))) return std::nullopt;
    if (slash == std::string_view::npos) break;
    at = slash + 1;
  }
  return path.string();
}

bool Network::IsDownloading(const std::string& filePath) {
  return Active().contains(ActiveKey(filePath));
}

std::size_t Network::DownloadsRunning() { return Active().size(); }

void Network::CheckUpdate(const std::string& code, UpdateListCallback callback) {
  GetExcel(code, [callback = std::move(callback)](bool ok, const JObject& obj) {
    if (!callback) return;
    if (!ok || !obj || TorvanFW::Reply::Code(*obj) != 1) {
      callback(false, std::nullopt);
      return;
    }
    const engine::Json* data = engine::jsonMember(*obj, "data");
    if (!data || !data->is_array()) {
      callback(false, std::nullopt);
      return;
    }
    std::vector<UpdateList> list;
    for (const engine::Json& e : *data) {
      const engine::Json* ver = e.is_object() ? engine::jsonMember(e, "ver") : nullptr;
      const engine::Json* name = e.is_object() ? engine::jsonMember(e, "abname") : nullptr;
      if (!ver || !ver->is_number_integer() || !name || !name->is_string()) {
        callback(false, std::nullopt);
        return;
      }
      list.push_back({engine::jsonGetInt(e, "ver"), name->get<std::string>()});
    }
    callback(true, list);
  });
}

void Network::DownloadUpdate(std::vector<UpdateList> list, DownloadCallback callback, int index) {
  RunWalk(std::make_shared<std::vector<UpdateList>>(std::move(list)), std::move(callback), index);
}

void Network::RunWalk(std::shared_ptr<std::vector<UpdateList>> list, DownloadCallback callback,
                      int index) {
  const int count = static_cast<int>(list->size());
  for (int i = std::max(0, index); i < count; ++i) {
    const UpdateList& entry = (*list)[static_cast<std::size_t>(i)];
    const std::optional<std::string> local = DataPath(entry.abname);
    if (!local) {
      engine::logError("Network.DownloadUpdate: an update file name is refused; skipped: " +
                       Shown(entry.abname));
      continue;
    }
    std::error_code ec;
    if (fs::exists(fs::symlink_status(*local, ec))) continue;
    // The temporary name is checked like the name: a link placed there is refused.
    const std::optional<std::string> temp = DataPath(entry.abname + ".temp");
    if (!temp) {
      engine::logError("Network.DownloadUpdate: the temporary file of " + Shown(entry.abname) +
                       " is a symbolic link; skipped");
      continue;
    }
    const std::string name = fs::path(*local).filename().string();
    const std::string url = Config::staticUrl() + PathEscape(name);
    const std::string abname = entry.abname;
    DownloadFile(url, *temp,
                 [this, list, callback, i, count, abname, local = *local, temp = *temp](
                     std::int64_t downloaded, std::int64_t total) {
                   DownloadData report{i + 1, count, abname, downloaded, total};
                   if (downloaded < total) {
                     if (callback) callback(report);
                     return;
                   }
                   // Installed only when complete, and only a regular file.
                   std::error_code ec;
                   const fs::file_status st = fs::symlink_status(temp, ec);
                   const auto size = fs::is_regular_file(st) ? fs::file_size(temp, ec) : 0;
                   if (ec || !fs::is_regular_file(st) || static_cast<std::int64_t>(size) != total) {
                     engine::logError(
                         "Network.DownloadUpdate: the downloaded file has the wrong size or kind; "
                         "not installed: " +
                         Shown(abname));
                     return;
                   }
                   fs::rename(temp, local, ec);
                   if (ec) {
                     engine::logError("Network.DownloadUpdate: cannot install " + Shown(abname) +
                                      ": " + ec.message());
                     return;
                   }
                   // An empty file has no progress report of its own: a report with Total
                   // 0 is the end marker of the walk.
                   if (callback && total > 0) callback(report);
                   RunWalk(list, callback, i + 1);
                 });
    return;
  }
  DownloadData end;
  end.index = std::max(count, std::max(0, index));
  end.FileCount = count;
  end.ABName = list->empty() ? "" : list->back().abname;
  if (callback) callback(end);
}

void Network::DownloadFile(const std::string& url, const std::string& filePath,
                           ProgressCallback callBack) {
  const std::string key = ActiveKey(filePath);
  if (Active().contains(key)) {
    engine::logWarning("Network.DownloadFile: that file is downloading already; ignored: " +
                       Shown(filePath));
    return;
  }
  KypFW* fw = GetKypFW();
  if (!fw) {
    engine::logError("Network.DownloadFile: no KypFW object; nothing downloaded");
    return;
  }
  Active().insert(key);
  fw->startTask(CorDownloadFile(url, filePath, std::move(callBack)));
}

engine::Task Network::CorDownloadFile(std::string url, std::string filePath,
                                      ProgressCallback callBack) {
  const ActiveDownload active(ActiveKey(filePath));
  const std::string shown = Shown(fs::path(filePath).filename().string());
  std::shared_ptr<engine::net::HttpRequest> head = Client().head(url, Timeout());
  const CancelOnExit headGuard(head);
  engine::net::HttpRequest* const headPending = head.get();
  co_await engine::WaitUntil{[headPending] { return headPending->done(); }};
  const engine::net::HttpResult headResult = head->result();
  if (!headResult.ok) {
    engine::logWarning("Network.DownloadFile: no length for " + shown + " (" + headResult.error +
                       "): " + LogRedactor::Redact(url));
    co_return;
  }
  // A successful HEAD with length 0 is an empty file; without a length nothing is known.
  if (headResult.contentLength < 0) {
    engine::logWarning("Network.DownloadFile: the server gave no length for " + shown + ": " +
                       LogRedactor::Redact(url));
    co_return;
  }
  const std::int64_t total = headResult.contentLength;

  std::error_code ec;
  const fs::path parent = fs::path(filePath).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  DownloadFileHandle file;
  if (!file.Open(filePath)) {
    const int err = errno;
    engine::logError(err == ELOOP
                         ? "Network.DownloadFile: " + shown + " is a symbolic link; refused"
                         : "Network.DownloadFile: cannot open " + shown + ": " +
                               std::string(std::strerror(err)));
    co_return;
  }
  std::int64_t now = file.Size();
  if (now < 0) {
    engine::logError("Network.DownloadFile: cannot read the length of " + shown);
    co_return;
  }
  if (now > total) {
    // Longer than the file it stands for: it is not a part of it.
    engine::logWarning("Network.DownloadFile: " + shown +
                       " is longer than the file on the server; downloading it again");
    if (!file.Truncate()) {
      engine::logError("Network.DownloadFile: cannot empty " + shown);
      co_return;
    }
    now = 0;
  }
  if (now >= total) {
    file.Close();
    if (callBack) callBack(now, total);
    co_return;
  }

  std::shared_ptr<engine::net::HttpRequest> get = Client().getStream(
      url, {{"Range", "bytes=" + std::to_string(now) + "-" + std::to_string(total)}}, Timeout());
  const CancelOnExit getGuard(get);
  bool checked = false;
  while (true) {
    if (now >= total) co_return;
    if (instance->Pause) co_return;
    co_await engine::WaitFrame{};
    if (instance->Pause) co_return;
    if (!checked && get->headersReady()) {
      const long status = get->status();
      if (status == 200) {
        if (now > 0) {
          // The whole file came instead of the rest: it is written again from its start.
          if (!file.Truncate()) {
            engine::logError("Network.DownloadFile: cannot empty " + shown);
            co_return;
          }
          now = 0;
        }
      } else if (status == 206) {
        const auto it = get->headers().find("content-range");
        if (it == get->headers().end() || !RangeMatches(it->second, now, total)) {
          engine::logWarning("Network.DownloadFile: the server answered another range for " +
                             shown + "; stopped: " + LogRedactor::Redact(url));
          co_return;
        }
      } else {
        engine::logWarning("Network.DownloadFile: download of " + shown + " failed (HTTP " +
                           std::to_string(status) + "): " + LogRedactor::Redact(url));
        co_return;
      }
      checked = true;
    }
    std::string bytes = checked ? get->takeBytes() : std::string();
    if (bytes.empty()) {
      if (get->done()) {
        // Failed, or ended before the total arrived: the partial file stays.
        const engine::net::HttpResult& r = get->result();
        engine::logWarning("Network.DownloadFile: download of " + shown + " ended at " +
                           std::to_string(now) + "/" + std::to_string(total) +
                           (r.ok ? std::string() : " (" + r.error + ")") + ": " +
                           LogRedactor::Redact(url));
        co_return;
      }
      continue;
    }
    const std::size_t room = static_cast<std::size_t>(total - now);
    const std::size_t n = std::min(bytes.size(), room);
    if (!file.WriteAt(bytes.data(), n, now)) {
      engine::logError("Network.DownloadFile: cannot write " + shown);
      co_return;
    }
    now += static_cast<std::int64_t>(n);
    if (now >= total) {
      file.Close();
      if (callBack) callBack(now, total);
      co_return;
    }
    if (callBack) callBack(now, total);
  }
}

#include "server/Network.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <set>
#include <utility>

#include "engine/codec/file_io.h"
#include "engine/codec/form.h"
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

bool IsLoopbackHostMap(const std::string& hostMap) {
  if (hostMap.empty()) return false;
  std::string host = hostMap;
  if (host.front() == '[') {
    const std::size_t close = host.find(']');
    if (close == std::string::npos) return false;
    host = host.substr(1, close - 1);
    return host == "::1";
  }
  host = host.substr(0, host.find(':'));
  return host == "localhost" || host.rfind("127.", 0) == 0;
}

const engine::platform::DeviceInfo& Device() { return engine::platform::deviceInfo(); }

// The reply handler of the log upload and the feedback.
Network::Callback CodeOneOrFail(Network::Callback callback) {
  return [callback = std::move(callback)](bool ok, const Network::JObject& obj) {
    if (!callback) return;
    if (!ok) {
      callback(false, Network::error_msg(ErrorCode::NoNetwork));
    } else if (obj && engine::jsonGetInt(*obj, "code", 0) == 1) {
      callback(true, obj);
    } else {
      callback(false, Network::error_msg(ErrorCode::Fail));
    }
  };
}

}  // namespace

struct Network::Retry {
  Callback callback;
  int budget = 0;
  std::string url;
  std::int64_t time = 0;
  std::string body;
  std::string cachekey;
  bool done = false;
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
  if (reply.empty()) return std::nullopt;
  std::vector<std::string_view> pieces;
  std::size_t at = 0;
  while (at <= reply.size()) {
    const std::size_t next = reply.find(kSeparator, at);
    const std::string_view piece =
        reply.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at);
    if (!piece.empty()) pieces.push_back(piece);
    if (next == std::string_view::npos) break;
    at = next + kSeparator.size();
  }
  if (pieces.size() != 2) return std::nullopt;
  std::string signedText(pieces[0]);
  signedText += std::to_string(time);
  signedText += Config::Key();
  if (md5(signedText) != pieces[1]) return std::nullopt;
  const bool isArray = pieces[0].front() == '[';
  const std::string body = needUrlDecode ? engine::formUnescape(pieces[0]) : std::string(pieces[0]);
  std::optional<engine::Json> parsed = engine::parseJson(body);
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

// ---- requests

int Network::Timeout() { return KypFWSettings::Instance()->网络模块默认超时秒数; }

bool Network::CanSend(const std::string& url) {
  if (!Config::KeyIsValid(Config::Key())) {
    WarnOnce("Network: 没有有效的签名密钥 (设置 signKey, 21 个字符), 不发送请求");
    return false;
  }
  const std::size_t scheme = url.find("://");
  if (scheme == std::string::npos || scheme + 3 >= url.size() || url[scheme + 3] == '/') {
    WarnOnce("Network: 地址不完整 (检查设置 sdkHost), 不发送请求");
    return false;
  }
  if (url.compare(0, scheme, "https") == 0) return true;
  if (url.compare(0, scheme, "http") == 0 && IsLoopbackHostMap(Client().config().hostMap))
    return true;
  WarnOnce("Network: 明文 http 只用于本机服务器 (--server 127.0.0.1:PORT), 不发送请求");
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
  if (r->cachekey.empty()) {
    Post(r->url, r->time, r->body, std::move(handler));
  } else {
    Post(r->url, r->body, r->cachekey, std::move(handler));
  }
}

void Network::Post(const std::string& url, std::int64_t time, const std::string& body,
                   Callback callback) {
  Post(url, body, [url, time, callback = std::move(callback)](bool ok, const std::string& text) {
    if (!ok) {
      if (callback) callback(false, error_msg(ErrorCode::NoNetwork));
      return;
    }
    JObject obj = Http_to_JObject(text, time, false);
    if (!obj) LogUnreadable(url);
    if (callback) callback(true, obj);
  });
}

void Network::Post(const std::string& url, const std::string& body, const std::string& cachekey,
                   Callback callback) {
  Post(url, body,
       [this, url, cachekey, callback = std::move(callback)](bool ok, const std::string& text) {
         if (!ok) {
           if (callback) callback(false, error_msg(ErrorCode::NoNetwork));
           return;
         }
         JObject obj = Http_to_JObject(text, 0, true);
         if (!obj) LogUnreadable(url);
         if (obj && engine::jsonGetInt(*obj, "code", 0) == 1) {
           SaveCache(cachekey, text, false);
           if (callback) callback(true, obj);
           return;
         }
         JObject cached = GetCacheData(cachekey);
         if (callback) callback(true, cached);
       });
}

void Network::Post(const std::string& url, const std::string& body, TextCallback callback) {
  KypFW* fw = GetKypFW();
  if (!fw) {
    engine::logError("Network.Post: 没有 KypFW, 请求被丢弃");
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
  class CancelOnExit {
   public:
    explicit CancelOnExit(std::shared_ptr<engine::net::HttpRequest> r) : request_(std::move(r)) {}
    ~CancelOnExit() {
      if (request_ && !request_->done()) request_->cancel();
    }

   private:
    std::shared_ptr<engine::net::HttpRequest> request_;
  };
  const CancelOnExit guard(request);
  engine::net::HttpRequest* const pending = request.get();
  co_await engine::WaitUntil{[pending] { return pending->done(); }};
  const engine::net::HttpResult result = request->result();
  if (!result.ok) {
    co_await engine::WaitSeconds{static_cast<float>(Timeout())};
    if (callback) callback(false, result.error);
    co_return;
  }
  if (result.body.empty()) co_return;
  if (callback) callback(true, result.body);
}

void Network::RunNextFrame(std::function<void()> fn) {
  KypFW* fw = GetKypFW();
  if (!fw) {
    engine::logError("Network: 没有 KypFW, 回调被丢弃");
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
    engine::logError("Network.SaveCache: 缓存名不是文件名, 不保存");
    return false;
  }
  std::string content = text;
  if (needEncode) {
    content += kSeparator;
    content += md5(text + "0" + Config::Key());
  }
  std::string err;
  if (!engine::writeFileAtomic(CachePath(key), content, &err)) {
    engine::logError("Network.SaveCache: 写入失败 " + key + ": " + err);
    return false;
  }
  return true;
}

bool Network::SaveCache(const std::string& key, const engine::Json& obj) {
  return SaveCache(key, engine::dumpJson(obj), true);
}

Network::JObject Network::GetCacheData(const std::string& key) {
  if (!IsCacheKey(key)) {
    engine::logError("Network.GetCacheData: 缓存名不是文件名");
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
           const int c = engine::jsonGetInt(*reply, "code", 0);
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
    engine::logError("Network.GetKypFW: 没有场景, 无法创建 KypFW");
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
  if (engine::jsonGetInt(*reply, "code", 0) != 1) return;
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
  Form form;
  const std::int64_t time = RequestTime();
  form["time"] = std::to_string(time);
  form["pid"] = PlatformNumber();
  form["sdk"] = "2";
  form["ver"] = Device().appVersion;
  form["pname"] = Device().appIdentifier;
  form["pkgver"] = Device().appVersion;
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
  Form form;
  const std::int64_t time = RequestTime();
  form["time"] = std::to_string(time);
  form["nickname"] = userdata.nickname;
  form["scode"] = userdata.scode;
  form["sid"] = userdata.uid;
  form["country"] = userdata.country;
  form["continent"] = userdata.continent;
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
  Form form;
  const std::int64_t time = RequestTime();
  form["time"] = std::to_string(time);
  form["nickname"] = userdata.nickname;
  form["scode"] = userdata.scode;
  form["sid"] = userdata.uid;
  form["country"] = userdata.country;
  form["continent"] = userdata.continent;
  form["adid"] = adid;
  form["msg"] = msg;
  form["mail"] = mail;
  form["pkg"] = Device().appIdentifier;
  form["ver"] = Device().appVersion;
  const std::string url = Config::feedback() + Form_to_Http(form);
  Post(url, time, 5, "", CodeOneOrFail(std::move(callback)));
}

void Network::CheckVersion(int level, std::function<void(bool, int)> callback) {
  Form form;
  const std::int64_t time = RequestTime();
  form["time"] = std::to_string(time);
  form["pid"] = PlatformNumber();
  form["sdk"] = "2";
  form["ver"] = Device().appVersion;
  form["pname"] = Device().appIdentifier;
  form["pkgver"] = Device().appVersion;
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
    engine::logError("Network.RateToOther: 包名只能含字母, 数字, '.' 和 '_', 不打开商店");
    return;
  }
  // No store intent on the desktop: the market address goes to the URL opener.
  engine::platform::urlOpener().open("market://details?id=" + engine::formEscape(appPkg));
}

std::string Network::PlatformNumber() {
  return std::to_string(engine::platform::platformNumber(Device().platform));
}

#include "server/Network.h"

#include <algorithm>
#include <chrono>
#include <set>
#include <utility>

#include "engine/codec/form.h"
#include "engine/codec/md5.h"
#include "engine/core/log.h"
#include "engine/net/http.h"
#include "server/Config.h"
#include "server/ErrorCode.h"
#include "server/KypFW.h"
#include "server/KypFWSettings.h"
#include "server/LogRedactor.h"
#include "server/Network.internal.h"
#include "server/ReplyFields.h"
#include "server/ReplyText.h"

using network_detail::CancelOnExit;
using network_detail::kSeparator;

// Made once and never freed: the client lives for the whole run.
Network* const Network::instance = new Network();

namespace {

// Reasons already warned about by CanSend (each once per run).
std::set<std::string>& Warned() {
  static std::set<std::string> w;
  return w;
}

void WarnOnce(const std::string& reason) {
  if (Warned().insert(reason).second) engine::logWarning(reason);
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

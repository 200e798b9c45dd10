/*
 * Sends HTTP exchanges through one libcurl multi handle and hands their results back inside
 * `poll`. `start` checks a request, builds its curl handle and files an `Exchange` in `running`; a
 * refused request goes to `failedEarly`, so both kinds reach the caller by the same route. While
 * curl works, `onHeader` and `onBody` write into the shared `HttpRequest`. When it ends, `finish`
 * turns curl's code and the status into a result, `release` frees the curl side, and the callbacks
 * run last. Nothing here locks this state, so one client belongs to one thread.
 */
#include "engine/net/http.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine::net {
namespace {

// Decides the curl options in `start` and what becomes of arriving bytes: Post collects them up to
// a limit, Head ignores them, and Stream queues them for `takeBytes`.
enum class Kind { Post, Head, Stream };

std::string lower(std::string_view s) {
  std::string out(s);
  // The cast matters: std::tolower is undefined for negative values other than EOF, which a plain
  // char above 127 can give.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Narrows [b, e) from both ends. Text made of blanks only ends with b == e and gives "", which is
// how `onHeader` recognises the line that closes a header block.
std::string trim(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r' || s[b] == '\n')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n'))
    --e;
  return std::string(s.substr(b, e - b));
}

// The host map of a configuration: set (not empty) and, when set, its check.
struct HostMap {
  bool set = false;
  HostMapCheck check;
};

// `start` tells three cases apart: not set (names resolve as usual), set and valid (connections
// are redirected), set and invalid (requests are refused). Empty text returns before the check,
// which would report it as an error.
HostMap parseHostMap(const std::string& text) {
  HostMap m;
  if (text.empty()) return m;
  m.set = true;
  m.check = checkHostMap(text);
  return m;
}

// Checks the URL without resolving anything: absolute, http or https, with a host.
// Gives the lower-case scheme, or "" with `error` set.
std::string checkUrl(const std::string& url, std::string& error) {
  if (url.empty()) {
    error = "empty URL";
    return {};
  }
  CURLU* u = curl_url();
  if (!u) {
    error = "out of memory";
    return {};
  }
  std::string scheme;
  char* part = nullptr;
  // With no flags curl does not guess a scheme, so a relative URL such as "/login" fails here.
  if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
    error = "not an absolute http or https URL";
  } else if (curl_url_get(u, CURLUPART_SCHEME, &part, 0) != CURLUE_OK || !part) {
    error = "URL without a scheme";
  } else {
    scheme = lower(part);
    curl_free(part);
    // Nulled after the free, because a refused scheme skips the host lookup and the shared
    // curl_free below would otherwise release the same text twice.
    part = nullptr;
    if (scheme != "http" && scheme != "https") {
      error = "scheme " + scheme + " is not http or https";
      scheme.clear();
    } else if (curl_url_get(u, CURLUPART_HOST, &part, 0) != CURLUE_OK || !part || !*part) {
      error = "URL without a host";
      scheme.clear();
    }
  }
  if (part) curl_free(part);
  curl_url_cleanup(u);
  return scheme;
}

// A CR or LF in a value would end its header line and let the rest become another header; a NUL
// would cut the line short at c_str() in `start`.
bool headerTextOk(std::string_view s) {
  return std::none_of(s.begin(), s.end(),
                      [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

// Accepts the codes 33 to 126 except the colon, so "X Id" fails on its space (32). A colon in the
// name would move the split between name and value.
bool headerNameOk(std::string_view s) {
  if (s.empty()) return false;
  return std::all_of(s.begin(), s.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u > 32 && u < 127 && c != ':';
  });
}

// Global set-up has to happen before other curl calls and once per process, however many clients
// are made.
void initCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

std::string failureKind(std::string_view error) {
  // rfind with position 0 tests only the prefix. "HTTP 500" therefore returns unchanged and stays
  // distinct from "HTTP 404".
  if (error.rfind("transport: ", 0) != 0) return std::string(error);
  std::string out;
  out.reserve(error.size());
  // A run of digits becomes one '#', written at its first digit, so "timed out (5 s)" and "timed
  // out (30 s)" both read "timed out (# s)".
  for (std::size_t i = 0; i < error.size(); ++i) {
    const bool digit = error[i] >= '0' && error[i] <= '9';
    if (!digit) {
      out += error[i];
    } else if (i == 0 || error[i - 1] < '0' || error[i - 1] > '9') {
      out += '#';
    }
  }
  return out;
}

// Splits the address from the port, tests the address with inet_pton and then the port. `valid` is
// set only at the very end, so each early return leaves it false with `error` filled in.
HostMapCheck checkHostMap(std::string_view view) {
  HostMapCheck m;
  const std::string text(view);
  if (text.empty()) {
    m.error = "host map is empty";
    return m;
  }
  std::string host, port;
  if (text[0] == '[') {
    const auto close = text.find(']');
    // For "[::1]:8080", `close` is 4, the host is the 3 characters from position 1, and the port
    // starts at position 6. A text that ends at the bracket has no port and is refused.
    if (close == std::string::npos || close + 1 >= text.size() || text[close + 1] != ':') {
      m.error = "host map is not [IPV6]:PORT";
      return m;
    }
    host = text.substr(1, close - 1);
    port = text.substr(close + 2);
    in6_addr a6{};
    if (inet_pton(AF_INET6, host.c_str(), &a6) != 1) {
      m.error = "host map address is not an IPv6 literal";
      return m;
    }
    m.loopback = IN6_IS_ADDR_LOOPBACK(&a6);
  } else {
    // The last colon splits host from port. An IPv6 literal without brackets, such as "::1:80",
    // leaves "::1" as the host, which the IPv4 parse refuses.
    const auto colon = text.rfind(':');
    if (colon == std::string::npos) {
      m.error = "host map is not HOST:PORT";
      return m;
    }
    host = text.substr(0, colon);
    port = text.substr(colon + 1);
    in_addr a4{};
    if (inet_pton(AF_INET, host.c_str(), &a4) != 1) {
      m.error = "host map address is not an IPv4 literal";
      return m;
    }
    m.loopback = (ntohl(a4.s_addr) >> 24) == 127;
  }
  // The order keeps std::stoi from throwing: it runs only on one to five digits, so on 99999 at
  // most. "0" and "65536" pass the digit test and fail on range.
  if (port.empty() || port.size() > 5 ||
      !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
      std::stoi(port) < 1 || std::stoi(port) > 65535) {
    // The address may already have set this, and a refused map must not count as loopback.
    m.loopback = false;
    m.error = "host map port is not 1 to 65535";
    return m;
  }
  m.valid = true;
  return m;
}

// The curl side of one request. Curl holds raw pointers to this object, its body and its error
// buffer, so it lives on the heap and keeps its address while `running` rehashes. Destroying it
// does not free the curl handle or the lists, so `release` must run first.
struct Exchange {
  std::shared_ptr<HttpRequest> request;
  Kind kind = Kind::Post;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  curl_slist* connectTo = nullptr;
  std::string body;  // the POST body, alive while curl sends it
  char errorBuffer[CURL_ERROR_SIZE] = {0};
  // Status from the latest status line, interim ones included; the result receives it only when a
  // final header block closes.
  long lastStatus = 0;
  // Set just before `onBody` aborts, so that `finish` can name the limit instead of curl's general
  // write error.
  bool overLimit = false;
  std::size_t maxBody = 0;
  int timeout = 1;
  bool idleTimeout = false;
  // When the last byte (of headers or body) arrived, or the exchange began.
  std::chrono::steady_clock::time_point lastByte = std::chrono::steady_clock::now();
};

// Owns the multi handle and the requests between `start` and their end. A request waits in
// `running` or in `failedEarly`, never in both, which lets `active` add the two sizes.
struct HttpClientImpl {
  CURLM* multi = nullptr;
  HttpConfig config;
  HostMap hostMap;
  std::uint64_t nextId = 1;
  std::unordered_map<std::uint64_t, std::unique_ptr<Exchange>> running;
  // Exchanges that failed before they started, reported at the next poll.
  std::vector<std::shared_ptr<HttpRequest>> failedEarly;
  bool polling = false;

  // Returning the full byte count lets the transfer go on; CURL_WRITEFUNC_ERROR aborts it, and
  // `finish` then sees a failed code.
  static std::size_t onBody(char* data, std::size_t size, std::size_t n, void* user) {
    auto* ex = static_cast<Exchange*>(user);
    const std::size_t bytes = size * n;
    HttpRequest& r = *ex->request;
    ex->lastByte = std::chrono::steady_clock::now();
    // The bytes of a 404 page, say, are accepted but dropped. Returning a smaller count would make
    // curl fail the transfer, and the error would no longer be "HTTP 404".
    if (ex->kind == Kind::Stream) {
      // Only the bytes of a 2xx answer are the resource.
      if (ex->lastStatus >= 200 && ex->lastStatus <= 299) r.pending_.append(data, bytes);
      return bytes;
    }
    if (ex->kind == Kind::Head) return bytes;
    if (r.result_.body.empty()) {
      // An announced length is taken at once: one buffer of that size, never a larger
      // one that growth by doubling would leave behind; a length past the limit fails
      // before anything is kept.
      curl_off_t announced = -1;
      curl_easy_getinfo(ex->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
      if (announced > 0 && static_cast<std::uint64_t>(announced) > ex->maxBody) {
        ex->overLimit = true;
        return CURL_WRITEFUNC_ERROR;
      }
      if (announced > 0) r.result_.body.reserve(static_cast<std::size_t>(announced));
    }
    // Tested for each piece, since a chunked reply announces no length. With a limit of 100 and 90
    // bytes held, a piece of 10 is kept and a piece of 11 aborts the exchange.
    if (r.result_.body.size() + bytes > ex->maxBody) {
      ex->overLimit = true;
      return CURL_WRITEFUNC_ERROR;
    }
    r.result_.body.append(data, bytes);
    return bytes;
  }

  // Curl hands over one header line per call, without a terminating NUL, so the view is bounded by
  // `bytes`. A status line opens a block, "name: value" lines fill it and a blank line closes it.
  static std::size_t onHeader(char* data, std::size_t size, std::size_t n, void* user) {
    auto* ex = static_cast<Exchange*>(user);
    const std::size_t bytes = size * n;
    HttpRequest& r = *ex->request;
    ex->lastByte = std::chrono::steady_clock::now();
    std::string_view line(data, bytes);
    if (line.rfind("HTTP/", 0) == 0) {
      // A new response begins (a 1xx answer may come before the final one).
      r.result_.headers.clear();
      r.headersReady_ = false;
      const auto sp = line.find(' ');
      // Takes the three characters after the first space: "HTTP/1.1 204 No Content" gives 204. A
      // line without a space gives 0, and its block is then never published as ready by the test
      // for 200 below.
      ex->lastStatus =
          sp == std::string_view::npos ? 0 : std::atol(std::string(line.substr(sp + 1, 3)).c_str());
      return bytes;
    }
    const std::string t = trim(line);
    if (t.empty()) {
      // Blocks below 200 are interim answers, so `headersReady_` stays false until the final one
      // is complete.
      if (ex->lastStatus >= 200) {
        r.result_.status = ex->lastStatus;
        r.headersReady_ = true;
      }
      return bytes;
    }
    const auto colon = t.find(':');
    if (colon == std::string::npos) return bytes;
    const std::string name = lower(trim(std::string_view(t).substr(0, colon)));
    const std::string value = trim(std::string_view(t).substr(colon + 1));
    auto [it, fresh] = r.result_.headers.emplace(name, value);
    // Repeated headers are joined in order of arrival: "A: 1" and then "a: 2" are kept as a = "1,
    // 2".
    if (!fresh) it->second += ", " + value;
    return bytes;
  }

  // Runs its checks before it makes a curl handle, so those refusals have nothing to free. The
  // returned pointer is never null, and a refused request is not done until the next `poll`.
  std::shared_ptr<HttpRequest> start(Kind kind, const std::string& url, std::string body,
                                     const HttpHeaders& requestHeaders, int timeoutSeconds,
                                     HttpCallback onDone, HttpClient* owner) {
    auto req = std::make_shared<HttpRequest>();
    req->id_ = nextId++;
    req->owner_ = owner;
    req->onDone_ = std::move(onDone);
    const int timeout = timeoutSeconds > 0 ? timeoutSeconds : 1;

    auto failEarly = [&](std::string why) {
      req->result_.error = "transport: " + why;
      failedEarly.push_back(req);
      return req;
    };
    std::string why;
    const std::string scheme = checkUrl(url, why);
    if (scheme.empty()) return failEarly(why);
    // Falling back to normal name resolution here would send the request to the real host although
    // a map was asked for.
    if (hostMap.set && !hostMap.check.valid) return failEarly(hostMap.check.error);
    // Without a map, `check` keeps its defaults, both flags false, so plain http is refused then
    // too.
    if (scheme == "http" && !(hostMap.check.valid && hostMap.check.loopback))
      return failEarly("plain http is sent only while the host map points at a loopback address");
    for (const auto& [name, value] : requestHeaders)
      if (!headerNameOk(name) || !headerTextOk(value))
        return failEarly("request header \"" + name + "\" is not a valid header");

    auto ex = std::make_unique<Exchange>();
    ex->request = req;
    ex->kind = kind;
    ex->body = std::move(body);
    ex->maxBody = config.maxBodyBytes;
    ex->timeout = timeout;
    CURL* e = curl_easy_init();
    if (!e) return failEarly("cannot make a transfer");
    ex->easy = e;

    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 makes curl match the certificate's names against the host; the peer check alone
    // would accept a valid certificate issued for another host.
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!config.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, config.caFile.c_str());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 1L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, ex->errorBuffer);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &HttpClientImpl::onBody);
    // Curl keeps this raw address, which stays the same when `ex` is moved into `running` at the
    // end.
    curl_easy_setopt(e, CURLOPT_WRITEDATA, ex.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &HttpClientImpl::onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, ex.get());
    curl_easy_setopt(e, CURLOPT_PRIVATE, ex.get());
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout) * 1000L);
    // Plain http goes straight to the loopback host map, never through a proxy that
    // the environment names (the query carries credentials in clear); an empty proxy
    // text is libcurl's way to ignore the proxy variables.
    if (scheme == "http") curl_easy_setopt(e, CURLOPT_PROXY, "");
    if (hostMap.check.valid) {
      ex->connectTo = curl_slist_append(nullptr, ("::" + config.hostMap).c_str());
      curl_easy_setopt(e, CURLOPT_CONNECT_TO, ex->connectTo);
    }
    // No "Expect: 100-continue" round trip before a POST body.
    ex->headers = curl_slist_append(ex->headers, "Expect:");
    for (const auto& [name, value] : requestHeaders)
      ex->headers = curl_slist_append(ex->headers, (name + ": " + value).c_str());
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, ex->headers);

    switch (kind) {
      case Kind::Post:
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // Curl keeps only the pointer, so the bytes must stay in `ex->body` until the transfer
        // ends. The explicit size lets the body contain NUL bytes.
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, ex->body.data());
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(ex->body.size()));
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout) * 1000L);
        break;
      case Kind::Head:
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout) * 1000L);
        break;
      case Kind::Stream:
        // No whole-transfer limit: `poll` ends the exchange when no byte has arrived
        // for `timeout` seconds. (libcurl's low-speed limit averages over a window,
        // so a burst followed by silence would outlive it.)
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
        break;
    }
    if (curl_multi_add_handle(multi, e) != CURLM_OK) {
      // The exchange never reaches `running`, so its handle and lists would leak without this
      // call.
      release(*ex);
      return failEarly("cannot start the transfer");
    }
    running.emplace(req->id_, std::move(ex));
    return req;
  }

  // Detaches the easy handle before cleaning it up, as curl requires, and frees the lists once no
  // handle refers to them. The nulled pointers make a second call do nothing.
  void release(Exchange& ex) {
    if (ex.easy) {
      curl_multi_remove_handle(multi, ex.easy);
      curl_easy_cleanup(ex.easy);
      ex.easy = nullptr;
    }
    curl_slist_free_all(ex.headers);
    ex.headers = nullptr;
    curl_slist_free_all(ex.connectTo);
    ex.connectTo = nullptr;
  }

  // Fills in the result of a transfer that curl reports as ended.
  void finish(Exchange& ex, CURLcode code) {
    HttpResult& r = ex.request->result_;
    long status = 0;
    curl_easy_getinfo(ex.easy, CURLINFO_RESPONSE_CODE, &status);
    r.status = status;
    if (status > 0) ex.request->headersReady_ = true;
    if (ex.kind == Kind::Head) {
      r.contentLength = -1;
      auto it = r.headers.find("content-length");
      // Fewer than 19 digits keeps std::stoll in range: the largest value let through is
      // 999999999999999999, below the 64-bit maximum. Repeated headers joined as "5, 5" fail the
      // digit test and leave -1.
      if (it != r.headers.end() && !it->second.empty() && it->second.size() < 19 &&
          std::all_of(it->second.begin(), it->second.end(),
                      [](char c) { return c >= '0' && c <= '9'; }))
        r.contentLength = std::stoll(it->second);
    }
    // The order goes from the most specific cause to the least. Idle comes first because `poll`
    // passes a time-out code for it; the size limit comes before curl's own text, which would
    // speak of a write error.
    if (code != CURLE_OK || ex.idleTimeout) {
      r.ok = false;
      if (ex.idleTimeout) {
        r.error = "transport: timed out (" + std::to_string(ex.timeout) + " s without a byte)";
      } else if (ex.overLimit) {
        r.error = "transport: reply body larger than " + std::to_string(ex.maxBody) + " bytes";
      } else if (code == CURLE_OPERATION_TIMEDOUT) {
        r.error = "transport: timed out (" + std::to_string(ex.timeout) + " s)";
        if (ex.errorBuffer[0]) r.error += ": " + std::string(ex.errorBuffer);
      } else {
        r.error = "transport: " +
                  std::string(ex.errorBuffer[0] ? ex.errorBuffer : curl_easy_strerror(code));
      }
    } else if (status < 200 || status > 299) {
      r.ok = false;
      r.error = "HTTP " + std::to_string(status);
      if (status >= 300 && status < 400) r.error += " (redirects are not followed)";
    } else {
      r.ok = true;
    }
  }
};

// The swap hands over the buffer without a copy and leaves `pending_` empty for the bytes still to
// come.
std::string HttpRequest::takeBytes() {
  std::string out;
  out.swap(pending_);
  return out;
}

std::string HttpRequest::takeBody() {
  std::string out;
  out.swap(result_.body);
  return out;
}

// The flag and the callback are dealt with even when the request is done, because `poll` may hold
// it in `ended` with its callback still due. An unfinished request is also taken out of the
// client's containers.
void HttpRequest::cancel() {
  cancelled_ = true;
  onDone_ = nullptr;
  if (done_) return;
  done_ = true;
  result_.ok = false;
  // A request refused in `start` keeps the reason it was given there.
  if (result_.error.empty()) result_.error = "cancelled";
  if (owner_) owner_->cancel(*this);
}

HttpClient::HttpClient() : impl_(std::make_unique<HttpClientImpl>()) {
  initCurlOnce();
  impl_->multi = curl_multi_init();
}

// The easy handles must leave the multi handle before it is cleaned up. Cancelling also clears
// `owner_`, so a request in flight that a caller still holds no longer points here.
HttpClient::~HttpClient() {
  cancelAll();
  if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

HttpClient& HttpClient::instance() {
  static HttpClient client;
  return client;
}

// Affects only requests started later: those in flight keep the body limit and host map they were
// set up with.
void HttpClient::configure(const HttpConfig& config) {
  impl_->config = config;
  impl_->hostMap = parseHostMap(config.hostMap);
  if (impl_->hostMap.set && !impl_->hostMap.check.valid)
    logError("HTTP client: " + impl_->hostMap.check.error + "; nothing will be sent");
}

const HttpConfig& HttpClient::config() const { return impl_->config; }

std::shared_ptr<HttpRequest> HttpClient::post(const std::string& url, std::string body,
                                              int timeoutSeconds, HttpCallback onDone) {
  return impl_->start(Kind::Post, url, std::move(body), {}, timeoutSeconds, std::move(onDone),
                      this);
}

std::shared_ptr<HttpRequest> HttpClient::head(const std::string& url, int timeoutSeconds,
                                              HttpCallback onDone) {
  return impl_->start(Kind::Head, url, {}, {}, timeoutSeconds, std::move(onDone), this);
}

std::shared_ptr<HttpRequest> HttpClient::getStream(const std::string& url,
                                                   const HttpHeaders& requestHeaders,
                                                   int timeoutSeconds, HttpCallback onDone) {
  return impl_->start(Kind::Stream, url, {}, requestHeaders, timeoutSeconds, std::move(onDone),
                      this);
}

// Lets curl work, gathers what ended, and runs callbacks last. Callbacks may start or cancel
// exchanges, which would change `running` in the middle of the loops over it.
void HttpClient::poll() {
  HttpClientImpl& s = *impl_;
  if (s.polling) return;  // a callback that polls again
  s.polling = true;
  std::vector<std::shared_ptr<HttpRequest>> ended;
  // Swapped out, so a request that a callback gets refused lands in the emptied list and waits for
  // the next poll.
  ended.swap(s.failedEarly);
  for (auto& r : ended) r->done_ = true;

  auto end = [&](Exchange& ex, CURLcode code) {
    // `finish` comes before `release` because it still queries the easy handle. The copied pointer
    // then keeps the request alive when the erase destroys the exchange, after which `ex` must not
    // be used.
    s.finish(ex, code);
    auto req = ex.request;
    s.release(ex);
    s.running.erase(req->id_);
    req->done_ = true;
    ended.push_back(std::move(req));
  };
  if (!s.running.empty()) {
    int still = 0;
    curl_multi_perform(s.multi, &still);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(s.multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Exchange* ex = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&ex));
      // The result code is passed by value, since removing the handle inside `end` invalidates
      // `msg`.
      if (ex) end(*ex, msg->data.result);
    }
    // Streams that went silent for their whole time-out.
    const auto now = std::chrono::steady_clock::now();
    // Collected first, because `end` erases from `running` and would break the loop. With a
    // time-out of 30, a stream silent for 30 s ends and one silent for 29.9 s stays.
    std::vector<Exchange*> idle;
    for (auto& [id, ex] : s.running)
      if (ex->kind == Kind::Stream && now - ex->lastByte >= std::chrono::seconds(ex->timeout))
        idle.push_back(ex.get());
    for (Exchange* ex : idle) {
      ex->idleTimeout = true;
      end(*ex, CURLE_OPERATION_TIMEDOUT);
    }
  }
  for (auto& r : ended) {
    // A callback earlier in this loop may have cancelled this request.
    if (r->cancelled_) continue;
    // Taken out of the request, so a callback that captures the request's own shared pointer does
    // not keep it alive for ever.
    auto cb = std::move(r->onDone_);
    r->onDone_ = nullptr;
    if (!cb) continue;
    guardedCall("HTTP callback", [&] { cb(r->result_); });
  }
  s.polling = false;
}

// Early failures return at once, as they need only a `poll` to be delivered. Otherwise true means
// that exchanges are in flight: a wait that runs out returns true as well.
bool HttpClient::waitForActivity(int maxMilliseconds) {
  if (!impl_->failedEarly.empty()) return true;
  if (impl_->running.empty()) return false;
  int fds = 0;
  curl_multi_poll(impl_->multi, nullptr, 0, std::max(0, maxMilliseconds), &fds);
  return true;
}

std::size_t HttpClient::active() const { return impl_->running.size() + impl_->failedEarly.size(); }

// Works from copies, because each `cancel` comes back through the client and erases from the
// containers that hold these requests.
void HttpClient::cancelAll() {
  std::vector<std::shared_ptr<HttpRequest>> all;
  for (auto& [id, ex] : impl_->running) all.push_back(ex->request);
  for (auto& r : impl_->failedEarly) all.push_back(r);
  for (auto& r : all) r->cancel();
  impl_->failedEarly.clear();
}

void HttpClient::cancel(HttpRequest& request) {
  HttpClientImpl& s = *impl_;
  auto it = s.running.find(request.id_);
  if (it != s.running.end()) {
    auto keep = it->second->request;  // the request outlives its exchange
    s.release(*it->second);
    s.running.erase(it);
  }
  std::erase_if(s.failedEarly, [&](const auto& r) { return r.get() == &request; });
  request.owner_ = nullptr;
}

// The hook keeps a reference to `client`, so the client must outlive the hook.
int installHttpPolling(Scene& scene, HttpClient& client) {
  return scene.addFrameHook(FramePhase::Input, [&client](float) { client.poll(); });
}

int installHttpPolling(Scene& scene) { return installHttpPolling(scene, HttpClient::instance()); }

}  // namespace engine::net

#pragma once
// The HTTP client: libcurl's multi interface, polled once per frame on the main
// thread. It has no thread of its own; every callback runs inside `poll()`.
//
// Three kinds of exchange:
//   - POST with a form body (application/x-www-form-urlencoded), a whole-transfer
//     time-out;
//   - HEAD, giving the status and Content-Length, a whole-transfer time-out;
//   - a streaming GET with request headers (for `Range`) that hands over only the
//     bytes received since the last poll, so a caller never holds a whole file; it
//     has a connect time-out and fails only when no byte arrives for `timeout`
//     seconds.
// TLS peer and host verification are always on (a CA file can be set for tests);
// redirects are never followed; only absolute http:// and https:// URLs are taken (a
// relative or empty URL fails at once, as a transport failure, before any lookup).
// A host map (libcurl's connect-to) sends every host name to one address, so URLs
// stay exactly as built while reaching a stand-in server; plain http is sent only
// while the host map points at a loopback address, and never through a proxy,
// whatever the environment's proxy variables say (https uses them as libcurl does: a
// proxy sees only the CONNECT of the host).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Scene;
}

namespace engine::net {

struct HttpConfig {
  // "HOST:PORT" (an IPv4 or IPv6 literal, IPv6 in brackets) that every host name
  // connects to; empty: names are resolved as usual.
  std::string hostMap;
  // A PEM file of trusted certificate authorities; empty: the system's store.
  std::string caFile;
  // The largest POST reply body kept; a longer reply fails the exchange.
  std::size_t maxBodyBytes = 64u << 20;
};

// A host map "HOST:PORT" as the client takes it: an IPv4 literal, or an IPv6 literal in
// brackets, and a port 1 to 65535. Names are refused, since the map is taken before
// any lookup. An empty text is not valid (it means "no host map" in HttpConfig).
struct HostMapCheck {
  bool valid = false;
  bool loopback = false;  // 127.0.0.0/8 or ::1
  std::string error;      // why not, when not valid
};
HostMapCheck checkHostMap(std::string_view text);

// The kind of a failed exchange's error text, for telling a repeat of one failure from
// a new one: a "transport: ..." text with its numbers (times, sizes, ports) left out,
// since libcurl words the same failure with the milliseconds it took; any other text
// (an HTTP status) as it stands.
std::string failureKind(std::string_view error);

// Header names are kept lower-case.
using HttpHeaders = std::map<std::string, std::string>;

// The end of an exchange. `ok` is true when the server answered with a 2xx status;
// otherwise `error` says why: "transport: ..." for a failure before or during the
// exchange (a refused URL, no connection, a certificate, a time-out), "HTTP 500" for
// an answer with another status (a 3xx answer too, since redirects are not followed).
// The error never repeats the URL, which may carry credentials.
struct HttpResult {
  bool ok = false;
  long status = 0;   // 0 when no answer arrived
  std::string body;  // POST: the whole reply body; HEAD and streaming GET: empty
  std::string error;
  HttpHeaders headers;
  // HEAD: the Content-Length header, -1 when missing or not a number.
  std::int64_t contentLength = -1;
};

class HttpClient;

// One exchange in flight. The client keeps it until it ends; the caller may keep the
// shared pointer to poll it from a task instead of (or beside) a callback.
class HttpRequest {
 public:
  bool done() const { return done_; }
  const HttpResult& result() const { return result_; }
  // Streaming GET only: the status and headers once they have arrived (status 0
  // before), and the bytes received since the last call to `takeBytes`.
  long status() const { return result_.status; }
  const HttpHeaders& headers() const { return result_.headers; }
  bool headersReady() const { return headersReady_; }
  std::string takeBytes();
  // POST only: moves the reply body out of the result (whose body is empty afterwards),
  // so a large reply is never copied.
  std::string takeBody();
  // Ends the exchange; no callback runs afterwards (not even one due in the poll
  // that is running). Safe when already done.
  void cancel();

 private:
  friend class HttpClient;
  friend struct HttpClientImpl;
  bool done_ = false;
  bool headersReady_ = false;
  bool cancelled_ = false;
  HttpResult result_;
  std::string pending_;  // streaming bytes not yet taken
  std::function<void(const HttpResult&)> onDone_;
  std::uint64_t id_ = 0;
  HttpClient* owner_ = nullptr;
};

using HttpCallback = std::function<void(const HttpResult&)>;

class HttpClient {
 public:
  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // The process-wide client the game uses (made on first use, main thread).
  static HttpClient& instance();

  void configure(const HttpConfig& config);
  const HttpConfig& config() const;

  // `timeoutSeconds` must be above 0 (a value of 0 or less is taken as 1).
  std::shared_ptr<HttpRequest> post(const std::string& url, std::string body, int timeoutSeconds,
                                    HttpCallback onDone = {});
  std::shared_ptr<HttpRequest> head(const std::string& url, int timeoutSeconds,
                                    HttpCallback onDone = {});
  std::shared_ptr<HttpRequest> getStream(const std::string& url, const HttpHeaders& requestHeaders,
                                         int timeoutSeconds, HttpCallback onDone = {});

  // Advances every exchange; runs the callbacks of those that ended. Main thread.
  // An exchange refused at once (a bad URL or header, plain http off loopback) ends
  // here too, in the first poll after the call.
  void poll();
  // Waits up to `maxMilliseconds` for socket activity (for loops that step frames
  // without sleeping, such as tests and benchmarks); false at once when nothing is
  // in flight.
  bool waitForActivity(int maxMilliseconds);
  // Exchanges still in flight.
  std::size_t active() const;

  // Cancels everything in flight (no callbacks).
  void cancelAll();

 private:
  friend class HttpRequest;
  void cancel(HttpRequest& request);
  std::unique_ptr<struct HttpClientImpl> impl_;
};

// Polls `client` (the process-wide one by default) once per frame of `scene`, in the
// input phase. Returns the hook's id (Scene::removeFrameHook).
int installHttpPolling(Scene& scene);
int installHttpPolling(Scene& scene, HttpClient& client);

}  // namespace engine::net

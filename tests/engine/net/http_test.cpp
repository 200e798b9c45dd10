// The HTTP client against an in-process server on 127.0.0.1, over real sockets.
#include "engine/net/http.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "tests/support/raw_listener.h"
#include "tests/support/test_certs.h"

namespace engine::net {
namespace {

using namespace std::chrono_literals;

// A latch the server's handlers wait on (never longer than `limit`), so a test that
// fails cannot hang on its server.
class Gate {
 public:
  void open() {
    std::lock_guard lock(m_);
    open_ = true;
    cv_.notify_all();
  }
  // The predicate is tested before sleeping, so a gate opened earlier lets the caller through at
  // once. Reaching the limit returns as well, without telling the caller which of the two
  // happened. Nothing closes a gate again.
  void waitOpen(std::chrono::milliseconds limit) {
    std::unique_lock lock(m_);
    cv_.wait_for(lock, limit, [&] { return open_; });
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  bool open_ = false;
};

// The default body limit is read from a default HttpConfig, so a test that passes no limit runs
// with the client's own.
HttpConfig mapTo(const std::string& hostMap, const std::string& caFile = "",
                 std::size_t maxBody = HttpConfig{}.maxBodyBytes) {
  HttpConfig c;
  c.hostMap = hostMap;
  c.caFile = caFile;
  c.maxBodyBytes = maxBody;
  return c;
}

// Polls until `done` holds or 8 s have passed (a bound, not a measurement).
bool pollUntil(HttpClient& client, const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + 8s;
  // The condition is tested before each poll, so one that already holds costs no poll. It may have
  // side effects: the streaming test collects its bytes inside it. Callbacks run on this thread,
  // from within poll().
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    client.poll();
    client.waitForActivity(20);
  }
  return true;
}

std::string pattern(std::size_t n) {
  std::string s(n, '\0');
  // The letters repeat every 26 bytes and shift by one more every 251, so bytes taken from a wrong
  // offset do not match over a longer stretch. Byte 0 is 'a', byte 1 is 'h', and byte 251 is 'q'
  // where the plain cycle would give 'p'.
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
  return s;
}

// Routes shared by the plain and the TLS servers.
struct Routes {
  std::string file = pattern(10000);
  std::size_t gateAt = 3000;  // the streamed file pauses here until `streamGate` opens
  Gate streamGate, slowGate;
  // Handlers run on the server's threads while the test reads from its own, hence the atomic
  // counter here and the mutex `m` around the two strings below.
  std::atomic<int> redirectTargetHits{0};
  std::atomic<int> lastPostWasPost{0};
  std::mutex m;
  std::string lastContentType, lastHost;

  // The handlers keep a pointer to this object, so it must stay in place and outlive the server it
  // is installed on.
  void install(httplib::Server& s) {
    s.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
      {
        std::lock_guard lock(m);
        lastContentType = req.get_header_value("Content-Type");
        lastHost = req.get_header_value("Host");
      }
      res.set_content("echo:" + req.body, "text/plain");
    });
    s.Post(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.status = std::stoi(req.matches[1]);
      res.set_content("status body", "text/plain");
    });
    // One handler serves both methods. It holds its reply until the gate opens or 4 s pass, which
    // is longer than the time-outs of the tests that use it.
    auto slow = [this](const httplib::Request&, httplib::Response& res) {
      slowGate.waitOpen(4000ms);
      res.set_content("late", "text/plain");
    };
    s.Post("/slow", slow);
    s.Get("/slow", slow);  // HEAD too
    s.Post("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(5000, 'x'), "text/plain");
    });
    s.Post("/redirect", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("/target", 302);
    });
    s.Post("/target", [this](const httplib::Request&, httplib::Response& res) {
      ++redirectTargetHits;
      res.set_content("target", "text/plain");
    });
    s.Get("/file", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(file, "application/octet-stream");
    });
    s.Get("/stream", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(
          file.size(), "application/octet-stream",
          [this](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            // The provider is called again with the new offset until the whole length is sent. For
            // "bytes=1000-" the first call has offset 1000 and length 9000 and sends 3000 - 1000 =
            // 2000 bytes. The second starts at 3000, waits for the gate and sends the other 7000.
            if (offset >= gateAt) streamGate.waitOpen(4000ms);
            std::size_t n = length;
            // Without this cut the first write would run past the gate, and the test could not
            // catch the exchange half done.
            if (offset < gateAt) n = std::min(n, gateAt - offset);
            sink.write(file.data() + offset, n);
            return true;
          });
    });
    // A few bytes every 300 ms for 1.8 s: longer than a 1 s time-out in all, but
    // never 1 s without a byte.
    s.Get("/trickle", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/plain",
                                       [](std::size_t offset, httplib::DataSink& sink) {
                                         // The offset is the number of bytes sent so far, so the
                                         // sixth piece of ten brings it to 60 and the next call
                                         // ends the reply.
                                         if (offset >= 60) {
                                           sink.done();
                                           return true;
                                         }
                                         std::this_thread::sleep_for(300ms);
                                         sink.write("0123456789", 10);
                                         return true;
                                       });
    });
    // Ten bytes, then nothing until the gate opens.
    s.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/plain",
                                       [this](std::size_t offset, httplib::DataSink& sink) {
                                         // The second call comes with offset 10 and waits with the
                                         // connection open, so the client sees neither a byte nor
                                         // an end.
                                         if (offset == 0) {
                                           sink.write("0123456789", 10);
                                           return true;
                                         }
                                         slowGate.waitOpen(4000ms);
                                         sink.done();
                                         return true;
                                       });
    });
  }

  void release() {
    streamGate.open();
    slowGate.open();
  }
};

// A server on 127.0.0.1 at a free port, run on its own thread.
class LocalServer {
 public:
  // Routes are installed and the port is bound before the thread starts, so the port is known to
  // the caller at once. The loop then waits up to 500 x 2 ms = 1 s for the server to run. If
  // binding fails, no thread starts and port() is not positive, which the fixtures check.
  explicit LocalServer(std::unique_ptr<httplib::Server> server) : server_(std::move(server)) {
    routes_.install(*server_);
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ > 0) thread_ = std::thread([this] { server_->listen_after_bind(); });
    for (int i = 0; i < 500 && port_ > 0 && !server_->is_running(); ++i)
      std::this_thread::sleep_for(2ms);
  }
  ~LocalServer() {
    // The gates open first, or a handler still waiting could hold up the shutdown for as long as 4
    // s. The join comes last and is required: destroying a joinable std::thread ends the program.
    routes_.release();
    server_->stop();
    if (thread_.joinable()) thread_.join();
  }
  int port() const { return port_; }
  std::string hostMap() const { return "127.0.0.1:" + std::to_string(port_); }
  Routes& routes() { return routes_; }

 private:
  // Declared before the server so that it is destroyed after it, since the server's handlers point
  // into it.
  Routes routes_;
  std::unique_ptr<httplib::Server> server_;
  int port_ = -1;
  std::thread thread_;
};

// Gives each test its own server and a client mapped to it. The test thread drives the client by
// polling, while the server answers on threads of its own.
class HttpPlain : public ::testing::Test {
 protected:
  void SetUp() override {
    setLogEcho(false);
    // A fatal failure here keeps the test body from running without a server.
    ASSERT_GT(server_.port(), 0);
    client_.configure(mapTo(server_.hostMap()));
  }
  void TearDown() override { setLogEcho(true); }

  // Every URL keeps its built host name; the host map takes it to the server.
  static std::string url(const std::string& path) { return "http://api.n.d" + path; }

  HttpResult run(const std::shared_ptr<HttpRequest>& r) {
    // A request that does not finish in time is recorded as a failure but does not stop the test:
    // the result is then returned as it stands.
    EXPECT_TRUE(pollUntil(client_, [&] { return r->done(); }));
    return r->result();
  }

  // The client is declared second, so it goes away first, while the server still runs.
  LocalServer server_{std::make_unique<httplib::Server>()};
  HttpClient client_;
};

TEST_F(HttpPlain, PostSendsTheFormAndGivesTheReplyInsideAPoll) {
  int calls = 0;
  HttpResult seen;
  auto r = client_.post(url("/echo"), "a=1&b=x+y%26", 2, [&](const HttpResult& res) {
    ++calls;
    seen = res;
  });
  // post() only starts the exchange, which counts as active from then on. The callback has to wait
  // for a poll, so a caller can finish storing the returned request before it runs.
  EXPECT_EQ(calls, 0) << "no callback inside the call";
  EXPECT_EQ(client_.active(), 1u);
  ASSERT_TRUE(pollUntil(client_, [&] { return calls > 0; }));
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(seen.ok) << seen.error;
  EXPECT_EQ(seen.status, 200);
  EXPECT_EQ(seen.body, "echo:a=1&b=x+y%26");
  // The name is looked up in lower case although the server sets it as "Content-Type".
  EXPECT_EQ(seen.headers.at("content-type"), "text/plain");
  EXPECT_TRUE(r->done());
  EXPECT_EQ(client_.active(), 0u);
  std::lock_guard lock(server_.routes().m);
  EXPECT_EQ(server_.routes().lastContentType, "application/x-www-form-urlencoded");
  // rfind with position 0 tries only the start of the text, so this is a prefix test. It leaves
  // room for a port after the name. The name is the one in the URL, not the address the host map
  // led to.
  EXPECT_EQ(server_.routes().lastHost.rfind("api.n.d", 0), 0u) << server_.routes().lastHost;
}

TEST_F(HttpPlain, SeveralExchangesInFlightAtOnce) {
  std::vector<std::string> bodies;
  for (int i = 0; i < 3; ++i)
    client_.post(url("/echo"), "n=" + std::to_string(i), 2,
                 [&](const HttpResult& res) { bodies.push_back(res.body); });
  // All three count as active before the first poll, so none waits for another to end.
  EXPECT_EQ(client_.active(), 3u);
  ASSERT_TRUE(pollUntil(client_, [&] { return bodies.size() == 3; }));
  // The replies may come in any order, so they are sorted before the comparison.
  std::sort(bodies.begin(), bodies.end());
  EXPECT_EQ(bodies, (std::vector<std::string>{"echo:n=0", "echo:n=1", "echo:n=2"}));
}

TEST_F(HttpPlain, AnErrorStatusIsAFailureWithTheStatus) {
  for (int status : {404, 500, 503}) {
    const HttpResult res = run(client_.post(url("/status/" + std::to_string(status)), "", 2));
    EXPECT_FALSE(res.ok) << status;
    EXPECT_EQ(res.status, status);
    // The error text is built from the status alone. The body the server sends along does not
    // appear in it.
    EXPECT_EQ(res.error, "HTTP " + std::to_string(status));
  }
}

TEST_F(HttpPlain, RedirectsAreNotFollowed) {
  const HttpResult res = run(client_.post(url("/redirect"), "x=1", 2));
  EXPECT_FALSE(res.ok);
  EXPECT_EQ(res.status, 302);
  EXPECT_NE(res.error.find("302"), std::string::npos) << res.error;
  // The counter on the server shows that the second address was never asked for. The status alone
  // would not prove that.
  EXPECT_EQ(server_.routes().redirectTargetHits.load(), 0);
}

TEST_F(HttpPlain, AReplyBodyAboveTheLimitFails) {
  // The route answers with 5000 bytes, so a limit of 4096 is crossed in the middle of the body.
  // What is kept must not exceed the limit either.
  client_.configure(mapTo(server_.hostMap(), "", 4096));
  const HttpResult res = run(client_.post(url("/big"), "", 2));
  EXPECT_FALSE(res.ok);
  EXPECT_NE(res.error.find("larger than 4096"), std::string::npos) << res.error;
  EXPECT_LE(res.body.size(), 4096u);
}

TEST_F(HttpPlain, HeadGivesStatusAndContentLength) {
  const HttpResult res = run(client_.head(url("/file"), 2));
  EXPECT_TRUE(res.ok) << res.error;
  EXPECT_EQ(res.status, 200);
  // The length comes from the reply's header, since a HEAD reply has no body to count. It is the
  // size of the served file.
  EXPECT_EQ(res.contentLength, 10000);
  EXPECT_TRUE(res.body.empty());
  const HttpResult missing = run(client_.head(url("/nothing-here"), 2));
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.status, 404);
}

TEST_F(HttpPlain, StreamingGetHandsOverOnlyTheNewBytesOfARange) {
  auto& routes = server_.routes();
  auto r = client_.getStream(url("/stream"), {{"Range", "bytes=1000-"}}, 2);
  std::string got;
  // The server stops at byte 3000 until the gate opens: the first 2000 bytes of
  // the range arrive while the exchange is still going.
  ASSERT_TRUE(pollUntil(client_, [&] {
    got += r->takeBytes();
    // The first 3000 - 1000 = 2000 bytes of the range are all that can arrive while the gate is
    // shut. The test for done() ends the wait early if the exchange fails, and the next check then
    // reports it.
    return got.size() >= routes.gateAt - 1000 || r->done();
  }));
  EXPECT_FALSE(r->done());
  EXPECT_TRUE(r->headersReady());
  EXPECT_EQ(r->status(), 206);
  // The range in this header is inclusive: the last of 10000 bytes is number 9999.
  EXPECT_EQ(r->headers().at("content-range"), "bytes 1000-9999/10000");
  EXPECT_EQ(got, routes.file.substr(1000, routes.gateAt - 1000));
  EXPECT_EQ(r->takeBytes(), "") << "bytes are handed over once";
  routes.streamGate.open();
  ASSERT_TRUE(pollUntil(client_, [&] {
    got += r->takeBytes();
    return r->done();
  }));
  got += r->takeBytes();
  EXPECT_TRUE(r->result().ok) << r->result().error;
  EXPECT_EQ(got, routes.file.substr(1000));
  EXPECT_TRUE(r->result().body.empty()) << "a stream never keeps the whole file";
  // An error answer's body is not handed over as the resource.
  auto missing = client_.getStream(url("/nothing-here"), {}, 2);
  EXPECT_EQ(run(missing).status, 404);
  EXPECT_FALSE(missing->result().ok);
  EXPECT_EQ(missing->takeBytes(), "");
}

TEST_F(HttpPlain, WholeTransferTimeOutOfPostAndHead) {
  // The handlers wait up to 4 s; the 1 s time-out ends both exchanges first.
  auto post = client_.post(url("/slow"), "", 1);
  auto head = client_.head(url("/slow"), 1);
  ASSERT_TRUE(pollUntil(client_, [&] { return post->done() && head->done(); }));
  for (const auto& r : {post, head}) {
    EXPECT_FALSE(r->result().ok);
    // No reply header arrived, so there is no status to give, and 0 marks a failure of the
    // transport.
    EXPECT_EQ(r->result().status, 0);
    EXPECT_EQ(r->result().error.rfind("transport: timed out (1 s)", 0), 0u) << r->result().error;
  }
}

TEST_F(HttpPlain, StreamFailsOnlyWhenNoByteArrivesForTheTimeOut) {
  // 1.8 s in all with a byte every 300 ms: no time-out.
  const HttpResult trickle = run(client_.getStream(url("/trickle"), {}, 1));
  EXPECT_TRUE(trickle.ok) << trickle.error;
  // Ten bytes, then silence.
  auto r = client_.getStream(url("/stall"), {}, 1);
  const HttpResult stalled = run(r);
  EXPECT_FALSE(stalled.ok);
  EXPECT_EQ(stalled.error.rfind("transport: timed out (1 s without a byte)", 0), 0u)
      << stalled.error;
  // Bytes that arrived before the failure can still be taken afterwards.
  EXPECT_EQ(r->takeBytes(), "0123456789");
}

TEST_F(HttpPlain, CancelledExchangesNeverCallBack) {
  int calls = 0;
  auto slow = client_.post(url("/slow"), "", 2, [&](const HttpResult&) { ++calls; });
  // One poll gets the first exchange going, so the cancel below meets a running one. The second
  // has a relative URL and is cancelled while its failure still waits to be reported.
  client_.poll();
  auto refused = client_.post("/relative", "", 2, [&](const HttpResult&) { ++calls; });
  slow->cancel();
  refused->cancel();
  EXPECT_EQ(client_.active(), 0u);
  EXPECT_TRUE(slow->done());
  // The server may now answer the cancelled request. The polls that follow would deliver that
  // reply, or the refusal, if either were still held.
  server_.routes().slowGate.open();
  for (int i = 0; i < 5; ++i) client_.poll();
  EXPECT_EQ(calls, 0);
  // A callback may cancel an exchange that ended in the same poll.
  std::shared_ptr<HttpRequest> second;
  int secondCalls = 0;
  // The callback reads `second` by reference, and it is filled in by the next line. That works
  // only because callbacks never run inside post(). Both requests fail in the one poll below and
  // are reported in the order they were posted, so the first can still silence the second.
  auto first = client_.post("", "", 2, [&](const HttpResult&) { second->cancel(); });
  second = client_.post("", "", 2, [&](const HttpResult&) { ++secondCalls; });
  client_.poll();
  EXPECT_EQ(secondCalls, 0);
}

// Refused before any lookup: at once, as a transport failure, reported by the next
// poll and never inside the call.
TEST_F(HttpPlain, UrlsThatAreNotAbsoluteHttpFailAtOnce) {
  const std::vector<std::string> urls = {
      "",
      "/api/gameinit.php?act=init",
      "api.n.d/x",
      "ftp://api.n.d/x",
      "file:///etc/passwd",
      "//api.n.d/x",
  };
  for (const std::string& u : urls) {
    bool called = false;
    auto r = client_.post(u, "", 2, [&](const HttpResult&) { called = true; });
    // Even a refusal known at once stays pending until the poll, so callers see the same order of
    // events for good and bad URLs.
    EXPECT_FALSE(called) << u;
    EXPECT_FALSE(r->done()) << u;
    client_.poll();
    EXPECT_TRUE(called) << u;
    EXPECT_TRUE(r->done()) << u;
    EXPECT_FALSE(r->result().ok) << u;
    EXPECT_EQ(r->result().status, 0) << u;
    EXPECT_EQ(r->result().error.rfind("transport: ", 0), 0u) << u << ": " << r->result().error;
  }
  EXPECT_EQ(client_.active(), 0u);
}

TEST_F(HttpPlain, PlainHttpOnlyToALoopbackHostMap) {
  struct Case {
    std::string hostMap, fragment;
  };
  // The fragment tells the two refusals apart. A well-formed address outside loopback, or no map
  // at all, is refused for plain http. A map that cannot be read, such as one without a port or
  // with port 0, is named as the host map's fault.
  const std::vector<Case> refused = {
      {"", "plain http"},
      {"10.1.2.3:8080", "plain http"},
      {"[2001:db8::1]:80", "plain http"},
      {"localhost:80", "host map"},  // names are not taken: only address literals
      {"127.0.0.1:0", "host map"},
      {"127.0.0.1", "host map"},
  };
  for (const Case& c : refused) {
    client_.configure(mapTo(c.hostMap));
    const HttpResult res = run(client_.post(url("/echo"), "", 1));
    EXPECT_FALSE(res.ok) << c.hostMap;
    EXPECT_EQ(res.error.rfind("transport: ", 0), 0u) << c.hostMap;
    EXPECT_NE(res.error.find(c.fragment), std::string::npos) << c.hostMap << ": " << res.error;
  }
  // A malformed host map refuses https too, rather than resolving the real names.
  client_.configure(mapTo("nonsense"));
  const HttpResult https = run(client_.post("https://api.n.d/echo", "", 1));
  EXPECT_FALSE(https.ok);
  EXPECT_NE(https.error.find("host map"), std::string::npos) << https.error;
  // Any address of 127.0.0.0/8 is loopback.
  client_.configure(mapTo(server_.hostMap()));
  // The same client works again after a valid map, so the refusals above leave nothing behind.
  EXPECT_TRUE(run(client_.post(url("/echo"), "", 2)).ok);
}

// The environment's proxy variables, set for one test and put back afterwards.
class ProxyEnvironment {
 public:
  // no_proxy is cleared as well: an entry there could exempt the host and let the test pass
  // without showing anything.
  static constexpr const char* kNames[] = {"http_proxy",  "HTTP_PROXY",  "all_proxy", "ALL_PROXY",
                                           "https_proxy", "HTTPS_PROXY", "no_proxy",  "NO_PROXY"};
  ProxyEnvironment() {
    for (const char* n : kNames) {
      const char* v = std::getenv(n);
      // An unset variable is kept as nullopt, apart from one set to an empty text, so that the
      // destructor can remove the one and restore the other.
      saved_.emplace_back(n, v ? std::optional<std::string>(v) : std::nullopt);
      unsetenv(n);
    }
  }
  ~ProxyEnvironment() {
    for (const auto& [n, v] : saved_) {
      if (v) {
        setenv(n.c_str(), v->c_str(), 1);
      } else {
        unsetenv(n.c_str());
      }
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Plain http goes straight to the loopback host map: a proxy that the environment names
// never sees a connection (the query carries credentials in clear), while the exchange
// itself succeeds.
TEST_F(HttpPlain, PlainHttpNeverGoesThroughTheEnvironmentsProxy) {
  // One listener serves all four rounds, so the counts after the loop cover every variable.
  test_support::RawListener proxy;
  ASSERT_GT(proxy.port(), 0);
  const std::string proxyUrl = "http://" + proxy.address();
  for (const char* variable : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"}) {
    SCOPED_TRACE(variable);
    // It must come before setenv: the constructor clears all the names, and the destructor at the
    // end of the round also undoes the variable set below.
    const ProxyEnvironment env;
    setenv(variable, proxyUrl.c_str(), 1);
    HttpClient client;  // a fresh client: no connection to reuse
    client.configure(mapTo(server_.hostMap()));
    auto post = client.post(url("/echo?pass=secret"), "a=1", 2);
    auto head = client.head(url("/file"), 2);
    auto get = client.getStream(url("/file"), {{"Range", "bytes=0-9"}}, 2);
    ASSERT_TRUE(pollUntil(client, [&] { return post->done() && head->done() && get->done(); }));
    EXPECT_TRUE(post->result().ok) << post->result().error;
    EXPECT_EQ(post->result().body, "echo:a=1");
    EXPECT_TRUE(head->result().ok) << head->result().error;
    EXPECT_EQ(head->result().contentLength, 10000);
    EXPECT_TRUE(get->result().ok) << get->result().error;
    // Both ends of "bytes=0-9" belong to the range, which makes ten bytes.
    EXPECT_EQ(get->takeBytes(), server_.routes().file.substr(0, 10));
  }
  EXPECT_EQ(proxy.connections(), 0);
  EXPECT_EQ(proxy.received(), "");
}

TEST(HostMaps, OnlyAddressLiteralsWithAPortAreTaken) {
  struct Case {
    const char* text;
    bool valid, loopback;
  };
  // The port must be plain digits from 1 to 65535, so 0, 65536 and "+80" fail. An IPv6 address
  // needs its brackets, because in "::1:80" the port cannot be told from the address.
  const Case cases[] = {
      {"127.0.0.1:8080", true, true},
      {"127.200.3.4:1", true, true},
      {"[::1]:65535", true, true},
      {"10.1.2.3:80", true, false},
      {"[2001:db8::1]:443", true, false},
      {"localhost:80", false, false},
      {"example.test:80", false, false},
      {"127.0.0.1", false, false},
      {"127.0.0.1:", false, false},
      {"127.0.0.1:0", false, false},
      {"127.0.0.1:65536", false, false},
      {"127.0.0.1:+80", false, false},
      {"[::1]", false, false},
      {"::1:80", false, false},
      {"1.2.3.4.5:80", false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    const HostMapCheck m = checkHostMap(c.text);
    EXPECT_EQ(m.valid, c.valid) << c.text;
    EXPECT_EQ(m.loopback, c.loopback) << c.text;
    // The error text is empty exactly when the map is valid, so a rejected map comes with a
    // reason.
    EXPECT_EQ(m.error.empty(), c.valid) << c.text << ": " << m.error;
  }
}

// libcurl words one failure with the time it took ("after 0 ms", "after 1 ms"): those are
// one kind, while two statuses or two different transport failures are two.
TEST(FailureKinds, OneTransportFailureIsOneKindWhateverItsNumbers) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  // Times, ports and byte counts do not separate two transport failures, but the number in an HTTP
  // status does: 500 and 502 differ. The "transport: " prefix counts too, as the last case shows.
  const Case cases[] = {
      {"transport: Failed to connect to 127.0.0.1 port 35423 after 0 ms: Couldn't connect to "
       "server",
       "transport: Failed to connect to 127.0.0.1 port 35423 after 1 ms: Couldn't connect to "
       "server",
       true},
      {"transport: Operation timed out after 8001 milliseconds with 0 bytes received",
       "transport: Operation timed out after 8000 milliseconds with 12 bytes received", true},
      {"transport: Operation timed out after 8001 milliseconds with 0 bytes received",
       "transport: SSL certificate problem: unable to get local issuer certificate", false},
      {"HTTP 500", "HTTP 500", true},
      {"HTTP 500", "HTTP 502", false},
      {"HTTP 500", "transport: HTTP 500", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(failureKind(c.a) == failureKind(c.b), c.same) << c.a << " / " << c.b;
}

TEST_F(HttpPlain, TheReplyBodyMovesOutOfItsResult) {
  auto r = client_.post(url("/big"), "", 2);
  ASSERT_TRUE(pollUntil(client_, [&] { return r->done(); }));
  ASSERT_TRUE(r->result().ok) << r->result().error;
  // Taking the body empties the one in the result, so a second take gives an empty text and not a
  // copy.
  EXPECT_EQ(r->takeBody(), std::string(5000, 'x'));
  EXPECT_EQ(r->result().body, "");
  EXPECT_EQ(r->takeBody(), "");
}

TEST_F(HttpPlain, PollingAsAFrameHook) {
  Scene scene;
  const int hook = installHttpPolling(scene, client_);
  bool done = false;
  client_.post(url("/echo"), "x", 2, [&](const HttpResult& r) { done = r.ok; });
  const auto end = std::chrono::steady_clock::now() + 8s;
  while (!done && std::chrono::steady_clock::now() < end) {
    // Nothing here calls poll() directly, which is why pollUntil is not used: the callback can run
    // only if the installed hook polls during the step. A failed reply leaves `done` false, and
    // the loop then runs to its 8 s bound.
    scene.step(1.0f / 60);
    client_.waitForActivity(20);
  }
  EXPECT_TRUE(done);
  scene.removeFrameHook(hook);
}

// ---- TLS

class HttpTls : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite. Both authorities are shared by all its tests
  // through the static pointers and are deleted after the last one.
  static void SetUpTestSuite() {
    std::string err;
    certs_ = new test_support::TestCerts;
    other_ = new test_support::TestCerts;
    ASSERT_TRUE(certs_->Make({"n.d", "*.n.d", "sdk.n.test"}, err, "http_tls")) << err;
    ASSERT_TRUE(other_->Make({"other.test"}, err, "http_tls_other")) << err;
  }
  static void TearDownTestSuite() {
    delete certs_;
    delete other_;
  }
  void SetUp() override { setLogEcho(false); }
  void TearDown() override { setLogEcho(true); }

  // POSTs to `url` on a TLS server with the given certificate, trusting `caFile`.
  HttpResult postOverTls(const std::string& cert, const std::string& key, const std::string& caFile,
                         const std::string& url) {
    // Each call gets a new server and a new client, so no open connection carries trust from one
    // case to the next. The client is declared later and is therefore destroyed before the server
    // stops.
    LocalServer server(std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str()));
    EXPECT_GT(server.port(), 0);
    HttpClient client;
    client.configure(mapTo(server.hostMap(), caFile));
    auto r = client.post(url, "k=v", 2);
    EXPECT_TRUE(pollUntil(client, [&] { return r->done(); }));
    return r->result();
  }

  static test_support::TestCerts* certs_;
  static test_support::TestCerts* other_;
};
test_support::TestCerts* HttpTls::certs_ = nullptr;
test_support::TestCerts* HttpTls::other_ = nullptr;

TEST_F(HttpTls, TheAuthoritysCertificateIsTrustedForEveryNameItCarries) {
  // The wildcard "*.n.d" covers api.n.d but not the bare n.d, which passes by its own entry in the
  // certificate, as does sdk.n.test.
  for (const std::string u :
       {"https://api.n.d/echo", "https://n.d/echo", "https://sdk.n.test/echo"}) {
    const HttpResult res =
        postOverTls(certs_->serverCert(), certs_->serverKey(), certs_->caCert(), u);
    EXPECT_TRUE(res.ok) << u << ": " << res.error;
    EXPECT_EQ(res.body, "echo:k=v") << u;
  }
}

TEST_F(HttpTls, UntrustedOrWrongCertificatesAreTransportFailures) {
  struct Case {
    const char* what;
    std::string cert, key, ca, url;
  };
  // The cases fail for different reasons. In the second the client trusts the issuing authority,
  // so only the host name is wrong. In the third "*.n.d" stands for a single label and a.b.n.d has
  // two in front. In the last the name fits but the trusted authority is another one.
  const std::vector<Case> cases = {
      {"self-signed", certs_->selfSignedCert(), certs_->selfSignedKey(), certs_->caCert(),
       "https://api.n.d/echo"},
      {"issued for another host name", other_->serverCert(), other_->serverKey(), other_->caCert(),
       "https://api.n.d/echo"},
      {"a name the wildcard does not cover", certs_->serverCert(), certs_->serverKey(),
       certs_->caCert(), "https://a.b.n.d/echo"},
      {"an authority that is not trusted", certs_->serverCert(), certs_->serverKey(),
       other_->caCert(), "https://api.n.d/echo"},
  };
  for (const Case& c : cases) {
    const HttpResult res = postOverTls(c.cert, c.key, c.ca, c.url);
    EXPECT_FALSE(res.ok) << c.what;
    // The handshake fails before any HTTP is exchanged, so there is no status.
    EXPECT_EQ(res.status, 0) << c.what;
    EXPECT_EQ(res.error.rfind("transport: ", 0), 0u) << c.what << ": " << res.error;
  }
}

}  // namespace
}  // namespace engine::net

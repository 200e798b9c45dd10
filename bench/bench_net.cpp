// 2,000 signed requests through the framework's client (form, signature, retry wrapper,
// reply check, callback on a frame; the next request sent from the previous callback),
// frames stepped back to back, against the in-process server stand-in over plain http
// on loopback, beside a bare libcurl easy handle posting the same requests to the same
// server. Both reuse their connection. Goal: request_over_curl at most 1.30.
//
// Then the memory of one large reply: a correctly signed 32 MiB cloud-save load reply
// (its bulk one Base64 string, the save blob of an incompressible record) is received,
// checked, parsed and unpacked by Network::LoadDataJson, five times; each time the peak
// resident size of this process is reset (/proc/self/clear_refs) and read after the
// callback (VmHWM). reply_peak_over_size is the median peak growth over the reply's
// size. Goal: at most 3.0. The reply comes from a child process forked before anything
// else starts, so none of its memory is counted; large allocations are made with mmap
// (a fixed threshold of 1 MiB), so freed buffers leave the resident set at once and a
// reused heap cannot hide growth.
//
// Last line: request_over_curl=X.XX reply_peak_over_size=Y.YY
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <malloc.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/codec/md5.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/net/http.h"
#include "game/Identity.h"
#include "median_collector.h"
#include "server/Config.h"
#include "server/KypFW.h"
#include "server/KypFWSettings.h"
#include "server/Network.h"
#include "server/ServerConfig.h"
#include "standins/server/server_standin.h"

namespace {

constexpr int kRequests = 2000;
constexpr const char* kKey = "bench-Key_0123456789x";  // 21 characters
constexpr std::size_t kReplyBytes = 32u << 20;
constexpr std::int64_t kLoadTime = 1700000000;  // the request time of every load

// ---- the large reply, served by a child process

// The HTTP answer of a load: 200 with the signed reply of kReplyBytes bytes, whose
// blob is the first bytes of the save blob of a record of random text (so it decodes as
// Base64, and its gzip stream inflates past the load's cap, as a save that large would).
std::string LoadAnswer() {
  const std::string head =
      R"({"code":1,"gamedata_savever":3,"gamedata_pwd":"pw","gamedata_data":")";
  const std::string tail = R"("})";
  const std::size_t sigBytes = 4 + 32;
  const std::size_t blobBytes = (kReplyBytes - head.size() - tail.size() - sigBytes) / 4 * 4;
  std::mt19937 rng(7);
  std::string text(blobBytes / 4 * 5, '\0');  // its blob is longer than blobBytes
  for (char& c : text) c = static_cast<char>('#' + rng() % 57);  // no quote, no backslash
  std::string blob = Network::PackSave(engine::Json(std::move(text)));
  if (blob.size() < blobBytes) return {};
  blob.resize(blobBytes);
  std::string body = head + blob + tail;
  body.append(kReplyBytes - sigBytes - body.size(), ' ');
  const std::string reply = body + "|&&|" + engine::md5Hex({body, std::to_string(kLoadTime), kKey});
  return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
         std::to_string(reply.size()) + "\r\nConnection: close\r\n\r\n" + reply;
}

struct ReplyServer {
  pid_t pid = -1;
  int port = 0;
};

// Forks the server of the large reply: it answers every request head with it.
ReplyServer StartReplyServer() {
  ReplyServer out;
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      ::listen(fd, 4) != 0 || ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
    return out;
  out.port = ntohs(a.sin_port);
  out.pid = ::fork();
  if (out.pid != 0) {
    ::close(fd);
    return out;
  }
  const std::string answer = LoadAnswer();
  for (;;) {
    const int c = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (c < 0) continue;
    std::string head;
    char buf[4096];
    while (head.find("\r\n\r\n") == std::string::npos) {
      const ssize_t n = ::read(c, buf, sizeof buf);
      if (n <= 0) break;
      head.append(buf, static_cast<std::size_t>(n));
    }
    for (std::size_t sent = 0; sent < answer.size();) {
      const ssize_t w = ::send(c, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
      if (w <= 0) break;
      sent += static_cast<std::size_t>(w);
    }
    ::close(c);
  }
}

ReplyServer& TheReplyServer() {
  static ReplyServer server;
  return server;
}

// A line of /proc/self/status in KiB ("VmHWM", "VmRSS").
long StatusKiB(const char* key) {
  std::ifstream f("/proc/self/status");
  std::string name;
  long value = -1;
  for (std::string line; std::getline(f, line);) {
    if (line.rfind(key, 0) == 0 && line.size() > std::strlen(key) && line[std::strlen(key)] == ':')
      value = std::strtol(line.c_str() + std::strlen(key) + 1, nullptr, 10);
  }
  return value;
}

// Resets the peak resident size to the current one.
bool ResetPeak() {
  std::ofstream f("/proc/self/clear_refs");
  f << "5";
  f.flush();
  return static_cast<bool>(f);
}

std::vector<double> gPeakRatios;

struct Fixture {
  Fixture() {
    useGameIdentity();
    setenv("CHARMAKER_SIGNKEY", kKey, 1);
    setenv("CHARMAKER_SERVERSCHEME", "http", 1);
    setenv("CHARMAKER_SDKHOST", "sdk.kypfw.test", 1);
    KypFWSettings::SetInstance(std::make_unique<KypFWSettings>());
    standins::ServerStandinOptions o;
    o.signKey = kKey;
    o.hosts = {"cm", "kypfw.test", "sdk.kypfw.test"};
    server = std::make_unique<standins::ServerStandin>(o);
    std::string err;
    if (!server->start(&err)) {
      std::fprintf(stderr, "bench_net: %s\n", err.c_str());
      std::exit(1);
    }
    server->setAnswer("getdate", {{"code", 1}, {"systime", 1}});
    hostMap = "127.0.0.1:" + std::to_string(server->port());
    Network::SetClient(&client);
    Network::ConfigureTransport(hostMap);
    scene = std::make_unique<engine::Scene>();
    Network::GetKypFW();
    // The requests both sides send: URL and (empty) form body.
    for (int i = 0; i < kRequests; ++i) {
      Network::Form form;
      form["time"] = std::to_string(1700000000 + i);
      form["sid"] = "4";
      form["uid"] = "s4" + std::to_string(i);
      urls.push_back(Config::getdate() + Network::Form_to_Http(form));
    }
  }
  engine::net::HttpClient client;
  std::unique_ptr<standins::ServerStandin> server;
  std::unique_ptr<engine::Scene> scene;
  std::string hostMap;
  std::vector<std::string> urls;
};

Fixture& TheFixture() {
  static Fixture f;
  return f;
}

void BM_NetworkSignedRequests(benchmark::State& state) {
  Fixture& f = TheFixture();
  for (auto _ : state) {
    int done = 0;
    int good = 0;
    std::function<void(int)> send = [&](int i) {
      Network::Form form;
      form["time"] = std::to_string(1700000000 + i);
      form["sid"] = "4";
      form["uid"] = "s4" + std::to_string(i);
      const std::string url = Config::getdate() + Network::Form_to_Http(form);
      Network::instance->Post(url, 1700000000 + i, 0, "",
                              [&, i](bool ok, const Network::JObject& obj) {
                                ++done;
                                if (ok && obj && engine::jsonGetInt(*obj, "code") == 1) ++good;
                                if (i + 1 < kRequests) send(i + 1);
                              });
    };
    send(0);
    while (done < kRequests) {
      f.client.waitForActivity(5);
      f.scene->step(0);
    }
    if (good != kRequests) state.SkipWithError("a request failed");
  }
  state.counters["requests"] = kRequests;
}

std::size_t Discard(char*, std::size_t size, std::size_t n, void* out) {
  static_cast<std::string*>(out)->append(static_cast<std::size_t>(size * n), '\0');
  return size * n;
}

void BM_CurlEasyLoop(benchmark::State& state) {
  Fixture& f = TheFixture();
  CURL* curl = curl_easy_init();
  std::string connectTo = "::" + f.hostMap;
  curl_slist* connect = curl_slist_append(nullptr, connectTo.c_str());
  std::string reply;
  curl_easy_setopt(curl, CURLOPT_CONNECT_TO, connect);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Discard);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, "");
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 8L);
  for (auto _ : state) {
    int good = 0;
    for (const std::string& url : f.urls) {
      reply.clear();
      curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
      long status = 0;
      if (curl_easy_perform(curl) == CURLE_OK &&
          curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK && status == 200 &&
          !reply.empty())
        ++good;
    }
    if (good != kRequests) state.SkipWithError("a request failed");
  }
  curl_slist_free_all(connect);
  curl_easy_cleanup(curl);
  state.counters["requests"] = kRequests;
}

// One load of the large reply through the client; false when it did not complete.
bool LoadOnce(Fixture& f) {
  bool called = false;
  Network::instance->LoadDataJson(
      [&](bool, const Network::JObject&, const std::optional<engine::Json>&) { called = true; });
  for (int i = 0; i < 20000 && !called; ++i) {
    f.client.waitForActivity(5);
    f.scene->step(0);
  }
  return called;
}

// Frames until nothing is in flight (the error report of the refused blob, whose answer
// is the same large reply, is not counted in the next load's peak).
void Drain(Fixture& f) {
  for (int i = 0; i < 20000 && f.client.active() > 0; ++i) {
    f.client.waitForActivity(5);
    f.scene->step(0);
  }
}

void BM_CloudSaveLoadPeak(benchmark::State& state) {
  Fixture& f = TheFixture();
  const ReplyServer& server = TheReplyServer();
  if (server.pid <= 0) {
    state.SkipWithError("no reply server");
    return;
  }
  Network::ConfigureTransport("127.0.0.1:" + std::to_string(server.port));
  Network::SetClockForTest([] { return kLoadTime; });
  ServerConfig::cur_serverurl = ServerConfig::ServerUrlFor("s4");
  static bool warm = false;
  if (!warm) warm = LoadOnce(f);  // buffers and connections of a first load are not counted
  Drain(f);
  for (auto _ : state) {
    const long before = StatusKiB("VmRSS");
    if (!ResetPeak()) {
      state.SkipWithError("the peak resident size cannot be reset");
      break;
    }
    if (!LoadOnce(f)) {
      state.SkipWithError("the load did not complete");
      break;
    }
    const long peak = StatusKiB("VmHWM");
    Drain(f);
    const double ratio =
        static_cast<double>(peak - before) * 1024.0 / static_cast<double>(kReplyBytes);
    gPeakRatios.push_back(ratio);
    state.counters["peak_growth_MiB"] = static_cast<double>(peak - before) / 1024.0;
    state.counters["over_size"] = ratio;
  }
  Network::SetClockForTest({});
  Network::ConfigureTransport(f.hostMap);
}

BENCHMARK(BM_NetworkSignedRequests)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_CurlEasyLoop)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_CloudSaveLoadPeak)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  // Large buffers are mapped and unmapped: the resident set follows what is held.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  mallopt(M_TRIM_THRESHOLD, 1 << 20);
  // The reply's server first, before any thread exists.
  TheReplyServer() = StartReplyServer();
  engine::setLogEcho(false);
  curl_global_init(CURL_GLOBAL_DEFAULT);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TheFixture();
  MedianCollector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();
  if (TheReplyServer().pid > 0) {
    ::kill(TheReplyServer().pid, SIGTERM);
    ::waitpid(TheReplyServer().pid, nullptr, 0);
  }
  const auto ratio = collector.timeRatio("BM_NetworkSignedRequests", "BM_CurlEasyLoop");
  std::sort(gPeakRatios.begin(), gPeakRatios.end());
  const bool havePeak = !gPeakRatios.empty();
  const double peak = havePeak ? gPeakRatios[gPeakRatios.size() / 2] : 0;
  if (!ratio || !havePeak) {
    std::printf("request_over_curl=%s reply_peak_over_size=%s\n",
                ratio ? std::to_string(*ratio).c_str() : "nan",
                havePeak ? std::to_string(peak).c_str() : "nan");
    return 1;
  }
  std::printf("request_over_curl=%.2f reply_peak_over_size=%.2f\n", *ratio, peak);
  return 0;
}

// 2,000 signed requests through the framework's client (form, signature, retry wrapper,
// reply check, callback on a frame; the next request sent from the previous callback),
// frames stepped back to back, against the in-process server stand-in over plain http
// on loopback, beside a bare libcurl easy handle posting the same requests to the same
// server. Both reuse their connection. Last line: request_over_curl=X.XX (medians).
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/net/http.h"
#include "game/Identity.h"
#include "median_collector.h"
#include "server/Config.h"
#include "server/KypFW.h"
#include "server/KypFWSettings.h"
#include "server/Network.h"
#include "standins/server/server_standin.h"

namespace {

constexpr int kRequests = 2000;
constexpr const char* kKey = "bench-Key_0123456789x";  // 21 characters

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

}  // namespace

int main(int argc, char** argv) {
  engine::setLogEcho(false);
  curl_global_init(CURL_GLOBAL_DEFAULT);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TheFixture();
  MedianCollector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();
  const auto ratio = collector.timeRatio("BM_NetworkSignedRequests", "BM_CurlEasyLoop");
  if (!ratio) {
    std::printf("request_over_curl=nan\n");
    return 1;
  }
  std::printf("request_over_curl=%.2f\n", *ratio);
  return 0;
}

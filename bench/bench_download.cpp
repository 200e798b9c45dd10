// A 256 MiB file downloaded from the in-process server stand-in's static files over
// plain http on loopback through DownloadFile's per-frame task (HEAD, ranged GET,
// appending each frame's bytes to the file; frames stepped as fast as they run), beside
// a bare libcurl easy download of the same file into a file. The file is made sparse in
// a temporary folder, removed at the end. Last line:
// download_over_curl=X.XX download_rss_growth_mb=Y (medians; growth: the highest resident
// size sampled each frame minus the size before the download; goals 1.25 and 32).
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/net/http.h"
#include "engine/platform/paths.h"
#include "engine/platform/services.h"
#include "game/Identity.h"
#include "median_collector.h"
#include "server/Config.h"
#include "server/KypFW.h"
#include "server/KypFWSettings.h"
#include "server/Network.h"
#include "standins/server/server_standin.h"

namespace fs = std::filesystem;

namespace {

// 256 times 1,048,576 is 268,435,456 bytes. The served file gets this size, and both benchmarks
// check their result against it.
constexpr std::int64_t kSize = 256ll << 20;
constexpr const char* kKey = "bench-Key_0123456789x";  // 21 characters

// The second number in statm is the resident size in pages: 25,600 pages of 4,096 bytes give 100
// MiB. If the file can't be opened or parsed, the result is 0.
double ResidentMb() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) /
         (1024.0 * 1024.0);
}

// Holds the server, client, scene and folder that both benchmarks share. A failed setup step exits
// the process, so the benchmarks never see a half-built fixture.
struct Fixture {
  Fixture() {
    useGameIdentity();
    // The environment is set before the settings object and the framework are created, so both can
    // find these values from the start. The last argument replaces a value the caller's
    // environment may already hold.
    setenv("CHARMAKER_SIGNKEY", kKey, 1);
    setenv("CHARMAKER_SERVERSCHEME", "http", 1);
    KypFWSettings::SetInstance(std::make_unique<KypFWSettings>());
    // mkdtemp writes the final name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/bench_download_XXXXXX";
    if (!mkdtemp(tmpl)) std::exit(1);
    dir = tmpl;
    fs::create_directories(dir / "static");
    fs::create_directories(dir / "data");
    engine::platform::setDataFolder((dir / "data").string());
    // A sparse file: quick to make, read from the page cache as zeros.
    const int fd = ::open((dir / "static" / "big.bin").c_str(), O_WRONLY | O_CREAT, 0644);
    if (fd < 0 || ::ftruncate(fd, kSize) != 0) std::exit(1);
    ::close(fd);
    standins::ServerStandinOptions o;
    o.signKey = kKey;
    o.hosts = {"cm", "kypfw.test", "sdk.kypfw.test"};
    o.staticDir = dir / "static";
    o.appId = engine::platform::deviceInfo().appIdentifier;
    server = std::make_unique<standins::ServerStandin>(o);
    std::string err;
    if (!server->start(&err)) {
      std::fprintf(stderr, "bench_download: %s\n", err.c_str());
      std::exit(1);
    }
    // The port is asked for once the server has started. The framework and the libcurl benchmark
    // both connect through this address, so the host name in the URL needs no lookup.
    hostMap = "127.0.0.1:" + std::to_string(server->port());
    Network::SetClient(&client);
    Network::ConfigureTransport(hostMap);
    scene = std::make_unique<engine::Scene>();
    Network::GetKypFW();
    url = Config::staticUrl() + "big.bin";
  }
  // The scene goes first, then Network lets go of the client, which is a member and dies after
  // this body. The server stops before the folder it serves from is removed.
  ~Fixture() {
    scene->shutdown();
    scene.reset();
    Network::SetClient(nullptr);
    server.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  engine::net::HttpClient client;
  std::unique_ptr<standins::ServerStandin> server;
  std::unique_ptr<engine::Scene> scene;
  fs::path dir;
  std::string hostMap;
  std::string url;
  std::vector<double> growth;
};

// A pointer handed out by reference, so main decides when the fixture is built and when it is
// destroyed.
Fixture*& TheFixture() {
  static Fixture* f = nullptr;
  return f;
}

void BM_DownloadFile(benchmark::State& state) {
  Fixture& f = *TheFixture();
  const std::string path = (f.dir / "data" / "big.bin.temp").string();
  for (auto _ : state) {
    state.PauseTiming();
    std::error_code ec;
    // Removed outside the timed part, so each download starts without bytes from the previous
    // repetition.
    fs::remove(path, ec);
    const double before = ResidentMb();
    double peak = before;
    state.ResumeTiming();
    std::int64_t have = 0;
    bool ended = false;
    Network::instance->DownloadFile(f.url, path, [&](std::int64_t now, std::int64_t total) {
      have = now;
      if (now >= total) ended = true;
    });
    // The callback sets ended once all bytes are in. A download that stops early leaves the
    // running count at 0 instead, which also ends the loop, and the size check below then reports
    // it.
    while (!ended && (Network::DownloadsRunning() > 0)) {
      f.scene->step(0);
      peak = std::max(peak, ResidentMb());
    }
    if (have != kSize) state.SkipWithError("the download did not complete");
    f.growth.push_back(peak - before);
  }
  state.SetBytesProcessed(state.iterations() * kSize);
}

// fwrite counts items, so multiplying by size gives bytes. After a short write the result differs
// from what libcurl offered, and libcurl fails the transfer.
std::size_t WriteTo(char* data, std::size_t size, std::size_t n, void* file) {
  return std::fwrite(data, size, n, static_cast<std::FILE*>(file)) * size;
}

void BM_CurlEasyDownload(benchmark::State& state) {
  Fixture& f = *TheFixture();
  const std::string path = (f.dir / "data" / "curl.bin").string();
  CURL* curl = curl_easy_init();
  // The two empty fields before the address match any host and any port, so the URL can stay the
  // same as in the other benchmark.
  const std::string connectTo = "::" + f.hostMap;
  curl_slist* connect = curl_slist_append(nullptr, connectTo.c_str());
  curl_easy_setopt(curl, CURLOPT_CONNECT_TO, connect);
  curl_easy_setopt(curl, CURLOPT_URL, f.url.c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteTo);
  for (auto _ : state) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, out);
    const CURLcode rc = curl_easy_perform(curl);
    // Closed before the size is checked, because bytes still in the stdio buffer would be missing
    // from it. If file_size fails it returns the largest value, which can't equal kSize.
    std::fclose(out);
    std::error_code ec;
    if (rc != CURLE_OK || static_cast<std::int64_t>(fs::file_size(path, ec)) != kSize)
      state.SkipWithError("the download failed");
  }
  // libcurl keeps using the list during the transfers, so it is freed only after the last one.
  curl_slist_free_all(connect);
  curl_easy_cleanup(curl);
  state.SetBytesProcessed(state.iterations() * kSize);
}

// The fixed count keeps the library from running extra downloads to choose one. Five repetitions
// of one iteration give five growth samples.
BENCHMARK(BM_DownloadFile)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_CurlEasyDownload)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  engine::setLogEcho(false);
  curl_global_init(CURL_GLOBAL_DEFAULT);
  benchmark::Initialize(&argc, argv);
  // Unknown arguments end the program before the fixture creates its folder and server.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TheFixture() = new Fixture();
  MedianCollector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();
  // Copied out because deleting the fixture destroys the samples.
  std::vector<double> growth = TheFixture()->growth;
  delete TheFixture();
  const auto ratio = collector.timeRatio("BM_DownloadFile", "BM_CurlEasyDownload");
  // There are no growth samples when a filter leaves BM_DownloadFile out, and the median below
  // needs at least one.
  if (!ratio || growth.empty()) {
    std::printf("download_over_curl=nan download_rss_growth_mb=nan\n");
    return 1;
  }
  // With five samples, index 2 is the median: 3, 9, 4, 5, 4 sorts to 3, 4, 4, 5, 9 and gives 4.
  std::sort(growth.begin(), growth.end());
  std::printf("download_over_curl=%.2f download_rss_growth_mb=%.1f\n", *ratio,
              growth[growth.size() / 2]);
  return 0;
}

// The game's start-up to its first frame, with no saved creations and with 100 of
// them (thumbnails of 870 x 811 drawn like character pictures, a current creation in
// the progress record). Each start is a child process, `charmaker --headless
// --data-dir DIR --frames 1`, timed from its launch to its exit; its peak resident size
// comes from the child's ru_maxrss. Both folders are started once before the timed
// runs, so every timed run finds the same files (the game rewrites its progress record
// the same way at each exit).
// The last line is "start_100_over_0=X.XX start_100_rss_mb=Y" (goals: at most 1.30 and
// at most 120): the median time with 100 saves over the median with none, and the
// largest peak resident size, in MiB, of the starts with 100 saves.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "data/player/PlayerManager.h"
#include "engine/core/log.h"
#include "median_collector.h"
#include "thumbnail_art.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int kSaves = 100;

struct Start {
  double seconds = -1;
  long peakKiB = 0;
};

// One start of the game over `dataDir`; seconds -1 when it did not run or failed.
Start RunGame(const fs::path& dataDir) {
  const std::string exe = CHARMAKER_EXE, data = dataDir.string();
  std::vector<std::string> args = {exe, "--headless", "--data-dir", data, "--frames", "1"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const auto begin = std::chrono::steady_clock::now();
  const int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return {};
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return {};
  const auto end = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  return {std::chrono::duration<double>(end - begin).count(), usage.ru_maxrss};
}

struct Fixture {
  fs::path root;
  bool ok = true;

  fs::path Folder(int saves) const { return root / ("saves" + std::to_string(saves)); }

  Fixture() {
    root = fs::temp_directory_path() / ("charmaker_bench_start_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(Folder(0));
    fs::create_directories(Folder(kSaves));
    {
      PlayerManager pm(Folder(kSaves).string());
      bench::WriteSavedCreations(pm, kSaves);
    }
    // The first start of a folder writes what every later start finds.
    for (int saves : {0, kSaves}) ok = ok && RunGame(Folder(saves)).seconds >= 0;
  }
  ~Fixture() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

Fixture& TheFixture() {
  static Fixture f;
  return f;
}

std::map<int, long> gPeakKiB;  // largest peak resident size by save count

void BM_Start(benchmark::State& state) {
  Fixture& f = TheFixture();
  const int saves = static_cast<int>(state.range(0));
  if (!f.ok) {
    state.SkipWithError("the game does not start (is charmaker built?)");
    return;
  }
  for (auto _ : state) {
    const Start s = RunGame(f.Folder(saves));
    if (s.seconds < 0) {
      state.SkipWithError("the game failed");
      break;
    }
    state.SetIterationTime(s.seconds);
    gPeakKiB[saves] = std::max(gPeakKiB[saves], s.peakKiB);
  }
  state.counters["peak_rss_mb"] = static_cast<double>(gPeakKiB[saves]) / 1024.0;
}

BENCHMARK(BM_Start)
    ->Arg(0)
    ->Arg(kSaves)
    ->Iterations(1)
    ->Repetitions(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  engine::setLogEcho(false);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TheFixture();
  MedianCollector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();
  const double ratio = collector.argRatio(std::to_string(kSaves), "0").value_or(-1.0);
  std::printf("start_100_over_0=%.2f start_100_rss_mb=%ld\n", ratio,
              (gPeakKiB[kSaves] + 1023) / 1024);
  return 0;
}

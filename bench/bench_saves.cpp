// The player state's files against the file system underneath them.
//
// StartUp: a PlayerManager built over a folder of 100 character saves with thumbnails
// (870 x 811 PNG as Base64, drawn like a character picture), beside ReadFiles: reading
// every file of that folder from the page cache. SaveFile: one slot file written
// atomically, beside WriteFlush: a bare write and flush of the same bytes. Digest: the
// record files' digest over every byte that the start reads, in memory, against the
// start itself; DigestCandidate: the same bytes through each digest that was weighed
// (XXH3-64, which the files carry, in the library's plain build and with its run-time
// choice of vector unit, which the files use; XXH64; zlib's crc32), in bytes per second.
// The last line is "load_over_read=X.XX save_over_write=Y.YY digest_share=Z.ZZZ" (goals:
// 2.00, 1.50 and 0.050; digest_share is the digest's share of the 100-save start).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <xxhash.h>
#include <zlib.h>
#if defined(__x86_64__) || defined(__i386__)
#define XXH_DISPATCH_DISABLE_REPLACE
#include <xxh_x86dispatch.h>
#define CHARMAKER_HAVE_XXH3_DISPATCH 1
#endif

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "data/player/PlayerManager.h"
#include "engine/codec/file_io.h"
#include "engine/codec/record.h"
#include "engine/core/log.h"
#include "median_collector.h"
#include "thumbnail_art.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSaves = 100;

struct Fixture {
  fs::path dir;
  std::size_t thumbnailBytes = 0;
  std::size_t folderBytes = 0;
  std::vector<std::vector<std::uint8_t>> files;  // what a start reads, in memory
  PlayerManager::SavePtr sample;

  Fixture() {
    dir = fs::temp_directory_path() / ("charmaker_bench_saves_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
      PlayerManager pm(dir.string());
      const bench::SavedCreations made = bench::WriteSavedCreations(pm, kSaves);
      sample = made.first;
      thumbnailBytes = made.thumbnailBytes;
    }
    // What a start reads: the progress record and every save ("*.txt"); the previous
    // generation of the record ("data.txt.prev") is read only when the record is damaged.
    for (const std::string& name : engine::listFilesWithSuffix(dir.string(), ".txt")) {
      folderBytes += fs::file_size(dir / name);
      if (auto bytes = engine::readFile((dir / name).string())) files.push_back(std::move(*bytes));
    }
  }
  ~Fixture() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

Fixture& TheFixture() {
  static Fixture f;
  return f;
}

void BM_StartUp(benchmark::State& state) {
  Fixture& f = TheFixture();
  std::size_t saves = 0;
  for (auto _ : state) {
    PlayerManager pm(f.dir.string());
    saves = pm.saveList.size();
    benchmark::DoNotOptimize(pm.curSave);
  }
  if (saves != kSaves) state.SkipWithError("not every save was read");
  state.counters["saves"] = static_cast<double>(saves);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.folderBytes));
}

void BM_ReadFiles(benchmark::State& state) {
  Fixture& f = TheFixture();
  for (auto _ : state) {
    std::size_t total = 0;
    for (const std::string& name : engine::listFilesWithSuffix(f.dir.string(), ".txt")) {
      auto bytes = engine::readFile((f.dir / name).string());
      total += bytes ? bytes->size() : 0;
      benchmark::DoNotOptimize(bytes);
    }
    if (total != f.folderBytes) state.SkipWithError("short read");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.folderBytes));
}

// Every record file that a start reads, through `digest` once.
template <class Digest>
void BM_DigestCandidate(benchmark::State& state, Digest digest) {
  Fixture& f = TheFixture();
  for (auto _ : state) {
    std::uint64_t all = 0;
    for (const auto& bytes : f.files) all ^= digest(bytes);
    benchmark::DoNotOptimize(all);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.folderBytes));
}

// What the start spends on digests: the files' own digest.
void BM_Digest(benchmark::State& state) { BM_DigestCandidate(state, engine::recordDigest); }

std::uint64_t Xxh3(const std::vector<std::uint8_t>& b) { return XXH3_64bits(b.data(), b.size()); }
#ifdef CHARMAKER_HAVE_XXH3_DISPATCH
std::uint64_t Xxh3Dispatch(const std::vector<std::uint8_t>& b) {
  return XXH3_64bits_dispatch(b.data(), b.size());
}
#endif
std::uint64_t Xxh64(const std::vector<std::uint8_t>& b) { return XXH64(b.data(), b.size(), 0); }
std::uint64_t Crc32(const std::vector<std::uint8_t>& b) {
  // zlib takes at most 4 GiB - 1 a call; the files are far smaller.
  return crc32(0, b.data(), static_cast<uInt>(b.size()));
}

void BM_SaveFile(benchmark::State& state) {
  Fixture& f = TheFixture();
  PlayerManager pm(f.dir.string());
  for (auto _ : state) {
    if (!pm.SaveFile(f.sample)) state.SkipWithError("write failed");
  }
}

void BM_WriteFlush(benchmark::State& state) {
  Fixture& f = TheFixture();
  const auto bytes = *engine::encodeRecordFile(*f.sample);
  const std::string path = (f.dir / "bare.bin").string();
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::fsync(fd) != 0) {
      state.SkipWithError("bare write failed");
    }
    if (fd >= 0) ::close(fd);
  }
  std::error_code ec;
  fs::remove(path, ec);
}

// The disk is shared with whatever else runs: the summary uses the median of repetitions.
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReadFiles)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_SaveFile)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_WriteFlush)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_Digest)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_DigestCandidate, xxh3_64, Xxh3)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
#ifdef CHARMAKER_HAVE_XXH3_DISPATCH
BENCHMARK_CAPTURE(BM_DigestCandidate, xxh3_64_dispatch, Xxh3Dispatch)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
#endif
BENCHMARK_CAPTURE(BM_DigestCandidate, xxh64, Xxh64)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_DigestCandidate, crc32, Crc32)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  engine::setLogEcho(false);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const Fixture& f = TheFixture();
  std::printf("saves=%d thumbnail_avg_bytes=%zu folder_bytes=%zu\n", kSaves,
              f.thumbnailBytes / kSaves, f.folderBytes);
  MedianCollector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();
  std::printf("load_over_read=%.2f save_over_write=%.2f digest_share=%.3f\n",
              collector.timeRatio("BM_StartUp", "BM_ReadFiles").value_or(-1.0),
              collector.timeRatio("BM_SaveFile", "BM_WriteFlush").value_or(-1.0),
              collector.timeRatio("BM_Digest", "BM_StartUp").value_or(-1.0));
  return 0;
}

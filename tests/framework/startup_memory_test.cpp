// Peak resident memory of a start whose data folder holds 1 GiB sparse files named like a
// bundle (the data folder's bundles win over the package's) and like a save, against a
// start over an empty folder: the readers refuse such files on their size or header
// before reading them, so the peak stays where it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "tests/support/headless_game.h"

// clang names AddressSanitizer through __has_feature, gcc through __SANITIZE_ADDRESS__.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CHARMAKER_ASAN_BUILD 1
#endif
#endif
#ifndef CHARMAKER_ASAN_BUILD
#define CHARMAKER_ASAN_BUILD 0
#endif

namespace {

// The peak resident set since the last reset, in kB; resetting needs /proc/self/clear_refs.
long PeakKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}
bool ResetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  return static_cast<bool>(clear.flush());
}

void Sparse(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, 1ll << 30), 0);
  ::close(fd);
}

// One start: the peak while the game boots and runs a few frames.
long StartPeak(bool hugeFiles) {
  test_support::HeadlessGame game;
  std::string err;
  if (!game.Start({.tempPrefix = "startup_memory", .dataSubfolder = true}, err)) return -1;
  if (hugeFiles) {
    std::filesystem::create_directories(game.DataFolder());
    for (const char* name : {"chosepanelicon", "modelpanelicon", "Name1.txt", "data.txt"}) {
      Sparse(game.DataFolder() / name);
      if (::testing::Test::HasFatalFailure()) return -1;
    }
  }
  if (!ResetPeak()) return -2;
  if (!game.LoadMain(1080, 1920, err)) return -1;
  game.Frames(3);
  const long peak = PeakKb();
  game.Stop();
  return peak;
}

TEST(StartupMemory, HugeFilesNamedLikeABundleOrASaveCostNoMemory) {
#if defined(__SANITIZE_ADDRESS__) || CHARMAKER_ASAN_BUILD
  // AddressSanitizer keeps freed memory in quarantine: peaks there measure the sanitizer.
  GTEST_SKIP() << "peak memory is measured in the regular build";
#endif
  StartPeak(false);  // the first start in this process loads what every start shares
  const long empty = StartPeak(false);
  const long huge = StartPeak(true);
  if (empty == -2) GTEST_SKIP() << "the peak cannot be reset here (/proc/self/clear_refs)";
  ASSERT_GT(empty, 0);
  ASSERT_GT(huge, 0);
  std::printf("peak resident: empty start %ld kB, with 1 GiB files %ld kB\n", empty, huge);
  EXPECT_LE(huge, empty + empty / 10);
}

}  // namespace

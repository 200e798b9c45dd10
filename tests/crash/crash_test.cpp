// The game killed with SIGKILL at random moments while it creates characters and writes
// its saves and its progress record, over a bounded number of rounds on one data folder.
// After every kill the next start must read the progress record and every slot file, and
// leave no temporary file behind. The seed is fixed (CHARMAKER_CRASH_SEED changes it) and
// printed, so a failing round can be replayed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "data/player/PlayerManager.h"
#include "e2e_support.h"
#include "engine/codec/file_io.h"
#include "engine/codec/record.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 12;
const char* kCreate = "UICanvas/UICreate/BG/Scroll View/Viewport/Content/";

// Starts the game with output thrown away; its pid.
pid_t Spawn(const std::vector<std::string>& args) {
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> all = {CHARMAKER_EXE};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, CHARMAKER_EXE, &fa, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&fa);
  return pid;
}

// The journey of one round: a new character now and then, saves through the save dialog,
// and the progress record written on every focus loss.
std::string SavingScript(bool create) {
  std::ostringstream s;
  s << "frames 10\n";
  if (create) {
    s << "tap UICanvas/UIPanel/RightPage/CreateButton\nwait 1.5\n"
      << "tap " << kCreate << "Zodo\nwait 1.5\n";
  }
  for (int i = 0; i < 6; ++i) {
    s << "tap UICanvas/UIPanel/RightPage/SaveButton\nwait 1.5\n"
      << "tap UICanvas/UISave/BG/ConfirmButton\nwait 1.5\n"
      << "tap UICanvas/UIRate/BG/CloseButton\nwait 0.5\n"
      << "focus lost\nframes 1\nfocus gained\nframes 1\n";
  }
  s << "quit\n";
  return s.str();
}

struct Check {
  std::size_t saves = 0;
  std::vector<std::string> problems;
};

// Starts the game once more, and reads what it found and what it left.
Check StartAndCheck(const e2e::TempDir& dir, const std::string& data) {
  Check c;
  const std::string tree = dir.file("tree.txt");
  e2e::writeText(dir.file("check.txt"), "frames 5\ndump-tree " + tree + "\nquit\n");
  const e2e::RunResult run =
      e2e::runGame({"--headless", "--data-dir", data, "--script", dir.file("check.txt")});
  if (run.status != 0) c.problems.push_back("the start failed: " + run.output);
  for (const char* damaged : {"could not read the progress record",
                              "progress record restored from the previous generation",
                              "the previous generation cannot be used either"})
    if (run.output.find(damaged) != std::string::npos)
      c.problems.push_back("the progress record did not read: " + run.output);
  auto record = engine::readFile(data + "/data.txt");
  if (!record || !engine::decodeRecordFile<PlayerManager::PlayerData>(*record))
    c.problems.push_back("data.txt does not read");
  for (const auto& e : fs::directory_iterator(data)) {
    const std::string name = e.path().filename().string();
    if (name.find(".tmp-") != std::string::npos) c.problems.push_back("left behind: " + name);
    if (name.find("damaged") != std::string::npos) c.problems.push_back("set aside: " + name);
    if (!name.starts_with("Name") || !name.ends_with(".txt")) continue;
    auto bytes = engine::readFile(e.path().string());
    auto save = bytes ? engine::decodeRecordFile<PlayerManager::Save>(*bytes) : std::nullopt;
    if (!save || !PlayerManager::CheckSave(*save).empty())
      c.problems.push_back(name + " does not read as a save");
    ++c.saves;
  }
  // Every slot file is listed in the saved-creations list.
  const std::string dump = e2e::readText(tree);
  std::size_t listed = 0;
  for (auto at = dump.find(" ArchiveItem ["); at != std::string::npos;
       at = dump.find(" ArchiveItem [", at + 1))
    ++listed;
  if (listed != c.saves)
    c.problems.push_back(std::to_string(listed) + " listed, " + std::to_string(c.saves) +
                         " slot files");
  return c;
}

TEST(CrashTest, KilledWhileSavingTheNextStartReadsEverythingAndLeavesNoTemporaryFile) {
  unsigned seed = 20261230;
  if (const char* s = std::getenv("CHARMAKER_CRASH_SEED"))
    seed = static_cast<unsigned>(std::stoul(s));
  std::printf("crash test seed %u (CHARMAKER_CRASH_SEED replays it)\n", seed);
  std::mt19937 rng(seed);
  e2e::TempDir dir("crash");
  const std::string data = dir.file("data");
  // No advertisement is ever ready: dialogs open at once.
  e2e::writeText(dir.file("sdk.json"), "{\"defaultReady\": false}");
  const std::string sdk = "scripted:" + dir.file("sdk.json");

  // The first character, and how long an uninterrupted round takes: kills fall inside it.
  std::ostringstream first;
  first << "frames 10\ntap " << kCreate << "Ridad\nwait 2\nquit\n";
  e2e::writeText(dir.file("first.txt"), first.str());
  auto made = e2e::runGame(
      {"--headless", "--data-dir", data, "--sdk", sdk, "--script", dir.file("first.txt")});
  ASSERT_EQ(made.status, 0) << made.output;
  e2e::writeText(dir.file("round.txt"), SavingScript(false));
  e2e::writeText(dir.file("create.txt"), SavingScript(true));
  const auto t0 = std::chrono::steady_clock::now();
  auto whole = e2e::runGame(
      {"--headless", "--data-dir", data, "--sdk", sdk, "--script", dir.file("round.txt")});
  ASSERT_EQ(whole.status, 0) << whole.output;
  const auto roundMs =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0)
          .count();
  std::uniform_int_distribution<long> when(0, std::max<long>(roundMs, 50));

  for (int round = 0; round < kRounds; ++round) {
    const long after = when(rng);
    SCOPED_TRACE("round " + std::to_string(round) + ", killed after " + std::to_string(after) +
                 " ms (seed " + std::to_string(seed) + ")");
    const pid_t pid = Spawn({"--headless", "--data-dir", data, "--sdk", sdk, "--script",
                             dir.file(round % 3 == 1 ? "create.txt" : "round.txt")});
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(after));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    const Check c = StartAndCheck(dir, data);
    std::printf("round %d: killed after %ld ms of a %ld ms round; %zu saves read back\n", round,
                after, static_cast<long>(roundMs), c.saves);
    for (const std::string& p : c.problems) ADD_FAILURE() << p;
    EXPECT_GE(c.saves, 1u);
    if (!c.problems.empty()) break;
  }
}

}  // namespace

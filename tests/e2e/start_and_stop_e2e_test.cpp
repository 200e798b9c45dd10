// How the executables start and stop: what they refuse before loading anything, where
// they run without a display, what their windows are called, and how a stop signal ends
// them.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "e2e_support.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string baseName(const std::string& path) { return fs::path(path).filename().string(); }

// The progress record: a record file ("\x89CMREC\r\n", then the version and the record).
bool isProgressRecord(const std::string& path) {
  static const std::string kMagic = std::string(1, '\x89') + "CMREC\r\n";
  const std::string text = e2e::readText(path);
  return text.size() > 12 && text.compare(0, kMagic.size(), kMagic) == 0;
}

// Every file under a folder, for a message when something was written.
std::string listing(const fs::path& dir) {
  std::string out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::end(it);
       it.increment(ec))
    out += it->path().string() + "\n";
  return out;
}

TEST(StartChecks, ABadScriptOrDataFolderIsRefusedBeforeAnythingIsWritten) {
  e2e::TempDir dir("start_checks");
  e2e::writeText(dir.file("good.txt"), "frames 1\n");
  e2e::writeText(dir.file("plain-file"), "not a folder\n");
  fs::create_directories(dir.file("scripts-folder"));
  // A folder this process may not write into: for root, whom permissions do not stop,
  // an immutable one (when the file system has the flag).
  const std::string locked = dir.file("locked");
  fs::create_directories(locked);
  bool haveLocked = false;
  if (geteuid() != 0) {
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    haveLocked = true;
  } else {
    haveLocked = e2e::runProgram("chattr", {"+i", locked}).status == 0;
  }
  struct Unlock {
    std::string path;
    ~Unlock() {
      e2e::runProgram("chattr", {"-i", path});
      std::error_code ec;
      fs::permissions(path, fs::perms::owner_all, ec);
    }
  } unlock{locked};

  struct Case {
    const char* what;
    std::string program;
    std::string script;   // --script, when not empty
    std::string dataDir;  // --data-dir
    std::string reason;   // in "<program>: <reason>"
  };
  const std::string fresh = dir.file("fresh");
  std::vector<Case> cases = {
      {"a missing script", CHARMAKER_EXE, dir.file("missing.txt"), fresh,
       "the script " + dir.file("missing.txt") + " is not a readable file"},
      {"a folder as the script", CHARMAKER_EXE, dir.file("scripts-folder"), fresh,
       "the script " + dir.file("scripts-folder") + " is not a readable file"},
      {"a file as the data folder", CHARMAKER_EXE, dir.file("good.txt"), dir.file("plain-file"),
       "--data-dir " + dir.file("plain-file") + " is not a folder"},
      {"a data folder that cannot be made", CHARMAKER_EXE, dir.file("good.txt"),
       dir.file("plain-file") + "/data",
       "--data-dir " + dir.file("plain-file") + "/data cannot be made"},
      {"a test scene's missing script", MINIGAMES_EXE, dir.file("missing.txt"), fresh,
       "the script " + dir.file("missing.txt") + " is not a readable file"},
      {"a test scene's file as the data folder", SERVER_TESTSCENE_EXE, "", dir.file("plain-file"),
       "--data-dir " + dir.file("plain-file") + " is not a folder"},
  };
  if (haveLocked)
    cases.push_back({"a data folder that cannot be written", CHARMAKER_EXE, dir.file("good.txt"),
                     locked, "--data-dir " + locked + " is not a writable folder"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = {"--headless", "--data-dir", c.dataDir};
    if (!c.script.empty()) args.insert(args.end(), {"--script", c.script});
    const auto r = e2e::runProgram(c.program, args, {}, 60);
    EXPECT_EQ(r.status, 2) << r.output;
    const std::string program = baseName(c.program);
    EXPECT_NE(r.output.find(program + ": " + c.reason), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("usage: " + program + " "), std::string::npos) << r.output;
    // Refused before the scene loads: no progress record, and no data folder made.
    EXPECT_FALSE(fs::exists(fresh)) << listing(fresh);
    EXPECT_TRUE(fs::is_empty(locked)) << listing(locked);
  }
}

TEST(NoDisplay, WithoutADisplayTheGameRunsHeadlessAndSaysSo) {
  e2e::TempDir dir("no_display");
  const e2e::EnvironmentChanges noDisplay = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER",
                                             "SDL_AUDIODRIVER=dummy"};
  const std::string line = "no window could be opened: no display";
  // Nothing but the options: headless, that is one frame and the end.
  const auto plain =
      e2e::runProgram(CHARMAKER_EXE, {"--data-dir", dir.file("plain")}, noDisplay, 60);
  EXPECT_EQ(plain.status, 0) << plain.output;
  EXPECT_NE(plain.output.find(line), std::string::npos) << plain.output;
  EXPECT_NE(plain.output.find("; running headless"), std::string::npos) << plain.output;
  EXPECT_TRUE(isProgressRecord(dir.file("plain/data.txt")));
  // The off-screen driver, asked for by name, is a window that shows nothing.
  e2e::EnvironmentChanges named = noDisplay;
  named.push_back("SDL_VIDEODRIVER=offscreen");
  const auto offscreen = e2e::runProgram(
      CHARMAKER_EXE, {"--data-dir", dir.file("offscreen"), "--frames", "3"}, named, 60);
  EXPECT_EQ(offscreen.status, 0) << offscreen.output;
  EXPECT_EQ(offscreen.output.find("no window could be opened"), std::string::npos)
      << offscreen.output;
}

TEST(Stopping, SigtermEndsTheGameQuicklyWithItsProgressWritten) {
  // Measured here at 0.1 to 0.2 s, windowed and headless, on a loaded machine; a game
  // that waits for a worker or a time-out before it exits takes a second or more.
  constexpr double kBoundSeconds = 1.0;
  struct Case {
    const char* what;
    bool window;
  };
  for (const Case c : {Case{"headless", false}, Case{"window", true}}) {
    SCOPED_TRACE(c.what);
    if (c.window && !e2e::haveXvfb()) {
      std::printf("xvfb-run is not installed: the window case is skipped\n");
      continue;
    }
    e2e::TempDir dir(std::string("stop_") + c.what);
    const std::string data = dir.file("data"), running = dir.file("running.txt");
    // The tree dump tells that frames are running; then frames without end.
    e2e::writeText(dir.file("s.txt"), "frames 2\ndump-tree " + running + "\n");
    std::vector<std::string> game = {"--data-dir",      data,       "--script",
                                     dir.file("s.txt"), "--frames", "100000000"};
    if (!c.window) game.push_back("--headless");
    game.insert(game.begin(), CHARMAKER_EXE);
    std::unique_ptr<e2e::BackgroundProgram> run;
    if (c.window)
      run = std::make_unique<e2e::BackgroundProgram>("xvfb-run", e2e::underXvfb(game),
                                                     dir.file("out"));
    else
      run = std::make_unique<e2e::BackgroundProgram>(
          game[0], std::vector<std::string>(game.begin() + 1, game.end()), dir.file("out"));
    const int pid = c.window ? e2e::findDescendant(run->pid(), "charmaker", 30) : run->pid();
    ASSERT_GT(pid, 0) << e2e::readText(dir.file("out"));
    const auto started = Clock::now();
    while (!fs::exists(running) && Clock::now() - started < std::chrono::seconds(30)) usleep(10000);
    ASSERT_TRUE(fs::exists(running)) << e2e::readText(dir.file("out"));
    // The first start wrote the record; take it away so that only the stop can write it.
    const std::string record = data + "/data.txt";
    ASSERT_TRUE(fs::exists(record));
    fs::remove(record);
    fs::remove(data + "/data.txt.prev");

    const auto signalled = Clock::now();
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    while (!e2e::processEnded(pid) && Clock::now() - signalled < std::chrono::seconds(20))
      usleep(2000);
    const double seconds = std::chrono::duration<double>(Clock::now() - signalled).count();
    const auto status = run->waitFor(20);
    ASSERT_TRUE(status.has_value()) << e2e::readText(dir.file("out"));
    EXPECT_EQ(*status, 0) << e2e::readText(dir.file("out"));
    EXPECT_LT(seconds, kBoundSeconds) << e2e::readText(dir.file("out"));
    EXPECT_TRUE(isProgressRecord(record)) << listing(data);
    std::printf("%s: ended %.3f s after SIGTERM\n", c.what, seconds);
  }
}

// The run scripts start the game beside the server stand-in (scripts/with-standin.sh). A
// SIGTERM sent to the script, not to the game, must still end the game's run as a
// closed window does, and then the stand-in: before, the script went and left the game
// running without a server.
TEST(Stopping, SigtermToTheRunScriptEndsTheGameThenTheStandIn) {
  e2e::TempDir dir("stop_script");
  const std::string data = dir.file("data"), running = dir.file("running.txt");
  e2e::writeText(dir.file("s.txt"), "frames 2\ndump-tree " + running + "\n");
  const std::string build = fs::path(CHARMAKER_EXE).parent_path().parent_path().string();
  const std::string script = std::string(". '") + CHARMAKER_SOURCE_DIR +
                             "/scripts/with-standin.sh' && run_with_standin '" + build +
                             "' test charmaker --headless --frames 100000000 --data-dir '" + data +
                             "' --script '" + dir.file("s.txt") + "'";
  e2e::BackgroundProgram run("bash", {"-c", script}, dir.file("out"));
  const int game = e2e::findDescendant(run.pid(), "charmaker", 30);
  const int server = e2e::findDescendant(run.pid(), "charmaker-serve", 30);
  ASSERT_GT(game, 0) << e2e::readText(dir.file("out"));
  ASSERT_GT(server, 0) << e2e::readText(dir.file("out"));
  const auto started = Clock::now();
  while (!fs::exists(running) && Clock::now() - started < std::chrono::seconds(30)) usleep(10000);
  ASSERT_TRUE(fs::exists(running)) << e2e::readText(dir.file("out"));
  const std::string record = data + "/data.txt";
  fs::remove(record);

  ASSERT_EQ(kill(run.pid(), SIGTERM), 0);
  const auto status = run.waitFor(20);
  ASSERT_TRUE(status.has_value()) << e2e::readText(dir.file("out"));
  EXPECT_EQ(*status, 0) << e2e::readText(dir.file("out"));
  const bool gameEnded = e2e::processEnded(game), serverEnded = e2e::processEnded(server);
  // Nothing of a failed run stays behind.
  if (!gameEnded) kill(game, SIGKILL);
  if (!serverEnded) kill(server, SIGKILL);
  EXPECT_TRUE(gameEnded);
  EXPECT_TRUE(serverEnded);
  EXPECT_TRUE(isProgressRecord(record)) << listing(data);
}

// Each program's window is titled by its name (the first quoted text of its line in
// the display's window tree is the window's name; its class follows in parentheses).
TEST(WindowTitles, EachProgramsWindowIsTitledByItsName) {
  if (!e2e::haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  e2e::TempDir dir("titles");
  const std::vector<std::string> programs = {CHARMAKER_EXE, SDK_TESTSCENE_EXE, SERVER_TESTSCENE_EXE,
                                             MINIGAMES_EXE};
  // Starts every program, waits (at most 30 s) until each one's window is in the tree,
  // prints the tree and stops them all.
  const std::string script = R"sh(root="$1"; shift
pids=""
for p in "$@"; do
  "$p" --data-dir "$root/$(basename "$p")" --frames 100000 >"$root/$(basename "$p").log" 2>&1 &
  pids="$pids $!"
done
for i in $(seq 1 300); do
  tree="$(xwininfo -root -tree 2>/dev/null)"
  found=0
  for p in "$@"; do
    case "$tree" in *"\"$(basename "$p")\": ("*) found=$((found + 1)) ;; esac
  done
  [ "$found" -eq "$#" ] && break
  sleep 0.1
done
printf '%s\n' "$tree"
kill -TERM $pids
wait
)sh";
  std::vector<std::string> command = {"sh", "-c", script, "sh", dir.path().string()};
  command.insert(command.end(), programs.begin(), programs.end());
  const auto r = e2e::runProgram("xvfb-run", e2e::underXvfb(command));
  for (const std::string& program : programs) {
    const std::string name = baseName(program);
    EXPECT_NE(r.output.find("\"" + name + "\": ("), std::string::npos)
        << name << "\n"
        << r.output << "\n"
        << e2e::readText(dir.file(name + ".log"));
  }
}

}  // namespace

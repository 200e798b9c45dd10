/*
 * Starts programs with posix_spawnp and collects what they leave behind for the end-to-end tests.
 * Foreground runs read the child's output through a pipe until it ends or a deadline passes, then
 * reap the child; background runs send output to a file and are polled later. Both go through one
 * spawn helper, which builds the argument and environment arrays, and both turn a wait status into
 * an exit code the same way. The rest looks up processes in /proc and handles temporary folders,
 * text files and PNGs.
 */
#include "e2e_support.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <thread>

#include "engine/codec/file_io.h"
#include "engine/codec/png.h"

extern char** environ;

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

// This process's environment with the changes applied.
std::vector<std::string> environmentWith(const EnvironmentChanges& changes) {
  std::map<std::string, std::string> vars;
  for (char** e = environ; *e; ++e) {
    const std::string kv = *e;
    const std::size_t eq = kv.find('=');
    // Splits at the first '=', so "A=b=c" gives the name "A" and the value "b=c"; entries without
    // '=' are dropped.
    if (eq != std::string::npos) vars[kv.substr(0, eq)] = kv.substr(eq + 1);
  }
  // Applied in order over the inherited variables, so the last change to a name wins.
  for (const std::string& c : changes) {
    const std::size_t eq = c.find('=');
    if (eq == std::string::npos)
      vars.erase(c);
    else
      vars[c.substr(0, eq)] = c.substr(eq + 1);
  }
  std::vector<std::string> out;
  for (const auto& [k, v] : vars) out.push_back(k + "=" + v);
  return out;
}

// The pointers refer into `texts`, which must outlive the result and stay unmodified. The closing
// null ends the array, as argv and envp require.
std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> out;
  for (auto& t : texts) out.push_back(t.data());
  out.push_back(nullptr);
  return out;
}

pid_t spawn(const std::string& program, const std::vector<std::string>& args,
            const EnvironmentChanges& environment, posix_spawn_file_actions_t* fa,
            const posix_spawnattr_t* attr = nullptr) {
  // By convention argv[0] is the program itself, so the caller's arguments start at index 1.
  std::vector<std::string> all = {program};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<std::string> env = environmentWith(environment);
  std::vector<char*> argv = pointers(all), envp = pointers(env);
  pid_t pid = 0;
  // posix_spawnp searches PATH only when the name holds no slash. The local strings may go once it
  // returns, because the child has its own copy.
  if (posix_spawnp(&pid, program.c_str(), fa, attr, argv.data(), envp.data()) != 0) return -1;
  return pid;
}

// A child that exits with 3 gives 3; one ended by a signal has no exit code and gives -1.
int exitStatus(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

}  // namespace

RunResult runGame(const std::vector<std::string>& args) { return runProgram(CHARMAKER_EXE, args); }

RunResult runProgram(const std::string& program, const std::vector<std::string>& args,
                     const EnvironmentChanges& environment, double timeLimit) {
  RunResult r;
  int pipefd[2];
  if (pipe(pipefd) != 0) return r;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // Both streams share one pipe, so their text arrives interleaved in the order it was written.
  posix_spawn_file_actions_adddup2(&fa, pipefd[1], 1);
  posix_spawn_file_actions_adddup2(&fa, pipefd[1], 2);
  posix_spawn_file_actions_addclose(&fa, pipefd[0]);
  const pid_t pid = spawn(program, args, environment, &fa);
  posix_spawn_file_actions_destroy(&fa);
  // The parent must drop its own write end, or the pipe would never report end of file and the
  // loop below would not finish.
  close(pipefd[1]);
  if (pid < 0) {
    close(pipefd[0]);
    return r;
  }
  const auto deadline = Clock::now() + std::chrono::duration<double>(timeLimit);
  bool killed = false;
  char buf[4096];
  for (;;) {
    // A negative timeout makes poll block until there is output or end of file, which is the case
    // without a time limit.
    int wait = -1;
    if (timeLimit > 0) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      // Clamped at 0, because a deadline already passed would give a negative number and poll
      // would wait forever.
      wait = static_cast<int>(std::max<long long>(0, left));
    }
    pollfd p{pipefd[0], POLLIN, 0};
    const int ready = poll(&p, 1, wait);
    if (ready == 0) {
      kill(pid, SIGKILL);
      killed = true;
      break;
    }
    // A signal interrupted the wait; the deadline is absolute, so retrying does not extend it.
    if (ready < 0 && errno == EINTR) continue;
    const ssize_t n = ready > 0 ? read(pipefd[0], buf, sizeof buf) : -1;
    // 0 is end of file: every holder of the write end has closed it.
    if (n <= 0) break;
    r.output.append(buf, static_cast<std::size_t>(n));
  }
  close(pipefd[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A timed-out run counts as -1 even if the child managed to exit just before the signal.
  r.status = killed ? -1 : exitStatus(status);
  if (killed) r.output += "\n(killed after " + std::to_string(timeLimit) + " s)\n";
  return r;
}

bool haveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

std::vector<std::string> underXvfb(const std::vector<std::string>& command) {
  // Each element reaches xvfb-run as one argument with no shell in between, so the screen
  // description stays whole. Going through `env` sets the two variables for the command only, not
  // for the display server.
  std::vector<std::string> all = {"-a",
                                  "-s",
                                  "-screen 0 1280x2048x24",
                                  "env",
                                  "SDL_AUDIODRIVER=dummy",
                                  "LSAN_OPTIONS=detect_leaks=0"};
  all.insert(all.end(), command.begin(), command.end());
  return all;
}

BackgroundProgram::BackgroundProgram(const std::string& program,
                                     const std::vector<std::string>& args,
                                     const std::string& outputFile,
                                     const EnvironmentChanges& environment) {
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // File actions run in order: descriptor 1 must already be the file when it is duplicated onto 2.
  posix_spawn_file_actions_adddup2(&fa, 1, 2);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
  // Group 0 means a new group whose id is the child's own pid, which lets the destructor signal it
  // as -pid_.
  posix_spawnattr_setpgroup(&attr, 0);
  pid_ = spawn(program, args, environment, &fa, &attr);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&fa);
}

BackgroundProgram::~BackgroundProgram() {
  // After reaping, the system may give the pid to another process, so it must not be signalled. A
  // failed spawn left -1, and negating that would address process 1.
  if (pid_ <= 0 || reaped_) return;
  kill(-pid_, SIGKILL);
  int status = 0;
  waitpid(pid_, &status, 0);
}

std::optional<int> BackgroundProgram::waitFor(double seconds) {
  if (pid_ <= 0) return -1;
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    int status = 0;
    // Polled before the deadline check, so even a wait of 0 seconds notices a child that has
    // already ended.
    const pid_t got = waitpid(pid_, &status, WNOHANG);
    if (got == pid_) {
      reaped_ = true;
      return exitStatus(status);
    }
    if (got < 0) return -1;
    if (Clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

namespace {
// A process's name and parent from /proc/<pid>/stat ("pid (name) state ppid ...").
bool readStat(int pid, std::string& name, char& state, int& parent) {
  // /proc files have no size, so they are read as a stream.
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  std::getline(in, text);
  // The name may itself contain parentheses, so the last ')' ends it. In "42 (sh) S 7" that is
  // index 6: the state is at 8 and the parent's number starts at 10.
  const std::size_t open = text.find('('), close = text.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close + 4 >= text.size())
    return false;
  name = text.substr(open + 1, close - open - 1);
  state = text[close + 2];
  parent = std::atoi(text.c_str() + close + 4);
  return true;
}
}  // namespace

int findDescendant(int ancestor, const std::string& name, double seconds) {
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  const std::string wanted = name.substr(0, 15);
  for (;;) {
    std::map<int, int> parentOf;
    std::map<int, std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
      const std::string file = entry.path().filename().string();
      if (file.find_first_not_of("0123456789") != std::string::npos) continue;
      std::string n;
      char state = 0;
      int parent = 0;
      // A process can end between the listing and this read; it is then skipped.
      if (!readStat(std::atoi(file.c_str()), n, state, parent)) continue;
      parentOf[std::atoi(file.c_str())] = parent;
      names[std::atoi(file.c_str())] = n;
    }
    for (const auto& [pid, n] : names) {
      if (n != wanted) continue;
      // Climbs from the candidate's parent, so the ancestor never matches itself. The climb stops
      // at process 1 or at a parent absent from this snapshot.
      for (int p = parentOf[pid]; p > 1; p = parentOf.count(p) ? parentOf[p] : 0)
        if (p == ancestor) return pid;
    }
    if (Clock::now() >= deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

bool processEnded(int pid) {
  std::string name;
  char state = 0;
  int parent = 0;
  return !readStat(pid, name, state, parent) || state == 'Z' || state == 'X';
}

TempDir::TempDir(const std::string& name) {
  std::random_device rd;
  // The random number keeps runs with the same name from sharing a folder.
  path_ = std::filesystem::temp_directory_path() /
          ("charmaker-e2e-" + name + "-" + std::to_string(rd()));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload reports failure without throwing, which a destructor must not do.
  std::filesystem::remove_all(path_, ec);
}

void writeText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

std::string readText(const std::string& path) {
  auto bytes = engine::readFile(path);
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

std::optional<engine::Image> readPng(const std::string& path) {
  auto bytes = engine::readFile(path);
  if (!bytes) return std::nullopt;
  return engine::decodePng(*bytes);
}

}  // namespace e2e

#pragma once
// Runs the game executable and reads what it left behind.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/image.h"

namespace e2e {

struct RunResult {
  int status = -1;     // exit status, or -1 when it did not exit normally
  std::string output;  // stdout and stderr together
};

// Changes to the environment a program starts with: "NAME=VALUE" sets, "NAME" removes.
using EnvironmentChanges = std::vector<std::string>;

// Runs charmaker with the arguments (headless unless given otherwise by the caller).
RunResult runGame(const std::vector<std::string>& args);
// Runs any program found on PATH with the arguments. With a time limit (seconds, 0:
// none) a program still running then is killed and the status is -1.
RunResult runProgram(const std::string& program, const std::vector<std::string>& args,
                     const EnvironmentChanges& environment = {}, double timeLimit = 0);

// Whether xvfb-run is installed: the tests of a window skip without it.
bool haveXvfb();
// The arguments of xvfb-run that run `command` (a program and its arguments) under a
// virtual display large enough for a 1080 x 1920 window, with SDL's dummy audio driver.
// In the sanitizer build the display stack that SDL loads and unloads leaks a few bytes
// that can no longer be named at exit: the command runs without the leak check (nothing
// else changes; every other test keeps it).
std::vector<std::string> underXvfb(const std::vector<std::string>& command);

// A program running in the background in a process group of its own, its output
// (stdout and stderr) going to a file; the destructor kills the group when the program
// still runs (what it started too, such as xvfb-run's display).
class BackgroundProgram {
 public:
  BackgroundProgram(const std::string& program, const std::vector<std::string>& args,
                    const std::string& outputFile, const EnvironmentChanges& environment = {});
  ~BackgroundProgram();
  BackgroundProgram(const BackgroundProgram&) = delete;
  BackgroundProgram& operator=(const BackgroundProgram&) = delete;

  int pid() const { return pid_; }
  // Waits at most `seconds` for the exit: its status, or -1 when it did not end
  // normally, or nothing when it still runs.
  std::optional<int> waitFor(double seconds);

 private:
  int pid_ = -1;
  bool reaped_ = false;
};

// The first process below `ancestor` whose name (as the kernel keeps it, at most 15
// characters) is `name`, waiting at most `seconds` for it to appear; -1 when none did.
int findDescendant(int ancestor, const std::string& name, double seconds);
// Whether the process has ended (gone, or a zombie that its parent has not reaped yet).
bool processEnded(int pid);

// A fresh folder under the system's temporary folder, removed by the destructor.
class TempDir {
 public:
  explicit TempDir(const std::string& name);
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

void writeText(const std::string& path, const std::string& text);
// The whole content of a file as text; "" when it cannot be read.
std::string readText(const std::string& path);
// A PNG file decoded; nothing when it cannot be read or decoded.
std::optional<engine::Image> readPng(const std::string& path);

}  // namespace e2e

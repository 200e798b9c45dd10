#pragma once
// Runs the game executable and reads what it left behind.
#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

struct RunResult {
  int status = -1;     // exit status, or -1 when it did not exit normally
  std::string output;  // stdout and stderr together
};

// Runs charmaker with the arguments (headless unless given otherwise by the caller).
RunResult runGame(const std::vector<std::string>& args);
// Runs any program found on PATH with the arguments.
RunResult runProgram(const std::string& program, const std::vector<std::string>& args);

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

// charmaker-server on a free loopback port (`--port 0` and the given arguments), in the
// background until Stop(); SIGTERM makes it write its journal and state.
class StandInServer {
 public:
  // Starts it and reads the port from its first line. False with `err`.
  bool Start(const std::vector<std::string>& args, std::string& err);
  void Stop();
  ~StandInServer() { Stop(); }
  const std::string& port() const { return port_; }

 private:
  int pid_ = -1;
  std::string port_;
};

}  // namespace e2e

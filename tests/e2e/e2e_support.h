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

}  // namespace e2e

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
// The whole content of a file as text; "" when it cannot be read.
std::string readText(const std::string& path);
// A PNG file decoded; nothing when it cannot be read or decoded.
std::optional<engine::Image> readPng(const std::string& path);

}  // namespace e2e

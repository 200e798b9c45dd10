#pragma once
// The game server's stand-in as a process beside the executables under test.
#include <string>
#include <vector>

namespace e2e {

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

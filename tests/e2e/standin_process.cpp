/*
 * Runs the server as a child process, learns its port through a pipe on its standard output, and
 * ends it by signal and wait.
 */
#include "standin_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace e2e {

bool StandInServer::Start(const std::vector<std::string>& args, std::string& err) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
  posix_spawn_file_actions_addclose(&fa, fds[0]);
  std::vector<std::string> all = {CHARMAKER_SERVER_EXE, "--port", "0"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, CHARMAKER_SERVER_EXE, &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  // While the parent held this end, a child that exits without printing a line would leave the
  // read below blocked.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    err = "cannot start charmaker-server";
    return false;
  }
  // Stored before the line is checked, so Stop() still ends the child when that check fails.
  pid_ = pid;
  // The first line: "listening 127.0.0.1:PORT".
  std::string line;
  char c = 0;
  while (read(fds[0], &c, 1) == 1 && c != '\n') line += c;
  close(fds[0]);
  const std::string prefix = "listening 127.0.0.1:";
  if (line.rfind(prefix, 0) != 0) {
    err = "unexpected first line: " + line;
    return false;
  }
  port_ = line.substr(prefix.size());
  return true;
}

void StandInServer::Stop() {
  // Also makes a second Stop() harmless; kill() with -1 would signal many processes.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  // Returns only once the child has exited, so its files can then be read.
  waitpid(pid_, &status, 0);
  pid_ = -1;
}

}  // namespace e2e

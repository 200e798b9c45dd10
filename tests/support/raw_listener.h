#pragma once
// Raw TCP on 127.0.0.1 for tests that must see what reaches a socket, or that nothing
// does: a listener (RawListener) and a port that nothing listens on (ClosedLoopbackPort).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace test_support {

// A TCP socket bound to 127.0.0.1 at a port that the system picks, listening when
// `backlog` is above 0: its descriptor and port, or (-1, 0) when it cannot be had.
struct LoopbackSocket {
  int fd = -1;
  int port = 0;
};

inline LoopbackSocket BindLoopback(int backlog) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return {};
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      (backlog > 0 && ::listen(fd, backlog) != 0) ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
    ::close(fd);
    return {};
  }
  return {fd, ntohs(a.sin_port)};
}

// A port of 127.0.0.1 that nothing listens on: one the system gave and that was closed
// again, so a connection to it is refused. 0 when none could be had.
inline int ClosedLoopbackPort() {
  const LoopbackSocket s = BindLoopback(0);
  if (s.fd >= 0) ::close(s.fd);
  return s.port;
}

// A TCP listener on 127.0.0.1 at a free port: it counts every connection and keeps every
// byte received, and answers each request head (up to the blank line) with what `answer`
// gives for it ("" closes the connection without an answer). One connection at a time,
// on a thread of its own; every wait is bounded, so a failing test cannot hang on it.
class RawListener {
 public:
  using Answer = std::function<std::string(const std::string& head)>;

  explicit RawListener(Answer answer = {}) : answer_(std::move(answer)) {
    const LoopbackSocket s = BindLoopback(16);
    if (s.fd < 0) return;
    fd_ = s.fd;
    port_ = s.port;
    thread_ = std::thread([this] { Run(); });
  }
  ~RawListener() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) ::close(fd_);
  }
  RawListener(const RawListener&) = delete;
  RawListener& operator=(const RawListener&) = delete;

  int port() const { return port_; }  // 0 when it could not listen
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
  int connections() const { return connections_; }
  std::string received() const {
    std::lock_guard lock(mutex_);
    return received_;
  }

 private:
  static bool Readable(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, ms) > 0;
  }

  void Run() {
    while (!stop_) {
      if (!Readable(fd_, 20)) continue;
      const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) continue;
      ++connections_;
      Serve(c);
      ::close(c);
    }
  }

  void Serve(int c) {
    std::string head;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!stop_ && std::chrono::steady_clock::now() < end) {
      if (!Readable(c, 20)) continue;
      char buf[4096];
      const ssize_t n = ::read(c, buf, sizeof buf);
      if (n <= 0) return;
      {
        std::lock_guard lock(mutex_);
        received_.append(buf, static_cast<std::size_t>(n));
      }
      head.append(buf, static_cast<std::size_t>(n));
      const std::size_t blank = head.find("\r\n\r\n");
      if (blank == std::string::npos) continue;
      const std::string reply = answer_ ? answer_(head.substr(0, blank + 4)) : std::string();
      if (reply.empty()) return;
      std::size_t sent = 0;
      while (sent < reply.size()) {
        const ssize_t w = ::send(c, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
        if (w <= 0) return;
        sent += static_cast<std::size_t>(w);
      }
      head.erase(0, blank + 4);  // a request body, if any, is not read
      if (reply.find("Connection: close") != std::string::npos) return;
    }
  }

  Answer answer_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  mutable std::mutex mutex_;
  std::string received_;
  std::thread thread_;
};

}  // namespace test_support

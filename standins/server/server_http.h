#pragma once
// The server stand-in's transport on libmicrohttpd: its own listening socket, event-driven
// workers, the limits a client cannot get past, and the clock thread that resumes held-back
// answers and cuts request heads that miss their deadline.
#include <microhttpd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>

#include "standins/server/server_impl.h"

namespace standins {

namespace detail {

using Clock = std::chrono::steady_clock;

// The largest request body (a cloud save, a level save, a log upload).
inline constexpr std::size_t kMaxBody = 8u << 20;
// Memory of one connection: its request head and its read and write buffers. A head that
// does not fit is answered 431.
inline constexpr std::size_t kConnectionMemory = 64u << 10;
inline constexpr unsigned kMaxConnections = 1024;
inline constexpr unsigned kWorkers = 4;
// From the connection's start, or the end of its previous answer, to the end of a request
// head; a connection past it is closed.
inline constexpr Clock::duration kHeadDeadline = std::chrono::seconds(5);
// Seconds without any traffic on a connection that reads a body or sends an answer.
inline constexpr unsigned kIdleTimeout = 10;

// One open connection as the clock thread sees it.
struct Connection {
  int fd = -1;
  Clock::time_point waitingSince;  // for the next request head
  bool inRequest = false;          // its head has arrived and its answer is not done
  bool cut = false;                // shut down for missing the head deadline
  std::string target;              // the raw target of the request being read
};

// One request from its head to its answer.
struct Exchange {
  bool held = false;  // held back by a delay: answered when it is resumed
  std::string method;
  std::string target;  // raw, as sent
  std::string body;
  bool overflow = false;  // more body than the cap arrived (dropped)
  RouteRequest route;
  bool signOk = false;
  ServerFault fault;  // the route's fault, taken when the request was journaled
};

// A request header's value, "" when absent.
std::string headerOf(MHD_Connection* c, const char* name);
// Queues `body` as the answer, with a Content-Type (none when null) and more headers.
MHD_Result queueText(MHD_Connection* c, unsigned status, std::string body, const char* type,
                     std::initializer_list<std::pair<const char*, std::string>> headers = {});

}  // namespace detail

struct ServerStandin::Impl : detail::ImplBase {
  MHD_Daemon* daemon = nullptr;
  std::atomic<bool> isRunning{false};
  int boundPort = 0;
  std::string tlsCert, tlsKey;  // PEM text, kept while the daemon runs

  // The clock thread and what it watches, under `watchMutex`.
  std::mutex watchMutex;
  std::condition_variable watchWake;
  bool watchStopping = false;
  std::multimap<detail::Clock::time_point, MHD_Connection*> held;  // suspended, by due time
  std::set<detail::Connection*> connections;
  std::thread watchThread;

  // Binds, starts the daemon and the clock thread. False with a message.
  bool startTransport(std::string* err);
  // Ends held-back answers, stops the clock thread and the daemon.
  void stopTransport();

  // Suspends `c` until `due` (the clock thread resumes it). False when stopping: the
  // caller answers at once.
  bool holdUntil(MHD_Connection* c, detail::Clock::time_point due);
  bool stopping();

  // The final call of a request whose body has arrived, and again after a hold.
  MHD_Result answer(MHD_Connection* c, detail::Exchange& x);
  MHD_Result answerRoute(MHD_Connection* c, detail::Exchange& x);
  MHD_Result serveStatic(MHD_Connection* c, detail::Exchange& x, const std::string& name);
  std::optional<std::filesystem::path> staticFile(const std::string& name) const;

  void watchLoop();
};

}  // namespace standins

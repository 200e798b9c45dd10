// The server stand-in's transport on libmicrohttpd (see server_http.h): the listening
// socket, the daemon and its callbacks, bodies refused from the head, the clock thread and
// the static files' streams.
#include "standins/server/server_http.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "engine/codec/file_io.h"
#include "engine/core/log.h"

namespace standins {

namespace fs = std::filesystem;
using detail::Clock;
using detail::Connection;
using detail::Exchange;
using Impl = ServerStandin::Impl;

namespace detail {

// A missing header and an empty one both come back as "", so a caller that must tell them apart
// asks the library itself, as `bodyRefusal` does for Transfer-Encoding.
std::string headerOf(MHD_Connection* c, const char* name) {
  const char* v = MHD_lookup_connection_value(c, MHD_HEADER_KIND, name);
  return v ? std::string(v) : std::string();
}

// Queues a complete in-memory answer. The body moves to the heap because the library sends it
// after this call has returned. A null `type` leaves Content-Type out. The result goes back to the
// library as the request handler's own, where MHD_NO closes the connection.
MHD_Result queueText(MHD_Connection* c, unsigned status, std::string body, const char* type,
                     std::initializer_list<std::pair<const char*, std::string>> headers) {
  auto text = std::make_unique<std::string>(std::move(body));
  // The response points into the string without copying it, so the string object itself must stay
  // where it is: a short text lives inside the object, and moving it would leave `data()`
  // dangling.
  MHD_Response* r = MHD_create_response_from_buffer_with_free_callback_cls(
      text->size(), text->data(), [](void* p) { delete static_cast<std::string*>(p); }, text.get());
  if (!r) return MHD_NO;
  text.release();  // the response owns it now
  if (type) MHD_add_response_header(r, "Content-Type", type);
  for (const auto& [name, value] : headers) MHD_add_response_header(r, name, value.c_str());
  const MHD_Result q = MHD_queue_response(c, status, r);
  // Drops only this function's reference. A queued response lives on until it is sent; one that
  // could not be queued is freed here, its text with it.
  MHD_destroy_response(r);
  return q;
}

}  // namespace detail

namespace {

using detail::headerOf;
using detail::lowerCase;
using detail::queueText;
using detail::trimBlanks;

// The record that `onConnection` attached to the connection, or null when it could not make one;
// callers must handle null.
Connection* connectionOf(MHD_Connection* c) {
  const MHD_ConnectionInfo* info = MHD_get_connection_info(c, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
  return info ? static_cast<Connection*>(info->socket_context) : nullptr;
}

// A body the stand-in never reads, judged from the head alone: compressed or chunked
// (no client of the protocol sends either, and neither has a size known up front) or
// announced larger than the cap. The status and the reason.
std::optional<std::pair<unsigned, std::string>> bodyRefusal(MHD_Connection* c) {
  // Blanks and case don't count, so " Identity " passes like a missing header, while "gzip" gets
  // 415.
  const std::string coding = lowerCase(trimBlanks(headerOf(c, "Content-Encoding")));
  if (!coding.empty() && coding != "identity")
    return std::make_pair(415u, "Content-Encoding " + coding + " is not accepted");
  // The header's mere presence refuses the body, whatever its value.
  if (MHD_lookup_connection_value(c, MHD_HEADER_KIND, "Transfer-Encoding"))
    return std::make_pair(413u, std::string("a body without Content-Length is not accepted"));
  const std::string length = lowerCase(trimBlanks(headerOf(c, "Content-Length")));
  if (!length.empty()) {
    std::uint64_t n = 0;
    // The whole text must be one unsigned number: "-1" does not parse, "12abc" stops at the third
    // character, and a value past 64 bits reports out of range. All of them end in 413, like a
    // number above the cap.
    auto [p, ec] = std::from_chars(length.data(), length.data() + length.size(), n);
    if (ec != std::errc() || p != length.data() + length.size() || n > detail::kMaxBody)
      return std::make_pair(413u, "a body of " + length + " bytes is over the limit of " +
                                      std::to_string(detail::kMaxBody));
  }
  return std::nullopt;
}

// ---- the daemon's callbacks

void onLog(void*, const char* format, va_list args) {
  // A longer message is cut to 511 characters and the terminator.
  char text[512];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  std::vsnprintf(text, sizeof text, format, args);
#pragma GCC diagnostic pop
  std::string_view line(text);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  // A client that went away (or a head cut at its deadline, logged once for all): no news.
  if (line.rfind("Connection socket is closed", 0) == 0) return;
  // The caller is C code, which an exception must not unwind through; the other callbacks catch
  // theirs for the same reason.
  try {
    engine::logInfo("charmaker-server: libmicrohttpd: " + std::string(line));
  } catch (const std::exception&) {
    // The line is lost.
  }
}

// Called at both ends of a connection's life. The record made at the start is shared by the socket
// context, where the request callbacks find it, and `connections`, which `watchLoop` scans for
// late heads. The socket context owns it, and the closing call frees it.
void onConnection(void* cls, MHD_Connection* c, void** socketContext,
                  MHD_ConnectionNotificationCode code) {
  Impl& m = *static_cast<Impl*>(cls);
  if (code == MHD_CONNECTION_NOTIFY_STARTED) {
    std::unique_ptr<Connection> conn(new (std::nothrow) Connection);
    if (!conn) return;  // untracked: only the idle time-out watches it
    const MHD_ConnectionInfo* info = MHD_get_connection_info(c, MHD_CONNECTION_INFO_CONNECTION_FD);
    conn->fd = info ? info->connect_fd : -1;
    // The deadline for the first request head counts from here.
    conn->waitingSince = Clock::now();
    std::lock_guard<std::mutex> lock(m.watchMutex);
    try {
      // Inserted before ownership passes to the socket context: if this throws, `conn` still frees
      // the record and the context stays null.
      m.connections.insert(conn.get());
    } catch (const std::exception&) {
      return;  // untracked, as above
    }
    *socketContext = conn.release();
    return;
  }
  auto* conn = static_cast<Connection*>(*socketContext);
  if (!conn) return;
  {
    // Taken out of the set under the lock before it is deleted. `watchLoop` holds the same lock
    // while it uses records, so it can't meet a freed one.
    std::lock_guard<std::mutex> lock(m.watchMutex);
    m.connections.erase(conn);
  }
  delete conn;
  *socketContext = nullptr;
}

// The raw target, before the library decodes it: the journal keeps the query as sent.
void* onTarget(void*, const char* uri, MHD_Connection* c) {
  // No Exchange exists this early, so the target waits in the connection's record until
  // `handleRequest` moves it out.
  try {
    if (Connection* conn = connectionOf(c)) conn->target = uri ? uri : "";
  } catch (const std::exception&) {
    // Without its target the request routes as unknown.
  }
  // The library makes this result the request's initial context. It must be null, because
  // `handleRequest` recognises its first call by that.
  return nullptr;
}

// The library calls this several times for one request: once with the head alone, once for each
// piece of the body, and then with an upload size of 0 when the body is complete. The Exchange in
// `requestContext` carries the state from call to call, and `onCompleted` frees it.
MHD_Result handleRequest(Impl& m, MHD_Connection* c, const char* url, const char* method,
                         const char* upload, std::size_t* uploadSize, void** requestContext) {
  auto* x = static_cast<Exchange*>(*requestContext);
  if (!x) {
    // The head has arrived: its deadline no longer applies.
    auto fresh = std::make_unique<Exchange>();
    fresh->method = method ? method : "";
    if (Connection* conn = connectionOf(c)) {
      fresh->target = std::move(conn->target);
      // `watchLoop` reads `inRequest` from another thread, hence the lock. From here until
      // `onCompleted` the connection is exempt from the head deadline, however long its body or
      // answer takes.
      std::lock_guard<std::mutex> lock(m.watchMutex);
      conn->inRequest = true;
    } else {
      // The fallback without a record: this form is already decoded and lacks the query.
      fresh->target = url ? url : "";
    }
    // Handed to the context before any answer is queued, so that `onCompleted` frees it on the
    // refusals below as well.
    x = fresh.release();
    *requestContext = x;
    if (x->method != "GET" && x->method != "HEAD" && x->method != "POST")
      return queueText(c, 404, "not found", "text/plain");
    if (auto refusal = bodyRefusal(c)) {
      // Only the path is logged: "/a?b=1" appears as "/a".
      engine::logInfo("charmaker-server: refused the body of " + x->method + " " +
                      x->target.substr(0, x->target.find('?')) + ": " + refusal->second);
      return queueText(c, refusal->first, refusal->second, "text/plain");
    }
    // Accepts the head without an answer; the library goes on to the body and calls again.
    return MHD_YES;
  }
  // Setting the size to 0 reports the piece as consumed. Pieces over the cap are consumed too, and
  // dropped, because the library takes no answer in the middle of an upload. `overflow` stays set,
  // so the 413 follows at the end even if a later, smaller piece still fitted.
  if (*uploadSize != 0) {
    // Content-Length was checked against the cap; the guard holds whatever arrives.
    if (x->body.size() + *uploadSize <= detail::kMaxBody)
      x->body.append(upload, *uploadSize);
    else
      x->overflow = true;
    *uploadSize = 0;
    return MHD_YES;
  }
  if (x->overflow) return queueText(c, 413, "the body is over the limit", "text/plain");
  // If the connection is suspended instead of answered, the library calls again after the resume
  // with the same Exchange, and control comes back to this line.
  return m.answer(c, *x);
}

MHD_Result onRequest(void* cls, MHD_Connection* c, const char* url, const char* method,
                     const char* /*version*/, const char* upload, std::size_t* uploadSize,
                     void** requestContext) {
  try {
    return handleRequest(*static_cast<Impl*>(cls), c, url, method, upload, uploadSize,
                         requestContext);
  } catch (const std::exception& e) {
    // Logging and building the answer allocate and can throw in their turn, so they need a guard
    // of their own.
    try {
      engine::logError(std::string("charmaker-server: a request failed: ") + e.what());
      return queueText(c, 500, "", nullptr);
    } catch (const std::exception&) {
      return MHD_NO;  // the library closes the connection
    }
  }
}

// Runs when a request ends, whether it was answered or broken off. The connection itself may live
// on for another request, so its record is reset here and not freed.
void onCompleted(void* cls, MHD_Connection* c, void** requestContext, MHD_RequestTerminationCode) {
  Impl& m = *static_cast<Impl*>(cls);
  delete static_cast<Exchange*>(*requestContext);
  *requestContext = nullptr;
  if (Connection* conn = connectionOf(c)) {
    std::lock_guard<std::mutex> lock(m.watchMutex);
    conn->inRequest = false;
    conn->waitingSince = Clock::now();  // the next head's deadline starts now
  }
}

// ---- the listening socket

// A socket bound to address:port alone and listening. SO_REUSEADDR only lets a port whose
// last connections are in TIME_WAIT be taken again; a port where another socket listens
// (with SO_REUSEPORT or not) is refused. -1 with the reason.
int listenOn(const std::string& address, int port, int& bound, bool& v6, std::string& why) {
  sockaddr_storage addr{};
  socklen_t len = 0;
  // Both pointers view the same zeroed storage; the form that parses decides which one is filled
  // in. Host names such as "localhost" match neither.
  auto* a4 = reinterpret_cast<sockaddr_in*>(&addr);
  auto* a6 = reinterpret_cast<sockaddr_in6*>(&addr);
  if (inet_pton(AF_INET, address.c_str(), &a4->sin_addr) == 1) {
    a4->sin_family = AF_INET;
    // With port 0 the system picks a free port, which `getsockname` reports below.
    a4->sin_port = htons(static_cast<std::uint16_t>(port));
    len = sizeof *a4;
    v6 = false;
  } else if (inet_pton(AF_INET6, address.c_str(), &a6->sin6_addr) == 1) {
    a6->sin6_family = AF_INET6;
    a6->sin6_port = htons(static_cast<std::uint16_t>(port));
    len = sizeof *a6;
    v6 = true;
  } else {
    why = "not an IP address";
    return -1;
  }
  // Non-blocking because several workers poll this one socket: a worker that loses the race for a
  // new connection must not hang in accept.
  const int fd = ::socket(addr.ss_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    why = std::strerror(errno);
    return -1;
  }
  const int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  // Keeps an IPv6 socket to IPv6, so that "::" does not claim the IPv4 port as well.
  if (v6) ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &one, sizeof one);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(fd, SOMAXCONN) != 0) {
    // The reason is read before `close`, which may overwrite errno.
    why = std::strerror(errno);
    ::close(fd);
    return -1;
  }
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    why = std::strerror(errno);
    ::close(fd);
    return -1;
  }
  bound = ntohs(v6 ? a6->sin6_port : a4->sin_port);
  return fd;
}

// Whether `cert` (a PEM chain) and `key` (a PEM private key) load and belong together.
bool tlsPairLoads(const std::string& cert, const std::string& key) {
  // The BIOs read straight from the strings without copying. The casts to int hold because
  // `startTransport` reads at most 1 MiB of each file.
  std::unique_ptr<BIO, decltype(&BIO_free)> certBio(
      BIO_new_mem_buf(cert.data(), static_cast<int>(cert.size())), &BIO_free);
  std::unique_ptr<BIO, decltype(&BIO_free)> keyBio(
      BIO_new_mem_buf(key.data(), static_cast<int>(key.size())), &BIO_free);
  if (!certBio || !keyBio) return false;
  // Only the first certificate is read, so the server's own must lead the chain for the key to
  // match it.
  std::unique_ptr<X509, decltype(&X509_free)> x509(
      PEM_read_bio_X509(certBio.get(), nullptr, nullptr, nullptr), &X509_free);
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pkey(
      PEM_read_bio_PrivateKey(keyBio.get(), nullptr, nullptr, nullptr), &EVP_PKEY_free);
  return x509 && pkey && X509_check_private_key(x509.get(), pkey.get()) == 1;
}

// ---- static files

// One static file's answer, read a piece at a time from disk.
struct FileStream {
  // `impl` and `connection` serve only the trickle, which has to suspend the connection between
  // pieces.
  Impl* impl = nullptr;
  MHD_Connection* connection = nullptr;
  int fd = -1;
  std::uint64_t first = 0;  // the file offset of the answer's first byte
  std::uint64_t limit = 0;  // the bytes to send (half the announced length when closing early)
  bool closeEarly = false;
  bool trickle = false;
  // Starts at the clock's epoch, so the first piece goes out without waiting.
  Clock::time_point nextPiece{};
  ~FileStream() {
    if (fd >= 0) ::close(fd);
  }
};

constexpr std::size_t kPiece = 64 * 1024;
// One piece per gap gives at most 50 x 4096 = 204800 bytes a second; a 1 MiB file takes 256 pieces
// and so at least 255 x 20 ms = 5.1 s.
constexpr std::size_t kTricklePiece = 4096;
constexpr auto kTrickleGap = std::chrono::milliseconds(20);

// The library's reader: a positive result is the bytes put in `buf`, 0 means none yet, and the two
// END values finish the answer. `pos` counts from the start of the answer, not of the file: with
// `first` 100, position 4096 reads file offset 4196.
ssize_t readFileStream(void* cls, std::uint64_t pos, char* buf, std::size_t max) {
  auto& s = *static_cast<FileStream*>(cls);
  // An early close ends with an error because fewer bytes were sent than announced; the library
  // then breaks the connection off instead of finishing normally.
  if (pos >= s.limit)
    return s.closeEarly ? MHD_CONTENT_READER_END_WITH_ERROR : MHD_CONTENT_READER_END_OF_STREAM;
  if (s.trickle) {
    // Returning 0 goes with a suspended connection; without that the library would keep asking. A
    // resume ahead of time, as at shutdown, finds the piece still not due, and the refused hold
    // then closes the connection.
    if (Clock::now() < s.nextPiece)
      return s.impl->holdUntil(s.connection, s.nextPiece) ? 0 : MHD_CONTENT_READER_END_WITH_ERROR;
    max = std::min(max, kTricklePiece);
  }
  // Never asks past `limit`, so a range stops at its last byte even though the file goes on.
  const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(max, s.limit - pos));
  ssize_t got = 0;
  do {
    got = ::pread(s.fd, buf, want, static_cast<off_t>(s.first + pos));
  } while (got < 0 && errno == EINTR);
  // `want` is above 0 here, so a result of 0 means the file ended early. The length has already
  // been announced, and breaking off is the only way left to show the failure.
  if (got <= 0) return MHD_CONTENT_READER_END_WITH_ERROR;  // the file shrank or failed
  if (s.trickle) s.nextPiece = Clock::now() + kTrickleGap;
  return got;
}

// The library insists on a reader even for a HEAD answer.
ssize_t endAtOnce(void*, std::uint64_t, char*, std::size_t) {
  return MHD_CONTENT_READER_END_OF_STREAM;
}

// Takes ownership of `stream` whether or not it succeeds. `size` is the length announced to the
// client and may exceed the stream's `limit`; that gap is what makes an early close visible.
MHD_Result queueStream(MHD_Connection* c, unsigned status, std::uint64_t size,
                       MHD_ContentReaderCallback reader, FileStream* stream,
                       std::initializer_list<std::pair<const char*, std::string>> headers) {
  std::unique_ptr<FileStream> owned(stream);
  MHD_Response* r = MHD_create_response_from_callback(
      size, kPiece, reader, stream, [](void* p) { delete static_cast<FileStream*>(p); });
  if (!r) return MHD_NO;
  owned.release();  // the response frees it
  MHD_add_response_header(r, "Content-Type", "application/octet-stream");
  MHD_add_response_header(r, "Accept-Ranges", "bytes");
  for (const auto& [name, value] : headers) MHD_add_response_header(r, name, value.c_str());
  const MHD_Result q = MHD_queue_response(c, status, r);
  MHD_destroy_response(r);
  return q;
}

}  // namespace

// ---- ServerStandin::Impl: the transport

bool Impl::startTransport(std::string* err) {
  auto fail = [&](std::string why) {
    if (err) *err = std::move(why);
    return false;
  };
  // Naming either file asks for TLS, so a forgotten second one is an error and not a quiet fall
  // back to plain HTTP.
  const bool tls = !options.tlsCert.empty() || !options.tlsKey.empty();
  if (tls) {
    std::string why;
    auto cert = engine::readFile(options.tlsCert.string(), 1u << 20, &why);
    // The key is read only after the certificate, so `why` describes the first failure.
    auto key = cert ? engine::readFile(options.tlsKey.string(), 1u << 20, &why) : std::nullopt;
    if (!cert || !key) return fail("cannot load the TLS certificate or key: " + why);
    // Kept in members because the daemon is given bare pointers to these texts, which must also
    // end in a null character, as strings do.
    tlsCert.assign(cert->begin(), cert->end());
    tlsKey.assign(key->begin(), key->end());
    if (!tlsPairLoads(tlsCert, tlsKey))
      return fail("cannot load the TLS certificate or key: not a PEM certificate and its key");
    if (MHD_is_feature_supported(MHD_FEATURE_TLS) != MHD_YES)
      return fail("cannot serve TLS: libmicrohttpd is built without it");
  }

  std::string why;
  bool v6 = false;
  const int fd = listenOn(options.bindAddress, options.port, boundPort, v6, why);
  if (fd < 0)
    return fail("cannot listen on " + options.bindAddress + ":" + std::to_string(options.port) +
                ": " + why);

  {
    // Cleared before the daemon starts, since `holdUntil` refuses every hold while it is set. This
    // also allows a start after a stop.
    std::lock_guard<std::mutex> lock(watchMutex);
    watchStopping = false;
  }
  // Suspend and resume let a delayed answer wait without occupying a worker thread.
  unsigned flags = MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_ALLOW_SUSPEND_RESUME |
                   MHD_USE_ERROR_LOG;
  if (tls) flags |= MHD_USE_TLS;
  if (v6) flags |= MHD_USE_IPv6;
  // The option items store their values as integers, so function pointers have to be converted.
  auto fn = [](auto f) { return reinterpret_cast<intptr_t>(f); };
  // The logger comes first so that messages about the later options reach it too. `this` is what
  // the callbacks receive as `cls`.
  std::vector<MHD_OptionItem> items = {
      {MHD_OPTION_EXTERNAL_LOGGER, fn(&onLog), this},
      {MHD_OPTION_LISTEN_SOCKET, fd, nullptr},
      {MHD_OPTION_THREAD_POOL_SIZE, detail::kWorkers, nullptr},
      {MHD_OPTION_CONNECTION_LIMIT, detail::kMaxConnections, nullptr},
      {MHD_OPTION_CONNECTION_MEMORY_LIMIT, static_cast<intptr_t>(detail::kConnectionMemory),
       nullptr},
      {MHD_OPTION_CONNECTION_TIMEOUT, detail::kIdleTimeout, nullptr},
      {MHD_OPTION_NOTIFY_CONNECTION, fn(&onConnection), this},
      {MHD_OPTION_URI_LOG_CALLBACK, fn(&onTarget), this},
      {MHD_OPTION_NOTIFY_COMPLETED, fn(&onCompleted), this},
  };
  if (tls) {
    items.push_back({MHD_OPTION_HTTPS_MEM_KEY, 0, tlsKey.data()});
    items.push_back({MHD_OPTION_HTTPS_MEM_CERT, 0, tlsCert.data()});
  }
  // Ends the array; the argument list of the start call needs an end mark of its own.
  items.push_back({MHD_OPTION_END, 0, nullptr});
  // The daemon owns the socket from here on, and closes it also when it fails to start.
  daemon = MHD_start_daemon(flags, 0, nullptr, nullptr, &onRequest, this, MHD_OPTION_ARRAY,
                            items.data(), MHD_OPTION_END);
  if (!daemon)
    return fail("cannot start serving on " + options.bindAddress + ":" + std::to_string(boundPort) +
                (tls ? " (TLS)" : ""));
  try {
    watchThread = std::thread([this] { watchLoop(); });
  } catch (const std::exception& e) {
    // Without the clock thread nothing would resume held connections or enforce the head deadline,
    // so the daemon does not run without it.
    MHD_stop_daemon(daemon);
    daemon = nullptr;
    return fail(std::string("cannot start the clock thread: ") + e.what());
  }
  return true;
}

// The order matters: the flag bars new holds, the held connections are resumed, the clock thread
// finishes its last batch, and only then does the daemon stop, which the library forbids while a
// connection is suspended. A second call finds nothing left to do.
void Impl::stopTransport() {
  std::vector<MHD_Connection*> resume;
  {
    std::lock_guard<std::mutex> lock(watchMutex);
    watchStopping = true;
    // Emptying `held` under the lock leaves each connection to one resumer, either this function
    // or `watchLoop`.
    for (const auto& [due, c] : held) resume.push_back(c);
    held.clear();
  }
  watchWake.notify_all();
  // Held answers end now: a delay answers 503, a trickle closes.
  for (MHD_Connection* c : resume) MHD_resume_connection(c);
  if (watchThread.joinable()) watchThread.join();
  if (daemon) MHD_stop_daemon(daemon);
  daemon = nullptr;
}

// Takes `watchMutex`, so it must not be called with that lock held.
bool Impl::stopping() {
  std::lock_guard<std::mutex> lock(watchMutex);
  return watchStopping;
}

// Suspends the connection until `due`. True means `watchLoop` or `stopTransport` will resume it;
// false means it is running again and the caller must finish it now.
bool Impl::holdUntil(MHD_Connection* c, Clock::time_point due) {
  // The library's calls happen outside watchMutex, which its callbacks take.
  MHD_suspend_connection(c);
  // The suspension has to come before the entry in `held`: the other way round, the clock thread
  // could resume first and the connection would then stay suspended.
  bool kept = false;
  {
    std::lock_guard<std::mutex> lock(watchMutex);
    // Once stopping, `held` has been or is about to be emptied for the last time, and a late entry
    // would not be resumed.
    if (!watchStopping) {
      try {
        held.emplace(due, c);
        kept = true;
      } catch (const std::exception&) {
        // Not held: answered at once.
      }
    }
  }
  if (kept) {
    watchWake.notify_all();
    return true;
  }
  MHD_resume_connection(c);
  return false;
}

// The clock thread. Each pass collects the holds that are due and cuts connections whose head is
// late, all under the lock, then lets go of it to call the library and the log.
void Impl::watchLoop() {
  const long deadlineSeconds = static_cast<long>(
      std::chrono::duration_cast<std::chrono::seconds>(detail::kHeadDeadline).count());
  std::unique_lock<std::mutex> lock(watchMutex);
  std::array<MHD_Connection*, 64> due{};  // resumed a batch at a time, without allocating
  while (!watchStopping) {
    const Clock::time_point now = Clock::now();
    std::size_t dueCount = 0;
    // `held` is ordered by time, so the scan stops at the first entry in the future. With 100 due,
    // one pass takes 64 and the next the other 36.
    while (dueCount < due.size() && !held.empty() && held.begin()->first <= now) {
      due[dueCount++] = held.begin()->second;
      held.erase(held.begin());
    }
    int cut = 0;
    // This covers new connections and kept-alive ones waiting for their next request. `cut` keeps
    // one from being shut down and counted again on every pass until the library closes it.
    for (Connection* conn : connections) {
      if (conn->fd < 0 || conn->inRequest || conn->cut ||
          now - conn->waitingSince < detail::kHeadDeadline)
        continue;
      // The library closes it when it sees the end; the socket stays open until then.
      conn->cut = true;
      ::shutdown(conn->fd, SHUT_RDWR);
      ++cut;
    }
    if (dueCount > 0 || cut > 0) {
      // A suspended connection stays until it is resumed, so these are all still open.
      lock.unlock();
      for (std::size_t i = 0; i < dueCount; ++i) MHD_resume_connection(due[i]);
      if (cut > 0) {
        try {
          engine::logInfo("charmaker-server: closed " + std::to_string(cut) +
                          " connection(s) whose request head took longer than " +
                          std::to_string(deadlineSeconds) + " s");
        } catch (const std::exception&) {
          // The line is lost; the connections are closed all the same.
        }
      }
      lock.lock();
      // Goes round without waiting, since more may be due and `held` may have changed while
      // unlocked.
      continue;
    }
    // Wakes at least every 100 ms, because head deadlines are not in `held` and need a regular
    // look.
    Clock::time_point next = now + std::chrono::milliseconds(100);
    if (!held.empty()) next = std::min(next, held.begin()->first);
    watchWake.wait_until(lock, next, [&] { return watchStopping; });
  }
}

// Maps a request's name to a file under `staticDir` in two steps: the text is checked part by
// part, then the resolved path must still lie under the resolved root. Nothing comes back for a
// missing file or a directory.
std::optional<fs::path> Impl::staticFile(const std::string& name) const {
  if (options.staticDir.empty() || name.empty()) return std::nullopt;
  std::size_t pos = 0;
  // `<=` gives a trailing slash its empty last part: for "a/" the second round starts at 2, the
  // size, and refuses it. A leading or doubled slash fails the same way.
  while (pos <= name.size()) {
    std::size_t slash = name.find('/', pos);
    if (slash == std::string::npos) slash = name.size();
    std::string_view part(name.data() + pos, slash - pos);
    if (part.empty() || part == "." || part == "..") return std::nullopt;
    for (char c : part) {
      // Without the cast, bytes from 0x80 up, as in UTF-8 names, could be negative and pass for
      // control characters.
      if (c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return std::nullopt;
    }
    pos = slash + 1;
  }
  std::error_code ec;
  const fs::path root = fs::canonical(options.staticDir, ec);
  if (ec) return std::nullopt;
  const fs::path file = fs::canonical(root / name, ec);
  if (ec || !fs::is_regular_file(file, ec)) return std::nullopt;
  // The added slash keeps a root "/srv/files" from matching "/srv/files2/x".
  const std::string r = root.string() + "/";
  if (file.string().compare(0, r.size(), r) != 0) return std::nullopt;  // a link out
  return file;
}

MHD_Result Impl::serveStatic(MHD_Connection* c, Exchange& x, const std::string& name) {
  StaticFault fault = StaticFault::None;
  {
    // The fault is copied once, so the whole request follows one setting even if a test changes it
    // meanwhile.
    std::lock_guard<std::mutex> lock(mutex);
    if (auto it = staticFaults.find(name); it != staticFaults.end()) fault = it->second;
  }
  auto file = staticFile(name);
  std::error_code ec;
  const std::uint64_t size = file ? fs::file_size(*file, ec) : 0;
  // Comes before the faults, which therefore apply only to files that exist.
  if (!file || ec) return queueText(c, 404, "not found", "text/plain");
  // Of the faults only the two HEAD ones matter here, and a Range header is ignored.
  if (x.method == "HEAD") {
    if (fault == StaticFault::HeadError500) return queueText(c, 500, "", nullptr);
    // The body is never read for HEAD: a sized answer gives only its Content-Length.
    const std::uint64_t announced = fault == StaticFault::HeadNoLength ? MHD_SIZE_UNKNOWN : size;
    // The empty stream has no descriptor; it is there only for the response to free.
    return queueStream(c, 200, announced, &endAtOnce, new FileStream, {});
  }
  if (fault == StaticFault::Error500) return queueText(c, 500, "error", "text/plain");
  ByteRange range;
  if (fault != StaticFault::IgnoreRange) range = parseByteRange(headerOf(c, "Range"), size);
  if (range.result == ByteRange::Result::Unsatisfiable)
    return queueText(c, 416, "", "text/plain",
                     {{"Content-Range", "bytes */" + std::to_string(size)}});

  auto stream = std::make_unique<FileStream>();
  stream->impl = this;
  stream->connection = c;
  stream->first = range.result == ByteRange::Result::Partial ? range.first : 0;
  // Both ends of a range are included: 100 to 199 is 199 - 100 + 1 = 100 bytes. Closing early then
  // sends 50 of them, while the header still says 100.
  const std::uint64_t count =
      range.result == ByteRange::Result::Partial ? range.last - range.first + 1 : size;
  stream->closeEarly = fault == StaticFault::CloseEarly;
  stream->trickle = fault == StaticFault::Trickle;
  stream->limit = stream->closeEarly ? count / 2 : count;
  // Opened only after the refusals above; from here the stream closes the descriptor on every
  // path.
  stream->fd = ::open(file->c_str(), O_RDONLY | O_CLOEXEC);
  if (stream->fd < 0) return queueText(c, 500, "cannot read", "text/plain");
  if (range.result == ByteRange::Result::Partial) {
    const std::string contentRange = "bytes " + std::to_string(range.first) + "-" +
                                     std::to_string(range.last) + "/" + std::to_string(size);
    return queueStream(c, 206, count, &readFileStream, stream.release(),
                       {{"Content-Range", contentRange}});
  }
  return queueStream(c, 200, count, &readFileStream, stream.release(), {});
}

}  // namespace standins

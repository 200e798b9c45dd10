#pragma once
// Stand-in for the publisher's game server: an HTTP(S) server on loopback (libmicrohttpd)
// that speaks the framework's signed protocol. It routes on the Host header (the
// framework's host kinds "api.N.D", "member.N.D", "N.D", "<server code>.N.D" and the SDK
// host), the path and the `act` query field; checks every request's `sign`; answers
// body + "|&&|" + md5(body + request time + key); keeps per-account state (in memory
// and, when a state file is given, on disk); serves static files with ranges; and has a
// journal, per-route counts, fault switches and scripted answers for tests.
//
// In-process use (tests):
//   standins::ServerStandinOptions o;
//   o.signKey = "...21 characters....";
//   o.hosts = {"kyp", "example.test", "sdk.example.test"};
//   standins::ServerStandin server(o);
//   std::string err;
//   if (!server.start(&err)) ...;          // listens on 127.0.0.1, a free port
//   server.port();                          // map every host to 127.0.0.1:port
//   server.setAnswer("loginurl", {{"code", -1}});
//   server.count("loginurl"); server.journal();
//   server.stop();                          // also done by the destructor
//
// Routes are named after the framework's endpoint getters: "sdkUrl", "gamelevelurl",
// "getdate", "getlevelconfig", "regurl", "loginurl", "serlisturl", "gameexcelurl",
// "huodongurl", "addorder", "getversion", "log", "card_use", "mail", "gonggao",
// "uploadlog", "feedback", "savelevel", "loadlevel", "getlevel", and on a game server
// "serloginurl", "savedataurl", "loaddataurl", "setnickname", "uploadpm", "getpm",
// "getpmhist", "getmatch"; static files are "static"; anything else is "unknown" (404).
//
// Thread safety: every method may be called from any thread while the server runs;
// requests are served on the library's event-driven worker threads.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/codec/json.h"

namespace standins {

// The code of the signed reply that refuses a request whose `sign` does not check.
inline constexpr int kBadSignCode = -100;

// Where each host kind lives: "api." + name + "." + domain and so on, and the SDK
// service's host name.
struct ServerHosts {
  std::string name;     // the production server name (N)
  std::string domain;   // the production domain (D)
  std::string sdkHost;  // a host name; a URL ("http://host/") is reduced to its host

  // The packaged settings asset "KypFWSettings" (its production name and domain, read
  // through engine::Resources) and the deployment setting "sdkHost". False with a
  // message when one is missing; what was found is kept.
  static bool fromSettings(ServerHosts& out, std::string* err = nullptr);
};

// A fault switch of one route: replaces (or holds back) the route's answer.
struct ServerFault {
  enum class Kind {
    None,
    HttpStatus,    // answer `status` with an empty body
    Delay,         // hold the answer back `seconds`, then answer normally
    EmptyBody,     // 200 with nothing in the body
    BadSignature,  // the real body with a signature that does not check
    NotJson,       // a correctly signed body that is not JSON
    ArrayBody,     // a correctly signed bare array body, `[{"code":1}]`
  };
  Kind kind = Kind::None;
  int status = 500;
  double seconds = 0;
  int times = -1;  // the number of requests it applies to; -1: until cleared
};

// Fault modes of one static file.
enum class StaticFault {
  None,
  IgnoreRange,   // GET answers 200 with the whole file whatever the Range
  CloseEarly,    // GET sends half of what it announces, then closes the connection
  Trickle,       // GET sends 4 KiB every 20 ms
  Error500,      // GET answers 500 (HEAD stays good)
  HeadError500,  // HEAD answers 500
  HeadNoLength,  // HEAD answers 200 without Content-Length
};

// One request as it arrived.
struct ServerJournalEntry {
  std::string method;   // "GET", "HEAD", "POST"
  std::string host;     // the Host header without its port
  std::string path;     // without the query
  std::string query;    // raw, as sent
  std::string body;     // raw, as sent
  std::string route;    // the route name, "static" or "unknown"
  bool signOk = false;  // false also for routes that are not signed (static, unknown)
  std::string range;    // the Range header, "" when none
};

struct ServerStandinOptions {
  std::string bindAddress = "127.0.0.1";
  int port = 0;  // 0: a free port
  // The signing key shared with the game: 21 ASCII characters (letters, digits and
  // punctuation). start() refuses anything else.
  std::string signKey;
  ServerHosts hosts;
  // The application identifier in the static address "/uploadfiles/<appId>/"; empty:
  // the platform's default identifier.
  std::string appId;
  std::filesystem::path staticDir;  // empty: no static files
  std::filesystem::path stateFile;  // empty: state in memory only
  // Both set: HTTPS with this PEM certificate (chain) and private key.
  std::filesystem::path tlsCert;
  std::filesystem::path tlsKey;
  // The token whose md5 a login's `lver` must be; empty: the deployment setting
  // "lverToken" when set, else `lver` is not checked.
  std::string lverToken;
};

class ServerStandin {
 public:
  explicit ServerStandin(ServerStandinOptions options);
  ~ServerStandin();  // stops
  ServerStandin(const ServerStandin&) = delete;
  ServerStandin& operator=(const ServerStandin&) = delete;

  // Loads the state file (when given and present), binds and starts serving on a
  // thread of its own. False with a message on a bad key, a bad state file, TLS files
  // that do not load or a port that cannot be bound.
  bool start(std::string* err = nullptr);
  // Stops serving (requests held back by a delay fault end at once), joins the thread
  // and writes the state file. Safe to call twice.
  void stop();
  bool running() const;
  int port() const;  // the bound port, 0 before start()
  const ServerStandinOptions& options() const;

  // The journal of requests, oldest first, and the count of requests per route.
  std::vector<ServerJournalEntry> journal() const;
  std::vector<ServerJournalEntry> journal(std::string_view route) const;
  std::size_t count(std::string_view route) const;
  std::map<std::string, std::size_t> counts() const;
  void clearJournal();  // also the counts
  // Writes the journal as JSON Lines (one object a request with the members of
  // ServerJournalEntry) atomically.
  bool writeJournal(const std::filesystem::path& file, std::string* err = nullptr) const;

  // Fault switches per route name; a fault with Kind::None clears the route's fault.
  void setFault(const std::string& route, ServerFault fault);
  void clearFaults();
  // Scripted answers: the reply object (or array) the route gives instead of its own,
  // signed as usual. setAnswer: every later request; pushAnswer: the next request only
  // (one-shot answers come first, in order). clearAnswers(route) drops both.
  void setAnswer(const std::string& route, engine::Json reply);
  void pushAnswer(const std::string& route, engine::Json reply);
  void clearAnswers(const std::string& route);
  void clearAllAnswers();
  // Fault mode of one static file, by its name under the static folder.
  void setStaticFault(const std::string& file, StaticFault fault);

  // Content of the cached routes: the table of a `code` for "gameexcelurl" and the level
  // data for "gamelevelurl". A table is a reply object with `code` 1 and `updtime`.
  void setTable(const std::string& code, engine::Json table);
  void setLevelData(const std::string& code, engine::Json data);
  // The server clock in Unix seconds; 0 (the default) is the real clock.
  void setClock(std::int64_t unixSeconds);

  // Applies a configuration document (see the architecture page): "hosts" (before
  // start() only: all three host names), "answers", "faults", "staticFaults", "tables",
  // "levelData", "clock". Checks the whole document first and changes nothing when any
  // part is wrong; the message names the part.
  bool applyConfig(const engine::Json& config, std::string* err = nullptr);
  bool applyConfigFile(const std::filesystem::path& file, std::string* err = nullptr);

  struct Impl;

 private:
  std::shared_ptr<Impl> impl_;
};

// ---- helpers shared with the tests

// A form or query text split at "&" into decoded key/value pairs ("+" is a space,
// percent escapes decoded), empty pieces skipped, in order.
std::vector<std::pair<std::string, std::string>> parseFormText(std::string_view text);

// The signature a request must carry: md5 of the values of `fields` in key order
// (byte order), then the key. The caller leaves out what is not signed.
std::string requestSignature(const std::map<std::string, std::string>& fields,
                             std::string_view key);

// body + "|&&|" + md5(body + time + key).
std::string signReply(std::string_view body, std::string_view time, std::string_view key);

// A Range header against a file of `length` bytes.
struct ByteRange {
  enum class Result { Whole, Partial, Unsatisfiable };
  Result result = Result::Whole;
  std::uint64_t first = 0;  // Partial: the first byte
  std::uint64_t last = 0;   // Partial: the last byte, inclusive (clamped to length - 1)
};
// "bytes=A-B" (an end at or past the length is clamped), "bytes=A-" and "bytes=-N" (the
// last N bytes). An empty header or one of another unit gives Whole (the whole file is an
// allowed answer); a start at or past the length, a start after the end, a suffix of 0,
// several ranges (no multipart answers) or text that does not parse gives Unsatisfiable.
ByteRange parseByteRange(std::string_view header, std::uint64_t length);

// The route name of a request, or "static" / "unknown".
std::string routeOf(const ServerHosts& hosts, std::string_view appId, std::string_view host,
                    std::string_view path, std::string_view act);

}  // namespace standins

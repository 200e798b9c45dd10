// The server stand-in's requests: dispatch, journal, fault switches, scripted answers and
// the start/stop life cycle. The transport is in server_http.cpp.
#include "standins/server/server_standin.h"

#include <signal.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>

#include "engine/codec/file_io.h"
#include "engine/codec/leftovers.h"
#include "engine/codec/md5.h"
#include "engine/core/log.h"
#include "engine/platform/services.h"
#include "engine/res/settings.h"
#include "standins/server/server_http.h"

namespace standins {

namespace fs = std::filesystem;
using detail::Exchange;
using detail::ImplBase;

namespace {

// Bounds the journal's memory. Requests beyond it are still answered and counted, so count() can
// exceed the number of entries that journal() returns.
constexpr std::size_t kMaxJournal = 100000;

// Accepts exactly 21 characters from '!' to '~'. Bytes above 127 fail too: where char is signed
// they are negative and fall under the first comparison, elsewhere under the second.
bool validKey(const std::string& key) {
  if (key.size() != 21) return false;
  for (char c : key) {
    if (c <= ' ' || c > '~') return false;
  }
  return true;
}

std::string lowerHost(std::string host) {
  // The bracket case comes first because an IPv6 address contains colons itself: "[::1]:80"
  // becomes "[::1]". Without a closing bracket, find gives npos, npos + 1 is 0, and the host
  // becomes empty.
  if (!host.empty() && host.front() == '[') {  // an IPv6 literal
    host = host.substr(0, host.find(']') + 1);
  } else if (auto colon = host.find(':'); colon != std::string::npos) {
    host.resize(colon);
  }
  return detail::lowerCase(host);
}

// The raw query of a request target ("/a?b=c" -> "b=c").
std::string rawQuery(const std::string& target) {
  auto q = target.find('?');
  return q == std::string::npos ? std::string() : target.substr(q + 1);
}

// The decoded path of a request target ("/a%20b?c" -> "/a b"); '+' stays.
std::string decodedPath(const std::string& target) {
  std::string path = target.substr(0, target.find('?'));
  path.push_back('\0');
  // MHD_http_unescape decodes in place up to the NUL and returns the new length. Resizing to it
  // drops the added NUL and whatever the shorter text left behind.
  path.resize(MHD_http_unescape(path.data()));
  return path;
}

// '%' and '+' escaped, so a client that URL-decodes the body gets it back exactly.
std::string escapeForDecoding(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '%')
      out += "%25";
    else if (c == '+')
      out += "%2B";
    else
      out += c;
  }
  return out;
}

// Removes what interrupted writes of the state file left ("<state>.tmp-<pid>-<n>") when
// their writer is no longer running; a running writer's file is left to it.
void removeStateLeftovers(const fs::path& stateFile) {
  // A bare file name has no parent path, and an empty path cannot be listed, so "." stands for the
  // current directory.
  const fs::path dir = stateFile.has_parent_path() ? stateFile.parent_path() : fs::path(".");
  const std::string prefix = stateFile.filename().string() + ".tmp-";
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The last ".tmp-" has to be the one that ends the prefix. For the state file "state", the
    // name "state.tmp-1-2.tmp-3-4" begins with the prefix but belongs to a file called
    // "state.tmp-1-2": its last ".tmp-" ends at 18 and not at 10, so it is skipped.
    if (name.compare(0, prefix.size(), prefix) != 0 || !engine::isAtomicWriteLeftover(name) ||
        name.rfind(".tmp-") + 5 != prefix.size())
      continue;
    // The digits between the prefix and the next '-': "4321" in "state.tmp-4321-7".
    const std::string pidText =
        name.substr(prefix.size(), name.find('-', prefix.size()) - prefix.size());
    long long pid = 0;
    auto [p, pidEc] = std::from_chars(pidText.data(), pidText.data() + pidText.size(), pid);
    // kill gives 0 and negative numbers a meaning for process groups, so they must not get
    // through, and the upper bound keeps the cast to pid_t from changing the value. A number that
    // does not fit names no running writer, and its file is removed.
    const bool fits = pidEc == std::errc() && pid > 0 && pid <= 0x7fffffff;
    // Signal 0 sends nothing and only asks whether the process exists. EPERM also means that it
    // does, under another user.
    if (fits && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM)) continue;
    std::error_code rmEc;
    // remove returns false without an error when the file is already gone, so that case passes
    // silently.
    if (fs::remove(it->path(), rmEc))
      engine::logInfo("charmaker-server: removed the leftover " + it->path().string());
    else if (rmEc)
      engine::logWarning("charmaker-server: cannot remove the leftover " + it->path().string() +
                         ": " + rmEc.message());
  }
}

}  // namespace

// A `clock` other than 0 stands still at that value until it is set again. setClock writes it
// under the mutex, so callers hold the mutex here.
std::int64_t ImplBase::now() const {
  if (clock != 0) return clock;
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Writes the whole state each time, so the caller has to hold the mutex. Without a state file
// there is nothing to do and the result is true. A failure goes to `err` when one is given and to
// the log otherwise, so callers that pass null need not look at the result.
bool ImplBase::saveState(std::string* err) const {
  if (options.stateFile.empty()) return true;
  const std::string text = engine::dumpJson(state.toJson());
  std::string why;
  // It holds tokens and secrets: private from the moment it is created.
  if (!engine::writeFileAtomic(options.stateFile.string(), text, &why, 0600)) {
    if (err)
      *err = why;
    else
      engine::logError("charmaker-server: the state was not written: " + why);
    return false;
  }
  return true;
}

MHD_Result ServerStandin::Impl::answer(MHD_Connection* c, Exchange& x) {
  // A delayed request comes through here a second time when it is resumed. It was already
  // recorded, counted and given its fault, and doing so again would enter it twice and use up a
  // second fault; `x` still carries the results of the first pass.
  if (x.held) return answerRoute(c, x);
  const std::string host = lowerHost(detail::headerOf(c, "Host"));
  const std::string query = rawQuery(x.target);
  const std::string path = decodedPath(x.target);
  detail::RouteRequest& rr = x.route;
  std::string act;
  for (auto& [k, v] : parseFormText(query)) {
    // The first `act` that is not empty counts.
    if (k == "act" && act.empty()) act = v;
    rr.query.emplace(k, v);  // the first of a repeated key wins
  }
  // The host is looked at once: its kind routes, a game server's label is its code.
  rr.route = detail::routeOnHost(detail::hostKindOf(options.hosts, host, &rr.serverCode), appId,
                                 path, act);

  const bool isStatic = rr.route == "static";
  if (!isStatic && rr.route != "unknown") {
    for (auto& [k, v] : parseFormText(x.body)) rr.body.emplace(k, v);
    std::map<std::string, std::string> signedFields;
    // The signature covers the query without these three fields, plus the body fields named for
    // the route. When a signed body field has the name of a query field, its value replaces the
    // query's.
    for (const auto& [k, v] : rr.query) {
      if (k != "act" && k != "sip" && k != "sign") signedFields.emplace(k, v);
    }
    for (const std::string& f : detail::signedBodyFields(rr.route)) {
      if (auto it = rr.body.find(f); it != rr.body.end()) signedFields[f] = it->second;
    }
    auto sign = rr.query.find("sign");
    // A request without `sign` counts as wrongly signed. The result is only recorded here;
    // answerRoute acts on it, after the faults that replace the whole response.
    x.signOk =
        sign != rr.query.end() && sign->second == requestSignature(signedFields, options.signKey);
  }

  // The journal, the counts and the faults are shared between requests, so they are updated under
  // one lock. Recording comes before the faults, so a request that meets a fault is in the journal
  // too.
  std::unique_lock<std::mutex> lock(mutex);
  if (journalEntries.size() < kMaxJournal) {
    journalEntries.push_back(
        {x.method, host, path, query, x.body, rr.route, x.signOk, detail::headerOf(c, "Range")});
  }
  ++routeCounts[rr.route];

  if (isStatic) {
    lock.unlock();
    // substr throws when the path is shorter than the prefix, so this relies on routeOnHost giving
    // "static" only to paths that start with "/uploadfiles/<appId>/".
    return serveStatic(c, x, path.substr(("/uploadfiles/" + appId + "/").size()));
  }
  if (rr.route == "unknown") return detail::queueText(c, 404, "not found", "text/plain");

  if (auto it = faults.find(rr.route); it != faults.end()) {
    // The fault is copied before it is counted down, because the last use erases the entry. With
    // `times` 2, two requests get it and the third does not; a negative `times` is not counted and
    // lasts until it is removed.
    x.fault = it->second;
    if (it->second.times > 0 && --it->second.times == 0) faults.erase(it);
  }
  // answerRoute locks the same mutex, which a thread must not lock twice, and a delay must not
  // keep other requests waiting.
  lock.unlock();
  if (x.fault.kind == ServerFault::Kind::Delay && x.fault.seconds > 0) {
    // Set before holdUntil, because the request may be resumed as soon as it is held, and the
    // second pass depends on this flag.
    x.held = true;
    const auto due = detail::Clock::now() + std::chrono::duration_cast<detail::Clock::duration>(
                                                std::chrono::duration<double>(x.fault.seconds));
    // When the request cannot be held it falls through and is answered right away.
    if (holdUntil(c, due)) return MHD_YES;  // answered when the clock thread resumes it
  }
  return answerRoute(c, x);
}

MHD_Result ServerStandin::Impl::answerRoute(MHD_Connection* c, Exchange& x) {
  // A delay ends at once when the server stops.
  if (x.held && stopping()) return detail::queueText(c, 503, "", nullptr);
  const ServerFault& fault = x.fault;
  // These two faults return before the route runs, so the state stays as it was and no scripted
  // answer is used up. The kinds handled further down change only the text: a login answered with
  // NotJson has still replaced the token.
  if (fault.kind == ServerFault::Kind::HttpStatus)
    return detail::queueText(c, static_cast<unsigned>(fault.status), "", "text/plain");
  if (fault.kind == ServerFault::Kind::EmptyBody)
    return detail::queueText(c, 200, "", "text/plain");

  const detail::RouteRequest& rr = x.route;
  const bool cached = detail::isCachedRoute(rr.route);
  // The reply's signature includes a time: the one the request sent, or a fixed "0" for cached
  // routes, whose signature then does not vary with the request.
  const std::string time = cached ? "0" : rr.field("time");
  engine::Json reply;
  {
    std::lock_guard<std::mutex> lock(mutex);
    // A wrong signature comes before scripted answers, so such a request takes none from the
    // queue. After that a queued answer wins over a sticky one, and the route's own answer comes
    // last.
    if (!x.signOk) {
      reply = {{"code", kBadSignCode}, {"msg", "sign error"}};
    } else if (auto it = oneShotAnswers.find(rr.route);
               it != oneShotAnswers.end() && !it->second.empty()) {
      reply = std::move(it->second.front());
      it->second.pop_front();
    } else if (auto st = stickyAnswers.find(rr.route); st != stickyAnswers.end()) {
      reply = st->second;
    } else {
      reply = detail::answerRoute(*this, rr);
    }
  }

  std::string body = engine::dumpJson(reply);
  if (fault.kind == ServerFault::Kind::NotJson) body = "<html>service unavailable</html>";
  if (fault.kind == ServerFault::Kind::ArrayBody) body = R"([{"code":1}])";
  // Escaping comes before signing, so the signature covers the text as it is sent. The replaced
  // bodies above pass through here as well and carry a valid signature.
  if (cached) body = escapeForDecoding(body);
  std::string text = signReply(body, time, options.signKey);
  if (fault.kind == ServerFault::Kind::BadSignature) {
    // The signature of another time: well formed, and wrong.
    text = signReply(body, time + "1", options.signKey);
  }
  return detail::queueText(c, 200, std::move(text), "text/plain; charset=utf-8");
}

// ---- ServerStandin

ServerStandin::ServerStandin(ServerStandinOptions options) : impl_(std::make_shared<Impl>()) {
  impl_->options = std::move(options);
  impl_->options.hosts = detail::normalizedHosts(impl_->options.hosts);
  // The identifier is part of the static file path and of routing, so a default is filled in here,
  // before any request can arrive.
  impl_->appId = impl_->options.appId.empty() ? engine::platform::DeviceInfo{}.appIdentifier
                                              : impl_->options.appId;
  // The option wins over the setting. When both are empty the digest stays empty, and login
  // accepts any `lver`.
  std::string token = impl_->options.lverToken;
  if (token.empty()) token = engine::Settings::get("lverToken").value_or("");
  if (!token.empty()) impl_->lverDigest = engine::md5Hex(token);
  detail::installStartingContent(*impl_);
}

// Writes the state a last time if the server is still running; after an explicit stop() it does
// nothing.
ServerStandin::~ServerStandin() { stop(); }

bool ServerStandin::start(std::string* err) {
  auto fail = [&](std::string why) {
    if (err) *err = std::move(why);
    return false;
  };
  Impl& m = *impl_;
  // The checks and the state file come before the transport, so a failure up to there opens no
  // port, and the first request already sees the loaded state.
  if (m.isRunning) return fail("already running");
  if (!validKey(m.options.signKey)) return fail("the signing key must be 21 ASCII characters");
  if (!m.options.stateFile.empty()) {
    removeStateLeftovers(m.options.stateFile);
    std::error_code ec;
    if (fs::exists(m.options.stateFile, ec)) {
      std::string why;
      // Reads at most 256 MiB.
      auto bytes = engine::readFile(m.options.stateFile.string(), 256u << 20, &why);
      auto json =
          bytes ? engine::parseJson(
                      std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                      &why)
                : std::nullopt;
      detail::State loaded;
      // An unreadable file stops the start. Going on with an empty state would let the next
      // saveState overwrite the file. `why` holds the message of whichever step failed: reading,
      // parsing or fromJson.
      if (!json || !detail::State::fromJson(*json, loaded, &why))
        return fail("cannot read the state file " + m.options.stateFile.string() + ": " + why);
      std::lock_guard<std::mutex> lock(m.mutex);
      m.state = std::move(loaded);
    }
  }
  if (!m.startTransport(err)) return false;
  m.isRunning = true;
  return true;
}

// The transport stops before the last write, so that write includes what the final requests
// changed. The mutex is taken only afterwards, since requests still being answered need it. A
// second call returns at once.
void ServerStandin::stop() {
  Impl& m = *impl_;
  if (!m.isRunning) return;
  m.stopTransport();
  m.isRunning = false;
  std::lock_guard<std::mutex> lock(m.mutex);
  std::string err;
  if (!m.saveState(&err)) engine::logError("charmaker-server: the state was not written: " + err);
}

bool ServerStandin::running() const { return impl_->isRunning; }
int ServerStandin::port() const { return impl_->boundPort; }
// Gives the live options and not a copy, so host names applied later show through the same
// reference.
const ServerStandinOptions& ServerStandin::options() const { return impl_->options; }

// Returns a copy, so the caller can walk it without the lock while requests keep adding entries.
std::vector<ServerJournalEntry> ServerStandin::journal() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->journalEntries;
}

std::vector<ServerJournalEntry> ServerStandin::journal(std::string_view route) const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  std::vector<ServerJournalEntry> out;
  for (const auto& e : impl_->journalEntries) {
    if (e.route == route) out.push_back(e);
  }
  return out;
}

// Reads the counters and not the journal, so the number stays right after the journal is full. A
// route that has not been requested gives 0.
std::size_t ServerStandin::count(std::string_view route) const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  auto it = impl_->routeCounts.find(std::string(route));
  return it == impl_->routeCounts.end() ? 0 : it->second;
}

std::map<std::string, std::size_t> ServerStandin::counts() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->routeCounts;
}

// Clears the counts with the entries, so that count() and journal() start again together.
void ServerStandin::clearJournal() {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->journalEntries.clear();
  impl_->routeCounts.clear();
}

bool ServerStandin::writeJournal(const fs::path& file, std::string* err) const {
  std::string text;
  // journal() copies the entries under the lock, so neither building the text nor writing the file
  // holds up requests. The result is one JSON object per line.
  for (const ServerJournalEntry& e : journal()) {
    engine::Json j = {{"method", e.method}, {"host", e.host},  {"path", e.path},
                      {"query", e.query},   {"body", e.body},  {"route", e.route},
                      {"signOk", e.signOk}, {"range", e.range}};
    text += engine::dumpJson(j);
    text += '\n';
  }
  // Queries carry passwords and secrets: private from the moment it is created.
  return engine::writeFileAtomic(file.string(), text, err, 0600);
}

void ServerStandin::setFault(const std::string& route, ServerFault fault) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  // A fault with `times` 0 has to be erased and not stored: answer() counts down only values above
  // 0, so a stored 0 would never run out.
  if (fault.kind == ServerFault::Kind::None || fault.times == 0)
    impl_->faults.erase(route);
  else
    impl_->faults[route] = fault;
}

// Covers both kinds, the route faults and the faults of static files.
void ServerStandin::clearFaults() {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->faults.clear();
  impl_->staticFaults.clear();
}

// The answer stays until it is replaced or cleared, but queued answers for the same route go
// first. It is sent as given: the route's own code does not run, so the state does not change.
void ServerStandin::setAnswer(const std::string& route, engine::Json reply) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->stickyAnswers[route] = std::move(reply);
}

// Queued answers are used once each, in the order they were pushed; afterwards the route returns
// to its sticky answer, or to its own.
void ServerStandin::pushAnswer(const std::string& route, engine::Json reply) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->oneShotAnswers[route].push_back(std::move(reply));
}

void ServerStandin::clearAnswers(const std::string& route) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->stickyAnswers.erase(route);
  impl_->oneShotAnswers.erase(route);
}

void ServerStandin::clearAllAnswers() {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->stickyAnswers.clear();
  impl_->oneShotAnswers.clear();
}

void ServerStandin::setStaticFault(const std::string& file, StaticFault fault) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  if (fault == StaticFault::None)
    impl_->staticFaults.erase(file);
  else
    impl_->staticFaults[file] = fault;
}

// Clients compare by the table's `updtime`. If a new table keeps the old value, a client that
// holds the old one is told with code 0 that nothing changed.
void ServerStandin::setTable(const std::string& code, engine::Json table) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->tables[code] = std::move(table);
}

void ServerStandin::setLevelData(const std::string& code, engine::Json data) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->levelData[code] = std::move(data);
}

// 0 returns to the real clock. Any other value also decides which rankings are still running and
// what getdate reports.
void ServerStandin::setClock(std::int64_t unixSeconds) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->clock = unixSeconds;
}

// ---- configuration documents

namespace {

// There is no name for "no fault" here, so a configuration document cannot spell one. The list in
// the error text of applyConfig has to follow this table.
const std::map<std::string, ServerFault::Kind>& faultKinds() {
  static const std::map<std::string, ServerFault::Kind> m = {
      {"status", ServerFault::Kind::HttpStatus}, {"delay", ServerFault::Kind::Delay},
      {"empty", ServerFault::Kind::EmptyBody},   {"badSign", ServerFault::Kind::BadSignature},
      {"notJson", ServerFault::Kind::NotJson},   {"array", ServerFault::Kind::ArrayBody},
  };
  return m;
}

// Unlike the route faults, "none" is a valid name here and removes the file's fault.
const std::map<std::string, StaticFault>& staticFaultKinds() {
  static const std::map<std::string, StaticFault> m = {
      {"none", StaticFault::None},
      {"ignoreRange", StaticFault::IgnoreRange},
      {"closeEarly", StaticFault::CloseEarly},
      {"trickle", StaticFault::Trickle},
      {"error500", StaticFault::Error500},
      {"headError500", StaticFault::HeadError500},
      {"headNoLength", StaticFault::HeadNoLength},
  };
  return m;
}

// Lets applyConfig turn a misspelt route into an error. setAnswer and setFault do not ask, and
// would store a name that no request matches.
bool knownRoute(const std::string& name) {
  for (const auto& row : detail::routeTable()) {
    if (name == row.name) return true;
  }
  return false;
}

}  // namespace

// Works in two steps: the whole document is checked and collected in `p`, and only then applied.
// An error anywhere returns before the second step, so a bad document changes nothing. What it
// does not mention keeps its present value.
bool ServerStandin::applyConfig(const engine::Json& config, std::string* err) {
  auto fail = [&](std::string why) {
    if (err) *err = std::move(why);
    return false;
  };
  if (!config.is_object()) return fail("the configuration is not a JSON object");
  struct Parsed {
    std::map<std::string, std::vector<engine::Json>> oneShot;
    std::map<std::string, engine::Json> sticky;
    std::map<std::string, ServerFault> faults;
    std::map<std::string, StaticFault> staticFaults;
    std::map<std::string, engine::Json> tables, levelData;
    // Optional, because 0 is a valid clock value and has to differ from a document without a
    // clock.
    std::optional<std::int64_t> clock;
    std::optional<ServerHosts> hosts;
  } p;
  for (const auto& [key, value] : config.items()) {
    if (key == "hosts") {
      // Requests are routed on them without a lock, so they are set before the start only.
      if (impl_->isRunning) return fail("hosts: the host names cannot change while serving");
      if (!value.is_object()) return fail("hosts: expected an object");
      // Starts from the defaults of ServerHosts and not from the names in use, so a document that
      // gives only `name` also sets the other two back to their defaults.
      ServerHosts hosts;
      for (const auto& [k, v] : value.items()) {
        std::string* to = k == "name"      ? &hosts.name
                          : k == "domain"  ? &hosts.domain
                          : k == "sdkHost" ? &hosts.sdkHost
                                           : nullptr;
        if (!to) return fail("hosts." + k + ": unknown key");
        if (!v.is_string()) return fail("hosts." + k + ": expected a text");
        *to = v.get<std::string>();
      }
      hosts = detail::normalizedHosts(hosts);
      // Tested after normalizing, on the values that will be stored.
      if (hosts.name.empty() || hosts.domain.empty() || hosts.sdkHost.empty())
        return fail("hosts: expected the three host names name, domain and sdkHost");
      p.hosts = std::move(hosts);
    } else if (key == "answers") {
      if (!value.is_object()) return fail("answers: expected an object");
      for (const auto& [route, a] : value.items()) {
        const std::string at = "answers." + route;
        if (!knownRoute(route)) return fail(at + ": unknown route");
        // The shape decides: an object is a sticky answer, an array a list of answers to be used
        // once each. An answer that is itself an array therefore needs a list around it:
        // [[{"ver":"2"}]] queues one answer, the inner array.
        if (a.is_object()) {
          p.sticky[route] = a;
        } else if (a.is_array()) {
          for (std::size_t i = 0; i < a.size(); ++i) {
            if (!a[i].is_object() && !a[i].is_array())
              return fail(at + "[" + std::to_string(i) + "]: expected an object or an array");
            p.oneShot[route].push_back(a[i]);
          }
        } else {
          return fail(at + ": expected an object or a list of answers");
        }
      }
    } else if (key == "faults") {
      if (!value.is_object()) return fail("faults: expected an object");
      for (const auto& [route, f] : value.items()) {
        const std::string at = "faults." + route;
        if (!knownRoute(route)) return fail(at + ": unknown route");
        if (!f.is_object()) return fail(at + ": expected an object");
        ServerFault fault;
        for (const auto& [fk, fv] : f.items()) {
          if (fk == "kind") {
            auto it =
                fv.is_string() ? faultKinds().find(fv.get<std::string>()) : faultKinds().end();
            if (it == faultKinds().end())
              return fail(at + ".kind: expected status, delay, empty, badSign, notJson or array");
            fault.kind = it->second;
          } else if (fk == "status") {
            // The type is tested first, because get<int> throws on a text and would turn a bad
            // document into an exception and not an error message.
            if (!fv.is_number_integer() || fv.get<int>() < 100 || fv.get<int>() > 599)
              return fail(at + ".status: expected an HTTP status");
            fault.status = fv.get<int>();
          } else if (fk == "seconds") {
            if (!fv.is_number() || fv.get<double>() < 0 || fv.get<double>() > 3600)
              return fail(at + ".seconds: expected 0 to 3600");
            fault.seconds = fv.get<double>();
          } else if (fk == "times") {
            if (!fv.is_number_integer() || fv.get<int>() < -1)
              return fail(at + ".times: expected -1 or a count");
            fault.times = fv.get<int>();
          } else {
            return fail(at + "." + fk + ": unknown key");
          }
        }
        // No name in faultKinds stands for None, so None here means that the object had no `kind`.
        if (fault.kind == ServerFault::Kind::None) return fail(at + ".kind: missing");
        p.faults[route] = fault;
      }
    } else if (key == "staticFaults") {
      if (!value.is_object()) return fail("staticFaults: expected an object");
      for (const auto& [file, f] : value.items()) {
        auto it = f.is_string() ? staticFaultKinds().find(f.get<std::string>())
                                : staticFaultKinds().end();
        if (it == staticFaultKinds().end())
          return fail("staticFaults." + file +
                      ": expected none, ignoreRange, closeEarly, trickle, error500, "
                      "headError500 or headNoLength");
        p.staticFaults[file] = it->second;
      }
    } else if (key == "tables" || key == "levelData") {
      // Both keys have the same shape, and the key picks the map that receives the entry.
      if (!value.is_object()) return fail(key + ": expected an object");
      for (const auto& [code, t] : value.items()) {
        if (!t.is_object()) return fail(key + "." + code + ": expected an object");
        (key == "tables" ? p.tables : p.levelData)[code] = t;
      }
    } else if (key == "clock") {
      if (!value.is_number_integer() || value.get<std::int64_t>() < 0)
        return fail("clock: expected Unix seconds (0: the real clock)");
      p.clock = value.get<std::int64_t>();
    } else {
      return fail(key + ": unknown key");
    }
  }
  // Checking needed no lock; from here on the changes are made under one, so a request sees either
  // none of them or all of them.
  std::lock_guard<std::mutex> lock(impl_->mutex);
  for (auto& [route, list] : p.oneShot) {
    // These join the end of the queue, behind answers that are already waiting, while the entries
    // below replace those with the same key.
    for (auto& a : list) impl_->oneShotAnswers[route].push_back(std::move(a));
  }
  for (auto& [route, a] : p.sticky) impl_->stickyAnswers[route] = std::move(a);
  for (auto& [route, f] : p.faults) impl_->faults[route] = f;
  for (auto& [file, f] : p.staticFaults) {
    if (f == StaticFault::None)
      impl_->staticFaults.erase(file);
    else
      impl_->staticFaults[file] = f;
  }
  for (auto& [code, t] : p.tables) impl_->tables[code] = std::move(t);
  for (auto& [code, t] : p.levelData) impl_->levelData[code] = std::move(t);
  if (p.clock) impl_->clock = *p.clock;
  // The running check above is what permits this: no request reads the host names before the
  // start.
  if (p.hosts) impl_->options.hosts = std::move(*p.hosts);
  return true;
}

// Reads at most 16 MiB and adds the file's name to the error of whichever step failed. As with
// applyConfig, a failure leaves the present configuration as it was.
bool ServerStandin::applyConfigFile(const fs::path& file, std::string* err) {
  std::string why;
  auto bytes = engine::readFile(file.string(), 16u << 20, &why);
  if (!bytes) {
    if (err) *err = "cannot read " + file.string() + ": " + why;
    return false;
  }
  auto json = engine::parseJson(
      std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), &why);
  if (!json) {
    if (err) *err = file.string() + ": " + why;
    return false;
  }
  if (!applyConfig(*json, &why)) {
    if (err) *err = file.string() + ": " + why;
    return false;
  }
  return true;
}

}  // namespace standins

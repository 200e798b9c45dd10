// The server stand-in's HTTP side: dispatch, journal, fault switches, scripted answers,
// static files and the start/stop life cycle.
#include "standins/server/server_standin.h"

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <fstream>

#include "engine/codec/file_io.h"
#include "engine/codec/md5.h"
#include "engine/core/log.h"
#include "engine/platform/services.h"
#include "engine/res/settings.h"
#include "standins/server/server_impl.h"

namespace standins {

namespace fs = std::filesystem;
using detail::ImplBase;

struct ServerStandin::Impl : ImplBase {
  void handle(const httplib::Request& req, httplib::Response& res);
  void serveStatic(const httplib::Request& req, httplib::Response& res, const std::string& name);
  std::optional<fs::path> staticFile(const std::string& name) const;
};

namespace {

constexpr std::size_t kMaxBody = 8u << 20;
constexpr std::size_t kMaxJournal = 100000;

bool validKey(const std::string& key) {
  if (key.size() != 21) return false;
  for (char c : key) {
    if (c <= ' ' || c > '~') return false;
  }
  return true;
}

std::string lowerHost(std::string host) {
  if (!host.empty() && host.front() == '[') {  // an IPv6 literal
    host = host.substr(0, host.find(']') + 1);
  } else if (auto colon = host.find(':'); colon != std::string::npos) {
    host.resize(colon);
  }
  for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return host;
}

// The raw query of a request target ("/a?b=c" -> "b=c").
std::string rawQuery(const std::string& target) {
  auto q = target.find('?');
  return q == std::string::npos ? std::string() : target.substr(q + 1);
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

}  // namespace

std::int64_t ImplBase::now() const {
  if (clock != 0) return clock;
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

bool ImplBase::sleepFor(std::unique_lock<std::mutex>& lock, double seconds) {
  auto until = std::chrono::steady_clock::now() +
               std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                   std::chrono::duration<double>(seconds));
  wake.wait_until(lock, until, [&] { return stopping; });
  return !stopping;
}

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

void ServerStandin::Impl::handle(const httplib::Request& req, httplib::Response& res) {
  const std::string host = lowerHost(req.get_header_value("Host"));
  const std::string query = rawQuery(req.target);
  detail::RouteRequest rr;
  std::string act;
  for (auto& [k, v] : parseFormText(query)) {
    if (k == "act" && act.empty()) act = v;
    rr.query.emplace(k, v);  // the first of a repeated key wins
  }
  // The host is looked at once: its kind routes, a game server's label is its code.
  rr.route = detail::routeOnHost(detail::hostKindOf(options.hosts, host, &rr.serverCode), appId,
                                 req.path, act);

  const bool isStatic = rr.route == "static";
  bool signOk = false;
  if (!isStatic && rr.route != "unknown") {
    for (auto& [k, v] : parseFormText(req.body)) rr.body.emplace(k, v);
    std::map<std::string, std::string> signedFields;
    for (const auto& [k, v] : rr.query) {
      if (k != "act" && k != "sip" && k != "sign") signedFields.emplace(k, v);
    }
    for (const std::string& f : detail::signedBodyFields(rr.route)) {
      if (auto it = rr.body.find(f); it != rr.body.end()) signedFields[f] = it->second;
    }
    auto sign = rr.query.find("sign");
    signOk =
        sign != rr.query.end() && sign->second == requestSignature(signedFields, options.signKey);
  }

  std::unique_lock<std::mutex> lock(mutex);
  if (journalEntries.size() < kMaxJournal) {
    journalEntries.push_back({req.method, host, req.path, query, req.body, rr.route, signOk,
                              req.get_header_value("Range")});
  }
  ++routeCounts[rr.route];

  if (isStatic) {
    lock.unlock();
    serveStatic(req, res, req.path.substr(("/uploadfiles/" + appId + "/").size()));
    return;
  }
  if (rr.route == "unknown") {
    res.status = 404;
    res.set_content("not found", "text/plain");
    return;
  }

  ServerFault fault;
  if (auto it = faults.find(rr.route); it != faults.end()) {
    fault = it->second;
    if (it->second.times > 0 && --it->second.times == 0) faults.erase(it);
  }
  if (fault.kind == ServerFault::Kind::Delay && !sleepFor(lock, fault.seconds)) {
    res.status = 503;
    return;
  }
  if (fault.kind == ServerFault::Kind::HttpStatus) {
    res.status = fault.status;
    res.set_content("", "text/plain");
    return;
  }
  if (fault.kind == ServerFault::Kind::EmptyBody) {
    res.status = 200;
    res.set_content("", "text/plain");
    return;
  }

  const bool cached = detail::isCachedRoute(rr.route);
  const std::string time = cached ? "0" : rr.field("time");
  engine::Json reply;
  if (!signOk) {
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

  std::string body = engine::dumpJson(reply);
  if (fault.kind == ServerFault::Kind::NotJson) body = "<html>service unavailable</html>";
  if (fault.kind == ServerFault::Kind::ArrayBody) body = R"([{"code":1}])";
  if (cached) body = escapeForDecoding(body);
  std::string text = signReply(body, time, options.signKey);
  if (fault.kind == ServerFault::Kind::BadSignature) {
    // The signature of another time: well formed, and wrong.
    text = signReply(body, time + "1", options.signKey);
  }
  res.status = 200;
  res.set_content(text, "text/plain; charset=utf-8");
}

std::optional<fs::path> ServerStandin::Impl::staticFile(const std::string& name) const {
  if (options.staticDir.empty() || name.empty()) return std::nullopt;
  std::size_t pos = 0;
  while (pos <= name.size()) {
    std::size_t slash = name.find('/', pos);
    if (slash == std::string::npos) slash = name.size();
    std::string_view part(name.data() + pos, slash - pos);
    if (part.empty() || part == "." || part == "..") return std::nullopt;
    for (char c : part) {
      if (c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return std::nullopt;
    }
    pos = slash + 1;
  }
  std::error_code ec;
  const fs::path root = fs::canonical(options.staticDir, ec);
  if (ec) return std::nullopt;
  const fs::path file = fs::canonical(root / name, ec);
  if (ec || !fs::is_regular_file(file, ec)) return std::nullopt;
  const std::string r = root.string() + "/";
  if (file.string().compare(0, r.size(), r) != 0) return std::nullopt;  // a link out
  return file;
}

void ServerStandin::Impl::serveStatic(const httplib::Request& req, httplib::Response& res,
                                      const std::string& name) {
  StaticFault fault = StaticFault::None;
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (auto it = staticFaults.find(name); it != staticFaults.end()) fault = it->second;
  }
  auto file = staticFile(name);
  std::error_code ec;
  const std::uint64_t size = file ? fs::file_size(*file, ec) : 0;
  if (!file || ec) {
    res.status = 404;
    res.set_content("not found", "text/plain");
    return;
  }
  constexpr const char* kType = "application/octet-stream";
  res.set_header("Accept-Ranges", "bytes");
  if (req.method == "HEAD") {
    if (fault == StaticFault::HeadError500) {
      res.status = 500;
      return;
    }
    res.status = 200;
    if (fault == StaticFault::HeadNoLength) {
      res.set_content_provider(kType, [](std::size_t, httplib::DataSink& sink) {
        sink.done();
        return true;
      });
      return;
    }
    // A sized provider: the library sends Content-Length and, for HEAD, no body.
    res.set_content_provider(static_cast<std::size_t>(size), kType,
                             [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
    return;
  }
  if (fault == StaticFault::Error500) {
    res.status = 500;
    res.set_content("error", "text/plain");
    return;
  }
  ByteRange range;
  if (fault != StaticFault::IgnoreRange)
    range = parseByteRange(req.get_header_value("Range"), size);
  if (range.result == ByteRange::Result::Unsatisfiable) {
    res.status = 416;
    res.set_header("Content-Range", "bytes */" + std::to_string(size));
    res.set_content("", "text/plain");
    return;
  }
  std::uint64_t first = 0, count = size;
  if (range.result == ByteRange::Result::Partial) {
    first = range.first;
    count = range.last - range.first + 1;
    res.status = 206;
    res.set_header("Content-Range", "bytes " + std::to_string(range.first) + "-" +
                                        std::to_string(range.last) + "/" + std::to_string(size));
  } else {
    res.status = 200;
  }
  res.set_header("Content-Length", std::to_string(count));

  // Streamed from disk a piece at a time by a provider without length, which the library
  // neither cuts to the Range nor sizes: status and headers are the ones set here.
  struct Stream {
    std::FILE* f = nullptr;
    std::uint64_t left = 0;  // bytes still to send
    ~Stream() {
      if (f) std::fclose(f);
    }
  };
  auto stream = std::make_shared<Stream>();
  stream->f = std::fopen(file->c_str(), "rb");
  if (!stream->f || (first > 0 && std::fseek(stream->f, static_cast<long>(first), SEEK_SET) != 0)) {
    res.status = 500;
    res.headers.erase("Content-Length");
    res.headers.erase("Content-Range");
    res.set_content("cannot read", "text/plain");
    return;
  }
  const bool early = fault == StaticFault::CloseEarly;
  const bool trickle = fault == StaticFault::Trickle;
  stream->left = early ? count / 2 : count;
  res.set_content_provider(
      kType, [this, stream, early, trickle](std::size_t, httplib::DataSink& sink) {
        if (stream->left == 0) {
          if (early) return false;  // the connection closes short of the announced length
          sink.done();
          return true;
        }
        char buf[64 * 1024];
        const std::size_t want = static_cast<std::size_t>(
            std::min<std::uint64_t>(stream->left, trickle ? 4096 : sizeof buf));
        const std::size_t got = std::fread(buf, 1, want, stream->f);
        if (got == 0) return false;
        stream->left -= got;
        if (!sink.write(buf, got)) return false;
        if (trickle && stream->left > 0) {
          std::unique_lock<std::mutex> lock(mutex);
          if (!sleepFor(lock, 0.02)) return false;
        }
        return true;
      });
}

// ---- ServerStandin

ServerStandin::ServerStandin(ServerStandinOptions options) : impl_(std::make_shared<Impl>()) {
  impl_->options = std::move(options);
  impl_->options.hosts = detail::normalizedHosts(impl_->options.hosts);
  impl_->appId = impl_->options.appId.empty() ? engine::platform::DeviceInfo{}.appIdentifier
                                              : impl_->options.appId;
  std::string token = impl_->options.lverToken;
  if (token.empty()) token = engine::Settings::get("lverToken").value_or("");
  if (!token.empty()) impl_->lverDigest = engine::md5Hex(token);
  detail::installStartingContent(*impl_);
}

ServerStandin::~ServerStandin() { stop(); }

bool ServerStandin::start(std::string* err) {
  auto fail = [&](std::string why) {
    if (err) *err = std::move(why);
    return false;
  };
  Impl& m = *impl_;
  if (m.isRunning) return fail("already running");
  if (!validKey(m.options.signKey)) return fail("the signing key must be 21 ASCII characters");
  if (!m.options.stateFile.empty()) {
    std::error_code ec;
    if (fs::exists(m.options.stateFile, ec)) {
      std::string why;
      auto bytes = engine::readFile(m.options.stateFile.string(), 256u << 20, &why);
      auto json =
          bytes ? engine::parseJson(
                      std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                      &why)
                : std::nullopt;
      detail::State loaded;
      if (!json || !detail::State::fromJson(*json, loaded, &why))
        return fail("cannot read the state file " + m.options.stateFile.string() + ": " + why);
      std::lock_guard<std::mutex> lock(m.mutex);
      m.state = std::move(loaded);
    }
  }
  if (!m.options.tlsCert.empty() || !m.options.tlsKey.empty()) {
    auto ssl =
        std::make_unique<httplib::SSLServer>(m.options.tlsCert.c_str(), m.options.tlsKey.c_str());
    if (!ssl->is_valid()) return fail("cannot load the TLS certificate or key");
    m.server = std::move(ssl);
  } else {
    m.server = std::make_unique<httplib::Server>();
  }
  httplib::Server& s = *m.server;
  s.set_payload_max_length(kMaxBody);
  s.set_keep_alive_max_count(1000000);
  // An idle kept-alive connection holds stop() back until it times out: keep that short.
  s.set_keep_alive_timeout(1);
  s.set_tcp_nodelay(true);
  // A kept-alive connection holds a worker until it closes: room for many clients.
  s.new_task_queue = [] { return new httplib::ThreadPool(32); };
  Impl* self = impl_.get();
  auto handler = [self](const httplib::Request& req, httplib::Response& res) {
    try {
      self->handle(req, res);
    } catch (const std::exception& e) {
      engine::logError(std::string("charmaker-server: a request failed: ") + e.what());
      res.status = 500;
    }
  };
  s.Get(".*", handler);
  s.Post(".*", handler);
  {
    std::lock_guard<std::mutex> lock(m.mutex);
    m.stopping = false;
  }
  int port = m.options.port == 0
                 ? s.bind_to_any_port(m.options.bindAddress)
                 : (s.bind_to_port(m.options.bindAddress, m.options.port) ? m.options.port : -1);
  if (port <= 0) {
    m.server.reset();
    return fail("cannot listen on " + m.options.bindAddress + ":" + std::to_string(m.options.port));
  }
  m.boundPort = port;
  m.isRunning = true;
  m.listenEnded = false;
  m.thread = std::thread([self] {
    self->server->listen_after_bind();
    self->listenEnded = true;
  });
  // The library's stop() does nothing before its loop runs: wait until it does, so a
  // stop() right after start() always ends the loop.
  while (!s.is_running() && !m.listenEnded)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

void ServerStandin::stop() {
  Impl& m = *impl_;
  if (!m.isRunning) return;
  {
    std::lock_guard<std::mutex> lock(m.mutex);
    m.stopping = true;
  }
  m.wake.notify_all();
  m.server->stop();
  if (m.thread.joinable()) m.thread.join();
  m.server.reset();
  m.isRunning = false;
  std::lock_guard<std::mutex> lock(m.mutex);
  std::string err;
  if (!m.saveState(&err)) engine::logError("charmaker-server: the state was not written: " + err);
}

bool ServerStandin::running() const { return impl_->isRunning; }
int ServerStandin::port() const { return impl_->boundPort; }
const ServerStandinOptions& ServerStandin::options() const { return impl_->options; }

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

std::size_t ServerStandin::count(std::string_view route) const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  auto it = impl_->routeCounts.find(std::string(route));
  return it == impl_->routeCounts.end() ? 0 : it->second;
}

std::map<std::string, std::size_t> ServerStandin::counts() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->routeCounts;
}

void ServerStandin::clearJournal() {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->journalEntries.clear();
  impl_->routeCounts.clear();
}

bool ServerStandin::writeJournal(const fs::path& file, std::string* err) const {
  std::string text;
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
  if (fault.kind == ServerFault::Kind::None || fault.times == 0)
    impl_->faults.erase(route);
  else
    impl_->faults[route] = fault;
}

void ServerStandin::clearFaults() {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->faults.clear();
  impl_->staticFaults.clear();
}

void ServerStandin::setAnswer(const std::string& route, engine::Json reply) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->stickyAnswers[route] = std::move(reply);
}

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

void ServerStandin::setTable(const std::string& code, engine::Json table) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->tables[code] = std::move(table);
}

void ServerStandin::setLevelData(const std::string& code, engine::Json data) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->levelData[code] = std::move(data);
}

void ServerStandin::setClock(std::int64_t unixSeconds) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->clock = unixSeconds;
}

// ---- configuration documents

namespace {

const std::map<std::string, ServerFault::Kind>& faultKinds() {
  static const std::map<std::string, ServerFault::Kind> m = {
      {"status", ServerFault::Kind::HttpStatus}, {"delay", ServerFault::Kind::Delay},
      {"empty", ServerFault::Kind::EmptyBody},   {"badSign", ServerFault::Kind::BadSignature},
      {"notJson", ServerFault::Kind::NotJson},   {"array", ServerFault::Kind::ArrayBody},
  };
  return m;
}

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

bool knownRoute(const std::string& name) {
  for (const auto& row : detail::routeTable()) {
    if (name == row.name) return true;
  }
  return false;
}

}  // namespace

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
    std::optional<std::int64_t> clock;
  } p;
  for (const auto& [key, value] : config.items()) {
    if (key == "answers") {
      if (!value.is_object()) return fail("answers: expected an object");
      for (const auto& [route, a] : value.items()) {
        const std::string at = "answers." + route;
        if (!knownRoute(route)) return fail(at + ": unknown route");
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
  std::lock_guard<std::mutex> lock(impl_->mutex);
  for (auto& [route, list] : p.oneShot) {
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
  return true;
}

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

#pragma once
// A server stand-in on a free loopback port and a plain HTTP client that talks to it
// with the framework's host names, for the stand-in's own tests; and a bare socket for
// requests that must reach the server byte for byte as written.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/codec/form.h"
#include "engine/codec/md5.h"
#include "standins/server/server_standin.h"

namespace standins::testing {

inline constexpr const char* kKey = "k3Y-for.Tests_only!21";  // 21 characters
inline const ServerHosts kHosts = {"kyp", "example.test", "sdk.example.test"};

inline std::string apiHost() { return "api.kyp.example.test"; }
inline std::string memberHost() { return "member.kyp.example.test"; }
inline std::string orderHost() { return "kyp.example.test"; }
inline std::string gameHost(const std::string& code) { return code + ".kyp.example.test"; }
inline std::string sdkHost() { return "sdk.example.test"; }

inline std::filesystem::path makeTempDir(const char* stem) {
  std::string tmpl = std::string("/tmp/") + stem + "_XXXXXX";
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  return mkdtemp(buf.data()) ? std::filesystem::path(buf.data()) : std::filesystem::path();
}

// A request the way the client builds it (values form-escaped as the client does):
// `fields` travel in the query; every value of `fields` and of `signedBody` is signed in
// key order; `body` fields travel in the body.
struct Form {
  std::map<std::string, std::string> fields;
  std::map<std::string, std::string> signedBody;  // in the body and in the signature
  std::map<std::string, std::string> body;        // in the body only
  std::string extraQuery;                         // appended unsigned ("&sip=...")

  std::string sign(const std::string& key = kKey) const {
    std::map<std::string, std::string> all = fields;
    for (const auto& [k, v] : signedBody) all[k] = v;
    std::string text;
    for (const auto& [k, v] : all) text += v;
    return engine::md5Hex(text + key);
  }
  std::string query(const std::string& key = kKey) const {
    std::string q = extraQuery;
    for (const auto& [k, v] : fields) q += "&" + k + "=" + engine::formEscape(v);
    return q + "&sign=" + sign(key);
  }
  std::string bodyText() const {
    std::string b;
    for (const auto* m : {&signedBody, &body}) {
      for (const auto& [k, v] : *m) b += (b.empty() ? "" : "&") + k + "=" + engine::formEscape(v);
    }
    return b;
  }
};

struct Reply {
  int status = 0;
  std::string text;  // the whole body
  std::string body;  // before "|&&|"
  std::string signature;
  engine::Json json;  // null when the body is not JSON
};

class StandinFixture {
 public:
  explicit StandinFixture(ServerStandinOptions o = {}) {
    if (o.signKey.empty()) o.signKey = kKey;
    if (o.hosts.name.empty()) o.hosts = kHosts;
    server = std::make_unique<ServerStandin>(std::move(o));
    startError.clear();
    started = server->start(&startError);
  }

  // POST host + "/" + pathAndAct + query, with the form's body.
  Reply post(const std::string& host, const std::string& pathAndAct, const Form& form,
             double timeoutSeconds = 5) {
    httplib::Client c("127.0.0.1", server->port());
    c.set_url_encode(false);  // the query is escaped already
    c.set_read_timeout(std::chrono::duration<double>(timeoutSeconds));
    std::string target = pathAndAct + form.query();
    auto r = c.Post(target.c_str(), httplib::Headers{{"Host", host}}, form.bodyText(),
                    "application/x-www-form-urlencoded");
    Reply out;
    if (!r) return out;
    out.status = r->status;
    out.text = r->body;
    auto sep = out.text.find("|&&|");
    if (sep != std::string::npos) {
      out.body = out.text.substr(0, sep);
      out.signature = out.text.substr(sep + 4);
    }
    out.json = engine::parseJson(out.body).value_or(engine::Json());
    return out;
  }

  std::unique_ptr<ServerStandin> server;
  bool started = false;
  std::string startError;
};

inline std::string md5(const std::string& s) { return engine::md5Hex(s); }

// ---- a bare socket

// A connected TCP socket to 127.0.0.1:port, -1 when it does not connect.
inline int connectTo(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Sends all of `data`; false once the peer has closed (no SIGPIPE).
inline bool sendAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (n <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// What arrives until the peer closes or `timeoutMs` passes without a byte.
inline std::string readUntilClose(int fd, int timeoutMs = 5000) {
  std::string out;
  char buf[65536];
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) break;
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  return out;
}

// An answer as it came over the wire (header names in lower case).
struct RawReply {
  int status = 0;  // 0: no answer
  std::map<std::string, std::string> headers;
  std::string body;
  std::string header(const std::string& name) const {
    auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
  }
};

inline RawReply parseRawReply(const std::string& text) {
  RawReply r;
  const std::size_t end = text.find("\r\n\r\n");
  if (text.rfind("HTTP/1.", 0) != 0 || end == std::string::npos || text.size() < 12) return r;
  r.status = std::atoi(text.substr(9, 3).c_str());
  std::size_t pos = text.find("\r\n") + 2;
  while (pos < end) {
    const std::size_t eol = text.find("\r\n", pos);
    const std::string line = text.substr(pos, eol - pos);
    const std::size_t colon = line.find(':');
    if (colon != std::string::npos) {
      std::string name = line.substr(0, colon);
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      const std::size_t value = line.find_first_not_of(' ', colon + 1);
      r.headers[name] = value == std::string::npos ? std::string() : line.substr(value);
    }
    pos = eol + 2;
  }
  r.body = text.substr(end + 4);
  return r;
}

// One request written as it stands ("Connection: close" in it), and the answer.
inline RawReply rawRequest(int port, const std::string& request, int timeoutMs = 5000) {
  const int fd = connectTo(port);
  if (fd < 0) return {};
  RawReply r;
  if (sendAll(fd, request)) r = parseRawReply(readUntilClose(fd, timeoutMs));
  ::close(fd);
  return r;
}

}  // namespace standins::testing

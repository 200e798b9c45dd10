#pragma once
// A server stand-in on a free loopback port and an HTTP client (libcurl) that talks to it
// with the framework's host names, for the stand-in's own tests; a stand-in serving a
// folder of static files; and a bare socket for requests that must reach the server byte
// for byte as written.
#include <arpa/inet.h>
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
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

// An HTTP exchange through libcurl: the target is sent as written (no dot segments
// removed), never through a proxy, with the headers given and no "Expect: 100-continue".
struct HttpCall {
  std::string method = "GET";  // GET, HEAD or POST
  int port = 0;
  std::string target;  // "/path?query"
  std::vector<std::string> headers;
  std::string body;  // POST only
  double timeoutSeconds = 5;
  std::string caFile;  // set: https, the server's chain checked against this CA
};

inline std::string lowerCase(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

struct HttpReply {
  int status = 0;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
  std::string header(const std::string& name) const {
    auto it = headers.find(lowerCase(name));
    return it == headers.end() ? std::string() : it->second;
  }
  bool hasHeader(const std::string& name) const { return headers.count(lowerCase(name)) > 0; }
};

// The reply, or nothing with `error` set when no answer came.
inline std::optional<HttpReply> httpCall(const HttpCall& call, std::string* error = nullptr) {
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
  if (!curl) return std::nullopt;
  CURL* h = curl.get();
  HttpReply reply;
  const std::string url = std::string(call.caFile.empty() ? "http" : "https") +
                          "://127.0.0.1:" + std::to_string(call.port) + call.target;
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_PATH_AS_IS, 1L);
  curl_easy_setopt(h, CURLOPT_NOPROXY, "*");
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(call.timeoutSeconds * 1000));
  if (call.method == "HEAD") {
    curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
  } else if (call.method == "POST") {
    curl_easy_setopt(h, CURLOPT_POST, 1L);
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, call.body.data());
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(call.body.size()));
  }
  if (!call.caFile.empty()) {
    curl_easy_setopt(h, CURLOPT_CAINFO, call.caFile.c_str());
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  }
  curl_slist* list = curl_slist_append(nullptr, "Expect:");
  for (const std::string& line : call.headers) list = curl_slist_append(list, line.c_str());
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headerList(list,
                                                                         &curl_slist_free_all);
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, headerList.get());
  auto onBody = +[](char* data, std::size_t size, std::size_t n, void* out) {
    static_cast<HttpReply*>(out)->body.append(data, size * n);
    return size * n;
  };
  auto onHeader = +[](char* data, std::size_t size, std::size_t n, void* out) {
    std::string line(data, size * n);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    auto& r = *static_cast<HttpReply*>(out);
    if (line.rfind("HTTP/", 0) == 0) r.headers.clear();  // a new answer (after a 1xx)
    if (const std::size_t colon = line.find(':'); colon != std::string::npos) {
      const std::size_t value = line.find_first_not_of(' ', colon + 1);
      r.headers[lowerCase(line.substr(0, colon))] =
          value == std::string::npos ? std::string() : line.substr(value);
    }
    return size * n;
  };
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &reply);
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, onHeader);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, &reply);
  const CURLcode rc = curl_easy_perform(h);
  if (rc != CURLE_OK) {
    if (error) *error = curl_easy_strerror(rc);
    return std::nullopt;
  }
  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  reply.status = static_cast<int>(status);
  return reply;
}

// POST target with a Host header and a body, as the framework sends it.
inline std::optional<HttpReply> postTo(int port, const std::string& host, const std::string& target,
                                       const std::string& body, double timeoutSeconds = 5,
                                       const std::string& caFile = "") {
  HttpCall call;
  call.method = "POST";
  call.port = port;
  call.target = target;
  call.headers = {"Host: " + host, "Content-Type: application/x-www-form-urlencoded"};
  call.body = body;
  call.timeoutSeconds = timeoutSeconds;
  call.caFile = caFile;
  return httpCall(call);
}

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
    auto r =
        postTo(server->port(), host, pathAndAct + form.query(), form.bodyText(), timeoutSeconds);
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

// A stand-in that serves the "static/" folder of a scratch folder `top` for the
// application "com.test.app". The folder holds "five.bin": 5000 letters that change from
// byte to byte, also kept in `five`; a test adds its own files in addFiles(), before the
// start.
class StaticFolderTest : public ::testing::Test {
 protected:
  explicit StaticFolderTest(const char* stem) : stem_(stem) {}
  void SetUp() override {
    top = makeTempDir(stem_);
    ASSERT_FALSE(top.empty());
    std::filesystem::create_directories(top / "static");
    for (int i = 0; i < 5000; ++i) five += static_cast<char>('a' + (i * 7 + i / 26) % 26);
    write(top / "static" / "five.bin", five);
    addFiles();
    ServerStandinOptions o;
    o.appId = "com.test.app";
    o.staticDir = top / "static";
    f = std::make_unique<StandinFixture>(o);
    ASSERT_TRUE(f->started) << f->startError;
  }
  void TearDown() override {
    f.reset();
    std::filesystem::remove_all(top);
  }
  virtual void addFiles() {}
  static void write(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
  }
  int port() const { return f->server->port(); }

  std::filesystem::path top;
  std::string five;
  std::unique_ptr<StandinFixture> f;

 private:
  const char* stem_;
};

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

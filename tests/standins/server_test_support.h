#pragma once
// A server stand-in on a free loopback port and a plain HTTP client that talks to it
// with the framework's host names, for the stand-in's own tests.
#include <httplib.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <string>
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

}  // namespace standins::testing

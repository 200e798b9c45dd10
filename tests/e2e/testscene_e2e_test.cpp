// The server test scenes as executables: server-testscene --headless --server
// 127.0.0.1:PORT --script FILE against charmaker-server on a free loopback port, both
// with the same signing key.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "engine/codec/form.h"
#include "engine/codec/json.h"
#include "engine/codec/md5.h"
#include "standin_process.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kKey = "e2e-Key_scene56789xyz";  // 21 characters
constexpr const char* kGuestKey = "e2e-guest-password-key";
constexpr const char* kGuestId = "desktop-guest-0001";  // the desktop SDK's guest
constexpr const char* kPassword = "s3cret-pass";

std::string HmacHex(const std::string& key, const std::string& text) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
       reinterpret_cast<const unsigned char*>(text.data()), text.size(), out, &len);
  std::string s;
  static const char* hex = "0123456789abcdef";
  for (unsigned int i = 0; i < len; ++i) {
    s += hex[out[i] >> 4];
    s += hex[out[i] & 15];
  }
  return s;
}

using StandIn = e2e::StandInServer;

struct Entry {
  std::string method, host, route, range;
  std::map<std::string, std::string> query;
};

std::vector<Entry> Journal(const std::string& text) {
  std::vector<Entry> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    auto j = engine::parseJson(line);
    if (!j) continue;
    Entry e{engine::jsonGetString(*j, "method"),
            engine::jsonGetString(*j, "host"),
            engine::jsonGetString(*j, "route"),
            engine::jsonGetString(*j, "range"),
            {}};
    std::istringstream q(engine::jsonGetString(*j, "query"));
    for (std::string pair; std::getline(q, pair, '&');) {
      const auto eq = pair.find('=');
      if (eq != std::string::npos)
        e.query.emplace(pair.substr(0, eq), engine::formUnescape(pair.substr(eq + 1)));
    }
    out.push_back(std::move(e));
  }
  return out;
}

struct SceneRun {
  int status = -1;
  std::string output, journal;
  std::string dataDir;
};

// One run of the scene against a fresh stand-in; `files` are written beside the script.
// `serverLverToken`, when given, is the stand-in's own lverToken (the environment of the
// stand-in alone); otherwise both read the packaged settings beside the executables.
SceneRun RunScene(e2e::TempDir& dir, const std::string& scene, const std::string& script,
                  const std::string& config = "{}", const char* serverLverToken = nullptr) {
  const std::string d = dir.path().string() + "/";
  e2e::writeText(d + "key", std::string(kKey) + "\n");
  e2e::writeText(d + "config.json", config);
  e2e::writeText(d + "script.txt", script);
  SceneRun run;
  run.dataDir = d + "data";
  StandIn server;
  std::string err;
  if (serverLverToken) setenv("CHARMAKER_LVERTOKEN", serverLverToken, 1);
  const bool started = server.Start(
      {"--key-file", d + "key", "--journal", d + "server.jsonl", "--config", d + "config.json"},
      err);
  unsetenv("CHARMAKER_LVERTOKEN");
  if (!started) {
    ADD_FAILURE() << err;
    return run;
  }
  setenv("CHARMAKER_SIGNKEY", kKey, 1);
  setenv("CHARMAKER_SERVERSCHEME", "http", 1);
  setenv("CHARMAKER_GUESTPASSWORDKEY", kGuestKey, 1);
  const e2e::RunResult r = e2e::runProgram(
      SERVER_TESTSCENE_EXE,
      {"--headless", "--scene", scene, "--size", "540x960", "--data-dir", run.dataDir, "--script",
       d + "script.txt", "--server", "127.0.0.1:" + server.port()});
  unsetenv("CHARMAKER_SIGNKEY");
  unsetenv("CHARMAKER_SERVERSCHEME");
  unsetenv("CHARMAKER_GUESTPASSWORDKEY");
  server.Stop();
  run.status = r.status;
  run.output = r.output;
  run.journal = e2e::readText(d + "server.jsonl");
  return run;
}

// One bullet (U+2022) per character, as a password field draws its text.
std::string Bullets(std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += "\u2022";
  return s;
}

// Every file under `dir` that holds `needle`.
std::vector<std::string> FilesHolding(const std::string& dir, const std::string& needle) {
  std::vector<std::string> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    if (it->is_regular_file() &&
        e2e::readText(it->path().string()).find(needle) != std::string::npos)
      out.push_back(it->path().string());
  }
  return out;
}

TEST(ServerTestScene, TheDemoSignsInByItself) {
  e2e::TempDir dir("testscene_demo");
  const SceneRun run =
      RunScene(dir, "demo",
               "frames 120\nexpect-text UICanvas/demoLogin/txtTips Signed in (server s4)\nquit\n");
  ASSERT_EQ(run.status, 0) << run.output;
  std::vector<std::string> routes;
  const auto entries = Journal(run.journal);
  for (const Entry& e : entries)
    if (e.route != "log") routes.push_back(e.route);
  // A fresh stand-in: the first login finds no account, so it registers and logs in again.
  EXPECT_EQ(routes, (std::vector<std::string>{"loginurl", "regurl", "loginurl", "serlisturl",
                                              "serloginurl"}))
      << run.journal;
  const std::string password = HmacHex(kGuestKey, kGuestId);
  for (const Entry& e : entries) {
    if (e.route == "loginurl" || e.route == "regurl") {
      EXPECT_EQ(e.query.at("mname"), kGuestId);
      EXPECT_EQ(e.query.at("pass"), password);
    }
    if (e.route == "serloginurl") {
      EXPECT_EQ(e.host, "s4.cm.kypfw.test");
    }
  }
  EXPECT_NE(run.output.find("Load data..."), std::string::npos) << run.output;
  // Both programs read the packaged settings: the login's lver is the digest of their
  // token, which the stand-in checks.
  auto settings = engine::parseJson(
      e2e::readText(std::string(CHARMAKER_SOURCE_DIR) + "/assets/settings/deployment.json"));
  ASSERT_TRUE(settings);
  const std::string token = engine::jsonGetString(*settings, "lverToken");
  ASSERT_EQ(token.size(), 9u);
  for (const Entry& e : entries) {
    if (e.route == "loginurl") {
      EXPECT_EQ(e.query.at("lver"), engine::md5Hex(token));
    }
  }
  EXPECT_EQ(run.output.find(password), std::string::npos);
  EXPECT_TRUE(FilesHolding(run.dataDir, password).empty());
}

TEST(ServerTestScene, TheDemoSaysWhenItsSignInIsRefused) {
  // A stand-in that expects another lver token refuses the login (-3): the chain stops
  // and its label says why.
  e2e::TempDir dir("testscene_demo_refused");
  const SceneRun run = RunScene(dir, "demo",
                                "frames 120\nexpect-text UICanvas/demoLogin/txtTips Sign-in "
                                "stopped: login refused (code -3)\nquit\n",
                                "{}", "OTHER1234");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_EQ(run.output.find("script line"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("demoLogin: login refused (code -3); stopped"), std::string::npos)
      << run.output;
  std::vector<std::string> routes;
  for (const Entry& e : Journal(run.journal))
    if (e.route != "log") routes.push_back(e.route);
  EXPECT_EQ(routes, std::vector<std::string>{"loginurl"}) << run.journal;
}

TEST(ServerTestScene, TheNetworkSceneButtonsSignInSaveRankAndDownload) {
  e2e::TempDir dir("testscene_network");
  const std::string d = dir.path().string() + "/";
  const std::string p = "tap UICanvas/NetworkTest/";
  const std::string script =
      p + "btnlogser\n" + p + "btnuploadpm\n" +  // before anything: refused
      p + "userField\ntype tester1\nkey enter\n" + p + "pwdField\ntype " + kPassword +
      "\nkey enter\n" +
      // The password field draws a bullet per character.
      "expect-text UICanvas/NetworkTest/pwdField/Text " + Bullets(std::string(kPassword).size()) +
      "\n" + p + "inNickname\ntype Tess\nkey enter\n" +          //
      p + "loginBtn\nframes 3\n" + p + "loginBtn\nframes 3\n" +  // registers, then logs in
      p + "serlistBtn\nframes 3\n" + p + "btnlogser\nframes 3\n" + p + "btnGetTime\nframes 3\n" +
      p + "btnNickname\nframes 6\n" + p + "btnNickname\nframes 3\n" +   // save, then load
      p + "btnuploadpm\nframes 3\n" + p + "btngetpm\nframes 3\n" +      //
      p + "btndownloadab\nframes 60\nscreenshot " + d + "grid.png\n" +  //
      p + "startBtn\nframes 10\n" + p + "pauseBtn\n" +
      "expect-text UICanvas/NetworkTest/pauseBtn/Text 继续下载\nframes 5\n" + p + "pauseBtn\n" +
      "expect-text UICanvas/NetworkTest/pauseBtn/Text 暂停下载\nframes 400\n" +
      "expect-text UICanvas/NetworkTest/SliderValue 100%\nquit\n";
  const SceneRun run =
      RunScene(dir, "network", script,
               R"({"staticFaults": {"sample.bin": "trickle", "networktest": "trickle"}})");
  ASSERT_EQ(run.status, 0) << run.output;
  for (const char* line :
       {"请先获取服务器列表", "请先获取服务器时间", "注册并登陆成功", "登陆成功",
        "当前区服没有档案", "存档成功:", "创角成功: ", "loaded save: Tess", "查询全球排行榜",
        "查询分组赛排行榜", "下载中: networktest  ", "networktest 下载完毕", "全部下载完毕",
        "暂停下载", "继续下载", "已接收数据: 327680"}) {
    EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
  }
  // The sample file resumed from what the paused download had written.
  std::vector<std::string> ranges;
  std::string secret, savePassword;
  int logins = 0;
  for (const Entry& e : Journal(run.journal)) {
    if (e.route == "static" && e.method == "GET") ranges.push_back(e.range);
    // The request sends the password as typed, not as drawn.
    if (e.route == "loginurl") {
      ++logins;
      EXPECT_EQ(e.query.at("pass"), kPassword);
    }
    if (e.route == "savedataurl") {
      secret = e.query.at("secret");
      savePassword = e.query.at("gamedata_pwd");
    }
  }
  EXPECT_EQ(logins, 2);
  ASSERT_GE(ranges.size(), 4u) << run.journal;
  EXPECT_EQ(ranges[ranges.size() - 2], "bytes=0-327680");
  EXPECT_NE(ranges.back(), "bytes=0-327680");
  EXPECT_EQ(fs::file_size(run.dataDir + "/sample.bin"), 327680u);
  // The grid shows the bundle's pictures: the first slot is no longer plain white.
  auto png = e2e::readPng(d + "grid.png");
  ASSERT_TRUE(png);
  const std::uint8_t* px = png->pixel(115, 702);
  EXPECT_FALSE(px[0] > 240 && px[1] > 240 && px[2] > 240);
  // No log line and no file of the data folder holds a credential.
  ASSERT_FALSE(secret.empty());
  ASSERT_FALSE(savePassword.empty());
  for (const std::string& c : {std::string(kPassword), secret, savePassword}) {
    SCOPED_TRACE(c);
    EXPECT_EQ(run.output.find(c), std::string::npos);
    EXPECT_TRUE(FilesHolding(run.dataDir, c).empty());
  }
}

}  // namespace

namespace {

TEST(ServerOption, OnlyAnAddressLiteralWithAPortIsTaken) {
  // The HTTP client never looks a name up, so a name is refused at the option, with the
  // usage text and status 2, by every program that takes --server.
  e2e::TempDir dir("server_option");
  for (const std::string& program :
       {std::string(CHARMAKER_EXE), std::string(SERVER_TESTSCENE_EXE)}) {
    for (const char* value : {"localhost:9", "example.test:80", "127.0.0.1", "127.0.0.1:0",
                              "127.0.0.1:65536", "[::1]", ":9", "1.2.3.4.5:9"}) {
      SCOPED_TRACE(program + " --server " + value);
      const e2e::RunResult r = e2e::runProgram(
          program,
          {"--headless", "--data-dir", dir.file("data"), "--frames", "1", "--server", value});
      EXPECT_EQ(r.status, 2) << r.output;
      EXPECT_NE(r.output.find("--server takes an IP address and a port"), std::string::npos)
          << r.output;
      EXPECT_NE(r.output.find("[--server HOST:PORT]"), std::string::npos) << r.output;
    }
    for (const char* value : {"127.0.0.1:9", "[::1]:9"}) {
      SCOPED_TRACE(program + " --server " + value);
      const e2e::RunResult r = e2e::runProgram(
          program,
          {"--headless", "--data-dir", dir.file("data"), "--frames", "1", "--server", value});
      EXPECT_EQ(r.status, 0) << r.output;
    }
  }
}

}  // namespace

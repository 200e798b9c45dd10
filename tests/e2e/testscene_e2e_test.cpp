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
SceneRun RunScene(e2e::TempDir& dir, const std::string& scene, const std::string& script,
                  const std::string& config = "{}") {
  const std::string d = dir.path().string() + "/";
  e2e::writeText(d + "key", std::string(kKey) + "\n");
  e2e::writeText(d + "config.json", config);
  e2e::writeText(d + "script.txt", script);
  SceneRun run;
  run.dataDir = d + "data";
  StandIn server;
  std::string err;
  if (!server.Start(
          {"--key-file", d + "key", "--journal", d + "server.jsonl", "--config", d + "config.json"},
          err)) {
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
  const SceneRun run = RunScene(dir, "demo", "frames 120\nquit\n");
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
  EXPECT_EQ(run.output.find(password), std::string::npos);
  EXPECT_TRUE(FilesHolding(run.dataDir, password).empty());
}

TEST(ServerTestScene, TheNetworkSceneButtonsSignInSaveRankAndDownload) {
  e2e::TempDir dir("testscene_network");
  const std::string d = dir.path().string() + "/";
  const std::string p = "tap UICanvas/NetworkTest/";
  const std::string script =
      p + "btnlogser\n" + p + "btnuploadpm\n" +  // before anything: refused
      p + "userField\ntype tester1\nkey enter\n" + p + "pwdField\ntype " + kPassword +
      "\nkey enter\n" + p + "inNickname\ntype Tess\nkey enter\n" +  //
      p + "loginBtn\nframes 3\n" + p + "loginBtn\nframes 3\n" +     // registers, then logs in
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
        "当前区服没有档案", "存档成功:", "创角成功: ", "档案: Tess", "查询全球排行榜",
        "查询分组赛排行榜", "下载中: networktest  ", "networktest 下载完毕", "全部下载完毕",
        "暂停下载", "继续下载", "已接收数据: 327680"}) {
    EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
  }
  // The sample file resumed from what the paused download had written.
  std::vector<std::string> ranges;
  std::string secret, savePassword;
  for (const Entry& e : Journal(run.journal)) {
    if (e.route == "static" && e.method == "GET") ranges.push_back(e.range);
    if (e.route == "savedataurl") {
      secret = e.query.at("secret");
      savePassword = e.query.at("gamedata_pwd");
    }
  }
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

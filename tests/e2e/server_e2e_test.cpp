// The game against the game server's stand-in, both as executables: charmaker-server on
// a free loopback port, charmaker --headless --server 127.0.0.1:PORT with the same key.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "standin_process.h"

namespace {

constexpr const char* kKey = "e2e-Key_0123456789xyz";  // 21 characters

using ServerProcess = e2e::StandInServer;

struct GameRun {
  std::string tree, sdkJournal, serverJournal, output;
  int status = -1;
};

// One game run against a fresh server configured with `config`: the player picks the
// first character, the chooser's tree is dumped, the settings dialog is opened.
GameRun PlayAgainst(const std::string& name, const std::string& config) {
  e2e::TempDir dir("server_" + name);
  const std::string d = dir.path().string() + "/";
  e2e::writeText(d + "key", std::string(kKey) + "\n");
  e2e::writeText(d + "config.json", config);
  e2e::writeText(d + "sdk.json", "{\"journal\": \"" + d + "sdk.txt\"}");
  e2e::writeText(d + "script.txt",
                 "frames 10\n"
                 "tap UICanvas/UICreate/BG/Scroll View/Viewport/Content/Ridad\n"
                 "wait 2.5\n"
                 "dump-tree " +
                     d +
                     "tree.txt\n"
                     "tap UICanvas/UIPanel/LeftPage/SetButton\n"
                     "wait 2.5\n"
                     "expect-active UICanvas/UISetting\n"
                     "quit\n");
  GameRun run;
  ServerProcess server;
  std::string err;
  if (!server.Start(
          {"--key-file", d + "key", "--journal", d + "server.jsonl", "--config", d + "config.json"},
          err)) {
    ADD_FAILURE() << err;
    return run;
  }
  setenv("CHARMAKER_SIGNKEY", kKey, 1);
  setenv("CHARMAKER_SERVERSCHEME", "http", 1);
  const e2e::RunResult game =
      e2e::runGame({"--headless", "--data-dir", d + "data", "--sdk", "scripted:" + d + "sdk.json",
                    "--script", d + "script.txt", "--server", "127.0.0.1:" + server.port()});
  unsetenv("CHARMAKER_SIGNKEY");
  unsetenv("CHARMAKER_SERVERSCHEME");
  server.Stop();
  run.status = game.status;
  run.output = game.output;
  run.tree = e2e::readText(d + "tree.txt");
  run.sdkJournal = e2e::readText(d + "sdk.txt");
  run.serverJournal = e2e::readText(d + "server.jsonl");
  return run;
}

std::vector<std::string> Lines(const std::string& text, const std::string& with) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.find(with) != std::string::npos) out.push_back(line);
  return out;
}

// The chooser items (by their place in the tree) whose ad badge is shown.
std::set<int> ItemsWithBadge(const std::string& tree) {
  std::set<int> out;
  std::istringstream in(tree);
  int item = -1;
  for (std::string line; std::getline(in, line);) {
    if (line.find(" ContentItem [") != std::string::npos) ++item;
    if (item >= 0 && line.find(" img_ADV [active]") != std::string::npos) out.insert(item);
  }
  return out;
}

TEST(ServerEndToEnd, TheStartUpReportSwitchesAdvertisementsOff) {
  const GameRun off = PlayAgainst("off", R"({"answers": {"sdkUrl": {"code": 1, "otpion1": 1}}})");
  ASSERT_EQ(off.status, 0) << off.output;
  const GameRun on = PlayAgainst("on", R"({"answers": {"sdkUrl": {"code": 1, "otpion1": 0}}})");
  ASSERT_EQ(on.status, 0) << on.output;

  // Each run sent its report once, signed.
  for (const GameRun* r : {&off, &on}) {
    const auto reports = Lines(r->serverJournal, "\"route\":\"sdkUrl\"");
    ASSERT_EQ(reports.size(), 1u) << r->serverJournal;
    EXPECT_NE(reports[0].find("\"host\":\"sdk.kypfw.test\""), std::string::npos);
    EXPECT_NE(reports[0].find("\"signOk\":true"), std::string::npos);
  }
  // The settings dialog plays its interstitial only while advertisements are on.
  EXPECT_EQ(off.sdkJournal.find("ShowInterstitialAd"), std::string::npos) << off.sdkJournal;
  EXPECT_NE(on.sdkJournal.find("ShowInterstitialAd"), std::string::npos) << on.sdkJournal;
  // The banner request does not depend on the report.
  EXPECT_EQ(Lines(off.sdkJournal, "CreateBanner").size(),
            Lines(on.sdkJournal, "CreateBanner").size());
  // Parts of lock value 4 lose their ad badge; those of lock value 1 keep it.
  const std::set<int> badgesOff = ItemsWithBadge(off.tree);
  const std::set<int> badgesOn = ItemsWithBadge(on.tree);
  EXPECT_LT(badgesOff.size(), badgesOn.size());
  for (int item : badgesOff) EXPECT_TRUE(badgesOn.count(item)) << item;
}

TEST(ServerEndToEnd, AnErrorInTheGameIsReportedOnceAndRedacted) {
  // An unverifiable answer to the report: the game logs an error with the request's URL.
  const GameRun run =
      PlayAgainst("error", R"({"faults": {"sdkUrl": {"kind": "badSign", "times": -1}}})");
  ASSERT_EQ(run.status, 0) << run.output;
  const auto reports = Lines(run.serverJournal, "\"route\":\"log\"");
  std::vector<std::string> unreadable;
  for (const std::string& r : reports)
    if (r.find("gameinit.php") != std::string::npos) unreadable.push_back(r);
  ASSERT_EQ(unreadable.size(), 1u) << run.serverJournal;
  EXPECT_NE(unreadable[0].find("\"signOk\":true"), std::string::npos);
  for (const std::string& r : reports) EXPECT_EQ(r.find(kKey), std::string::npos);
  // The log line itself is there, with its URL.
  EXPECT_NE(
      run.output.find("请求结果异常: http://sdk.kypfw.test/api/gameinit.php?act=init&apkdir="),
      std::string::npos);
}

TEST(ServerEndToEnd, WithoutAKeyTheGameSendsNothing) {
  e2e::TempDir dir("server_nokey");
  const std::string d = dir.path().string() + "/";
  e2e::writeText(d + "key", std::string(kKey) + "\n");
  ServerProcess server;
  std::string err;
  ASSERT_TRUE(server.Start({"--key-file", d + "key", "--journal", d + "server.jsonl"}, err)) << err;
  unsetenv("CHARMAKER_SIGNKEY");
  setenv("CHARMAKER_SERVERSCHEME", "http", 1);
  const e2e::RunResult game = e2e::runGame({"--headless", "--data-dir", d + "data", "--frames",
                                            "30", "--server", "127.0.0.1:" + server.port()});
  unsetenv("CHARMAKER_SERVERSCHEME");
  server.Stop();
  ASSERT_EQ(game.status, 0) << game.output;
  EXPECT_EQ(e2e::readText(d + "server.jsonl"), "");
  EXPECT_NE(game.output.find("signKey"), std::string::npos);
}

}  // namespace

// The retry count of every operation of the request table, against the server stand-in
// over loopback: with its route answering 500, an operation with retry count n makes
// n + 1 exchanges, each followed by a pause of Timeout, and its caller hears once.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "live_server.h"
#include "server/ServerConfig.h"

namespace {

using server_test::LiveServer;
using standins::ServerFault;

// Runs one table of operations against a server whose route for the current case fails, then
// compares the number of exchanges and of callbacks with the table. The fixture supplies the
// account and server list that the operations draw on. Each case's send function wraps a counter
// in the callback shape its operation wants, and the loop steps the clock pause by pause until the
// retries are used up. Record is the small payload for SaveData and LoadData, converted through
// its two friend functions.
struct Record {
  int n = 0;
  friend void to_json(engine::Json& j, const Record& r) { j = engine::Json{{"n", r.n}}; }
  friend void from_json(const engine::Json& j, Record& r) { r.n = engine::jsonGetInt(j, "n"); }
};

class RetryCounts : public LiveServer {
 protected:
  // The account is filled in after the base set-up, because ResetNetwork replaces userdata with an
  // empty one. The server entry "s4" points at loopback and is the one that Login_Server and
  // ServerUrlFor name below.
  void SetUp() override {
    LiveServer::SetUp();
    Network& net = *Network::instance;
    net.userdata.username = "alice";
    net.userdata.uid = "s4123";
    net.server_list = engine::Json::array({{{"code", "s4"}, {"ip", "127.0.0.1"}, {"id", "4"}}});
  }
  // ResetNetwork touches neither the current server URL nor the server list, so they are cleared
  // here to keep them out of other tests.
  void TearDown() override {
    ServerConfig::cur_serverurl.clear();
    Network::instance->server_list.reset();
    LiveServer::TearDown();
  }
};

TEST_F(RetryCounts, EveryOperationMakesItsRetryCountPlusOneExchanges) {
  // What a case hands its operation: a callback that counts the calls.
  using Send = std::function<void(Network&, std::function<void()>)>;
  // Turns the plain counter into the usual two-argument callback. The inner lambda copies the
  // function it was given, because the callback runs long after send has returned.
  auto cb = [](std::function<void()> called) {
    return [called](bool, const Network::JObject&) { called(); };
  };
  // The retry field leaves out the first attempt, so 5 means six exchanges. Operations without a
  // callback have hasCallback false and must leave the counter at 0.
  struct Case {
    const char* operation;
    const char* route;
    int retry;
    bool hasCallback;
    Send send;
  };
  // The lambdas that capture by reference do so to reach cb, which lives as long as this table.
  // CheckVersion and LoadData need their own wrappers, as their callbacks take other arguments,
  // and GameInit and SendErrorLog ignore the counter. A new operation needs a row here with the
  // route name the server knows it by.
  const std::vector<Case> cases = {
      {"Login", "loginurl", 99, true, [&](Network& n, auto c) { n.Login("alice", "pw", cb(c)); }},
      {"Register", "regurl", 99, true,
       [&](Network& n, auto c) { n.Register("alice", "pw", cb(c)); }},
      {"GetServerList", "serlisturl", 99, true,
       [&](Network& n, auto c) { n.GetServerList(cb(c)); }},
      {"Login_Server", "serloginurl", 99, true,
       [&](Network& n, auto c) { n.Login_Server("s4", cb(c)); }},
      {"CheckVersion", "getversion", 99, true,
       [](Network& n, auto c) { n.CheckVersion(1, [c](bool, int) { c(); }); }},
      {"GetExcel", "gameexcelurl", 99, true,
       [&](Network& n, auto c) { n.GetExcel("quillmoorv101", cb(c)); }},
      {"GetLevelData", "gamelevelurl", 99, true,
       [&](Network& n, auto c) { n.GetLevelData("leveldata", 300, cb(c)); }},
      {"SetNickname", "setnickname", 15, true,
       [&](Network& n, auto c) { n.SetNickname("Tess", cb(c)); }},
      {"GetServerTime", "getdate", 15, true, [&](Network& n, auto c) { n.GetServerTime(cb(c)); }},
      {"SaveData", "savedataurl", 15, true,
       [&](Network& n, auto c) { n.SaveData(Record{3}, cb(c)); }},
      {"LoadData", "loaddataurl", 15, true,
       [](Network& n, auto c) {
         // The record type can't be deduced from the arguments, so it is named; the third
         // parameter is the decoded record, empty if there is none.
         n.LoadData<Record>(
             [c](bool, const Network::JObject&, const std::optional<Record>&) { c(); });
       }},
      {"NewPayOrder", "addorder", 15, true,
       [&](Network& n, auto c) { n.NewPayOrder(Network::Order{}, cb(c)); }},
      {"GetLevelConfig", "getlevelconfig", 13, true,
       [&](Network& n, auto c) { n.GetLevelConfig(cb(c)); }},
      {"GameInit", "sdkUrl", 5, false, [](Network& n, auto) { n.GameInit(); }},
      {"SendErrorLog", "log", 5, false, [](Network& n, auto) { n.SendErrorLog("Error: x"); }},
      {"GetLevelConfig by mode", "getlevel", 5, true,
       [&](Network& n, auto c) { n.GetLevelConfig("1", 1, 10, cb(c)); }},
      {"UploadPM", "uploadpm", 5, true, [&](Network& n, auto c) { n.UploadPM(1, 1, 5, cb(c)); }},
      {"GetPM", "getpm", 5, true, [&](Network& n, auto c) { n.GetPM(1, "", "", cb(c)); }},
      {"GetPMHist", "getpmhist", 5, true,
       [&](Network& n, auto c) { n.GetPMHist(1, 5, "", "", cb(c)); }},
      {"GetMatch", "getmatch", 5, true,
       [&](Network& n, auto c) { n.GetMatch(1, 1, "", "", cb(c)); }},
      {"LibaoCard", "card_use", 5, true, [&](Network& n, auto c) { n.LibaoCard("CARD", cb(c)); }},
      {"GetMail", "mail", 5, true, [&](Network& n, auto c) { n.GetMail(0, cb(c)); }},
      {"GetNotice", "gonggao", 5, true, [&](Network& n, auto c) { n.GetNotice(0, cb(c)); }},
      {"Feedback", "feedback", 5, true,
       [&](Network& n, auto c) { n.Feedback("ad-1", "hello", cb(c)); }},
      {"UploadLog", "uploadlog", 5, true,
       [&](Network& n, auto c) {
         n.UploadLog({{"tap", 1, "save", "x"}}, cb(c));
       }},
      {"SaveLevel", "savelevel", 5, true,
       [&](Network& n, auto c) { n.SaveLevel("7", "data", cb(c)); }},
      {"LoadLevel", "loadlevel", 5, true, [&](Network& n, auto c) { n.LoadLevel("7", cb(c)); }},
      {"GetHuodong", "huodongurl", 5, true, [&](Network& n, auto c) { n.GetHuodong(0, cb(c)); }},
  };
  // Taken from Network, so the test follows a change of the pause.
  const float pause = static_cast<float>(Network::Timeout());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    // Set again for each case, so that no case depends on the URL an earlier operation left
    // behind.
    ServerConfig::cur_serverurl = ServerConfig::ServerUrlFor("s4");
    server_->clearJournal();
    server_->setFault(c.route, ServerFault{ServerFault::Kind::HttpStatus, 500, 0, -1});
    int calls = 0;
    // The counter is captured by reference and dies with this round of the loop, so all retries
    // have to end within the round.
    c.send(*Network::instance, [&calls] { ++calls; });
    Settle();
    // One exchange a pause; a few pauses more show that nothing else is sent.
    for (int i = 0; i < c.retry + 4; ++i) Step(pause);
    EXPECT_EQ(server_->count(c.route), static_cast<std::size_t>(c.retry + 1));
    EXPECT_EQ(calls, c.hasCallback ? 1 : 0);
    server_->clearFaults();
  }
}

}  // namespace

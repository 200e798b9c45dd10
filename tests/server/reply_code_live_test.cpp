// One rule for a reply's `code` (a JSON integer, or a decimal string of one), as the
// helper gives it and as every kind of reply reader takes it over loopback.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "live_server.h"
#include "server/ReplyFields.h"
#include "server/ServerConfig.h"

namespace {

using server_test::LiveServer;
using server_test::Result;

// Covers the rule at its edges: the type of the JSON value, the exact spelling of the text, and
// the range of a signed 64-bit integer.
TEST(ReplyCode, AJsonIntegerOrADecimalStringOfOne) {
  struct Case {
    // Held as JSON rather than as a number, so that a row can also be a string, a fraction, a
    // bool, null or an array.
    engine::Json code;
    std::optional<std::int64_t> expected;
  };
  // The text 9223372036854775807 is the largest std::int64_t and is taken; one more gives no code
  // instead of wrapping to a negative one. The unsigned maximum is a JSON integer but does not fit
  // either. The number 1.0 equals 1, yet it is stored as a fraction and so is no code.
  const Case cases[] = {
      {1, 1},
      {-3, -3},
      {"1", 1},
      {"-2", -2},
      {"0", 0},
      {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
      {std::numeric_limits<std::uint64_t>::max(), std::nullopt},
      {"9223372036854775808", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"+1", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"1.0", std::nullopt},
      {"0x1", std::nullopt},
      {1.0, std::nullopt},
      {true, std::nullopt},
      {nullptr, std::nullopt},
      {engine::Json::array({1}), std::nullopt},
  };
  for (const Case& c : cases) {
    const engine::Json reply = {{"code", c.code}};
    EXPECT_EQ(TorvanFW::Reply::CodeOf(reply), c.expected) << engine::dumpJson(reply);
  }
  // An object without the member, a value that is not an object and an absent reply all give none,
  // so callers need no check of their own before asking.
  EXPECT_EQ(TorvanFW::Reply::CodeOf(engine::Json::object()), std::nullopt);
  EXPECT_EQ(TorvanFW::Reply::CodeOf(engine::Json::array()), std::nullopt);
  EXPECT_EQ(TorvanFW::Reply::CodeOf(std::optional<engine::Json>()), std::nullopt);
  EXPECT_TRUE(TorvanFW::Reply::CodeIs(engine::Json{{"code", "1"}}, 1));
}

class ReplyCodeReaders : public LiveServer {
 protected:
  // The address is static and would outlive the fixture, so it is emptied before the next test can
  // see it.
  void TearDown() override {
    ServerConfig::cur_serverurl.clear();
    LiveServer::TearDown();
  }
};

// Each reader given `code` as the decimal string "1" acts as on 1, and given a text
// that is no code ("1.0") acts as on a refusal.
TEST_F(ReplyCodeReaders, EveryReaderTakesADecimalStringAndNothingElse) {
  Network& net = *Network::instance;
  struct Case {
    const char* reader;
    const char* route;
    engine::Json extra;  // the rest of the answer
    std::function<void(Result&)> send;
    std::function<bool(const Result&)> tookIt;
  };
  const std::vector<Case> cases = {
      {"the cached road keeps the reply",
       "gameexcelurl",
       {{"updtime", 5}, {"data", "x"}},
       [&](Result& r) { net.GetExcel("codetable", r.callback()); },
       [&](const Result&) { return std::filesystem::exists(dir_ + "/codetable"); }},
      {"the log upload", "uploadlog", engine::Json::object(),
       [&](Result& r) {
         // Set inside `send` because ResetNetwork runs just before it in each round.
         net.userdata.uid = "s41";
         net.UploadLog({{"tap", 1, "save", "x"}}, r.callback());
       },
       [](const Result& r) { return r.ok; }},
      {"the feedback", "feedback", engine::Json::object(),
       [&](Result& r) { net.Feedback("ad", "hi", r.callback()); },
       [](const Result& r) { return r.ok; }},
      {"the start-up report",
       "sdkUrl",
       {{"otpion1", 1}},
       [&](Result&) { net.GameInit(); },
       [&](const Result&) { return net.gameInitState && net.gameInitState->options1; }},
      {"the login",
       "loginurl",
       {{"t", "token-1"}},
       [&](Result& r) { net.Login("alice", "pw", r.callback()); },
       [&](const Result&) { return net.token == "token-1"; }},
      {"the level data",
       "gamelevelurl",
       {{"updtime", 9}},
       [&](Result& r) { net.GetLevelData("codelevels", 300, r.callback()); },
       [&](const Result&) { return net.lastGetLevelTime != 0; }},
      {"the game-server login",
       "serloginurl",
       {{"uid", "7"}, {"secret", "s"}},
       [&](Result& r) {
         net.server_list = engine::Json::array();
         net.Login_Server("s4", r.callback());
       },
       [](const Result& r) { return r.ok; }},
      {"the order", "addorder", engine::Json::object(),
       [&](Result& r) { net.NewPayOrder(Network::Order{}, r.callback()); },
       [](const Result& r) { return r.ok; }},
  };
  for (const Case& c : cases) {
    // Both rounds send a string. The expected result is the flag itself: "1" must leave the trace
    // and "1.0" must not.
    for (const bool asText : {true, false}) {
      SCOPED_TRACE(std::string(c.reader) + (asText ? ", code \"1\"" : ", code \"1.0\""));
      // Traces from an earlier round have to go first. A codetable file kept from the "1" round,
      // for example, would make the "1.0" round look accepted.
      server_test::ResetNetwork(net);
      std::error_code ec;
      // The overload with an error code does not throw, and a file that is not there is no error.
      std::filesystem::remove(dir_ + "/codetable", ec);
      std::filesystem::remove(dir_ + "/codelevels", ec);
      engine::Json answer = c.extra;
      answer["code"] = asText ? "1" : "1.0";
      server_->setAnswer(c.route, answer);
      Result r;
      c.send(r);
      // The callback writes into `r` through a pointer, so the exchange must have ended before `r`
      // is read and before it goes out of scope.
      Settle();
      EXPECT_EQ(c.tookIt(r), asText);
      // The answer is set per route on a server that serves all the rows, so it is taken back
      // before the next round.
      server_->clearAnswers(c.route);
    }
  }
}

}  // namespace

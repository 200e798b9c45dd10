// The signed request against the server stand-in over loopback: the wire form, the
// reply check as the client sees it, retries with their pauses, the cached road.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/codec/file_io.h"
#include "engine/platform/services.h"
#include "live_server.h"
#include "server/Config.h"
#include "server/ErrorCode.h"
#include "tests/support/raw_listener.h"

namespace {

using server_test::kKey;
using server_test::kNow;
using server_test::LiveServer;
using server_test::Result;
using standins::ServerFault;

// Sends requests through Network::instance to a live server on loopback and checks three sides of
// each exchange: what the server's journal received, what the caller's callback got, and what the
// recent log holds. A test sets an answer or fault for a route, sends, calls Settle before it
// reads results, and uses Step or Advance to get past the pauses between attempts. SignedRequest
// covers direct posts and the start-up report, while CachedRoad covers the operations that keep
// replies as files under dir_. Faults, journal counts and Network's own state carry over between
// the steps of a test, so loops reset what the next case relies on. Dump turns a null object into
// "none", so missing data can be compared as text.
std::string Dump(const Network::JObject& obj) { return obj ? engine::dumpJson(*obj) : "none"; }

class SignedRequest : public LiveServer {
 protected:
  // A getdate request with a credential in it, as the plain road sends it.
  std::string DateUrl() {
    // The pass field gives the log checks below something to look for: the URL goes into warnings,
    // but this value must not.
    Network::Form form;
    form["time"] = std::to_string(kNow);
    form["pass"] = "hunter2";
    return Config::getdate() + Network::Form_to_Http(form);
  }
};

TEST_F(SignedRequest, TheStartUpReportTravelsAsItsSortedSignedForm) {
  engine::platform::DeviceInfo device = engine::platform::deviceInfo();
  // The device description belongs to the whole process, so a copy is kept and put back for later
  // tests.
  const engine::platform::DeviceInfo saved = device;
  device.model = "TestPhone";
  device.operatingSystem = "TestOS 1";
  device.appVersion = "1.2.3";
  device.appIdentifier = "com.and.rixa.maker";
  engine::platform::setDeviceInfo(device);
  engine::platform::setLocaleCountryCode("DE");

  Network::instance->GameInit();
  Settle();
  // Restored before the first ASSERT, since a failed ASSERT returns from the test at once and
  // would skip it.
  engine::platform::setDeviceInfo(saved);

  const auto entries = server_->journal("sdkUrl");
  // ASSERT rather than EXPECT, because the lines below index entries[0].
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].host, "sdk.kypfw.test");
  EXPECT_EQ(entries[0].path, "/api/gameinit.php");
  // The platform number varies with the build platform, so it is asked for instead of written into
  // the expected text.
  const std::string pid = Network::PlatformNumber();
  // Values in key order: apkdir device locale os pid pkg sdk time ver, then the key.
  const std::string sign =
      engine::md5Hex(std::string("") + "TestPhone" + "DE" + "TestOS 1" + pid +
                     "com.and.rixa.maker" + "2" + "1700000000" + "1.2.3" + kKey);
  // The signature covers raw values while the query carries encoded ones: "TestOS 1" is signed
  // with its space and travels as "TestOS+1". The empty apkdir adds nothing to the signed text but
  // still appears in the query. The sign field comes last, outside the key order.
  EXPECT_EQ(entries[0].query,
            "act=init&apkdir=&device=TestPhone&locale=DE&os=TestOS+1&pid=" + pid +
                "&pkg=com.and.rixa.maker&sdk=2&time=1700000000&ver=1.2.3&sign=" + sign);
  EXPECT_TRUE(entries[0].signOk);
  EXPECT_EQ(entries[0].body, "");
}

TEST_F(SignedRequest, TheStartUpReplyCallsOnlyTheLastWaitingCallbackOnce) {
  // The calls field lists the exact callbacks expected, in order; an empty list means that neither
  // may run.
  struct Case {
    const char* name;
    engine::Json answer;
    ServerFault::Kind fault;
    std::vector<std::string> calls;
  };
  // A reply with code 1 counts as success even when otpion1 is absent, which reads as off. With
  // code 0 the callback stays silent although otpion1 is 1.
  const std::vector<Case> cases = {
      {"option on", {{"code", 1}, {"otpion1", 1}}, ServerFault::Kind::None, {"second on"}},
      {"option missing", {{"code", 1}}, ServerFault::Kind::None, {"second off"}},
      {"option on, update missing",
       {{"code", 1}, {"otpion1", 1}, {"level", 3}},
       ServerFault::Kind::None,
       {"second on"}},
      {"another code", {{"code", 0}, {"otpion1", 1}}, ServerFault::Kind::None, {}},
      {"unreadable reply", {{"code", 1}, {"otpion1", 1}}, ServerFault::Kind::BadSignature, {}},
      {"server down", {{"code", 1}}, ServerFault::Kind::HttpStatus, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the gameInitState and callback of the case before. Without this, the state left by a
    // successful case would still be set in the failing ones, and the null check at the end of the
    // loop would fail.
    server_test::ResetNetwork(*Network::instance);
    server_->setAnswer("sdkUrl", c.answer);
    // The last field limits how many requests the fault hits: -1 sets no limit, while the 2 and 1
    // used in later tests fail that many and then let the normal answer through.
    server_->setFault("sdkUrl", {c.fault, 500, 0, -1});
    std::vector<std::string> calls;
    Network& net = *Network::instance;
    // Both callbacks are registered before the report is sent. There is one slot, so the second
    // registration replaces the first and "first" must not turn up in calls.
    net.GetGameInitState([&](const Network::GameInitState&) { calls.push_back("first"); });
    net.GetGameInitState([&](const Network::GameInitState& s) {
      calls.push_back(s.options1 ? "second on" : "second off");
    });
    net.GameInit();
    Settle();
    // The report has a retry count of 5, so a dead server sees six exchanges with an 8 s pause
    // after each, 48 s in all; 6 * 8.5 gives 51 s.
    Advance(6 * 8.5f);  // past every retry of a failing report
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(net.gameInitState != nullptr, !c.calls.empty());
  }
  // The journal is not cleared between cases, so this is the sum over the loop. The reply with the
  // bad signature counts once: an exchange that brought a reply is not repeated, even if the reply
  // can't be used.
  EXPECT_EQ(server_->count("sdkUrl"), 5u + 6u);  // one each, six for the server that is down
}

TEST_F(SignedRequest, RepliesAsThePlainRoadDeliversThem) {
  // The ok field tells whether the exchange itself worked, not whether the reply was usable: a bad
  // signature gives ok with a null object. Callers therefore have to test both.
  struct Case {
    const char* name;
    ServerFault::Kind fault;
    bool ok;
    const char* obj;
    bool logged;
  };
  // A bare array arrives wrapped in an object under "list", so that callers get an object in this
  // case too.
  const std::vector<Case> cases = {
      {"signed reply", ServerFault::Kind::None, true, R"({"code":1,"x":2})", false},
      {"bad signature", ServerFault::Kind::BadSignature, true, "none", true},
      {"not JSON", ServerFault::Kind::NotJson, true, "none", true},
      {"bare array", ServerFault::Kind::ArrayBody, true, R"({"list":[{"code":1}]})", false},
      {"HTTP 500", ServerFault::Kind::HttpStatus, false,
       R"({"errorcode":-1,"error":"您的网络不稳定"})", false},
  };
  server_->setAnswer("getdate", {{"code", 1}, {"x", 2}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied for each case, or the warning of the bad signature would also be found in the cases
    // that expect none.
    engine::clearRecentLog();
    server_->setFault("getdate", {c.fault, 500, 0, -1});
    Result r;
    Network::instance->Post(DateUrl(), kNow, 0, "", r.callback());
    Settle();
    // With a retry count of 0 there is one exchange, but a failed one still waits out its 8 s
    // pause before the caller hears of it.
    Advance(8);
    EXPECT_EQ(r.calls, 1);
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(Dump(r.obj), c.obj);
    EXPECT_EQ(engine::recentLogContains("请求结果异常: http://api.cm.kypfw.test/api/date.php?"),
              c.logged);
    EXPECT_FALSE(engine::recentLogContains("hunter2"));
  }
  // A reply without text ends the exchange without an answer.
  server_->setFault("getdate", {ServerFault::Kind::EmptyBody, 500, 0, -1});
  // Three retries are allowed, yet the empty reply uses none of them and the callback never runs.
  // The 40 s exceed the 32 s that four failed exchanges would take, so a late retry would show in
  // the count.
  Result r;
  Network::instance->Post(DateUrl(), kNow, 3, "", r.callback());
  Settle();
  Advance(40);
  EXPECT_EQ(r.calls, 0);
  EXPECT_EQ(server_->count("getdate"), cases.size() + 1);
}

TEST_F(SignedRequest, ARetryBudgetOfNMakesNPlusOneExchangesEachFollowedByAPause) {
  constexpr int kRetry = 3;
  server_->setFault("getdate", {ServerFault::Kind::HttpStatus, 500, 0, -1});
  Result r;
  Network::instance->Post(DateUrl(), kNow, kRetry, "", r.callback());
  Settle();
  // At the start of round k exactly k exchanges have been made. The 7.5 s leave the pause
  // unfinished, and the last 0.5 s complete the 8 s. In rounds 1 to 3 that sends the next
  // exchange; in round 4 the budget is spent, so it delivers the failure instead.
  for (int k = 1; k <= kRetry + 1; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(server_->count("getdate"), static_cast<std::size_t>(k));
    Advance(7.5f);  // the pause of Timeout (8 s) has not ended
    EXPECT_EQ(server_->count("getdate"), static_cast<std::size_t>(k));
    EXPECT_EQ(r.calls, 0);
    Step(0.5f);
  }
  EXPECT_EQ(server_->count("getdate"), static_cast<std::size_t>(kRetry + 1));
  EXPECT_EQ(r.calls, 1);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(Dump(r.obj), R"({"errorcode":-1,"error":"您的网络不稳定"})");
  // Two more pauses' worth of time, to show that neither a fifth exchange nor a second callback
  // follows.
  Advance(20);
  EXPECT_EQ(r.calls, 1);
  EXPECT_EQ(server_->count("getdate"), static_cast<std::size_t>(kRetry + 1));
}

TEST_F(SignedRequest, FailureFailureSuccessAnswersOnce) {
  server_->setFault("getdate", {ServerFault::Kind::HttpStatus, 500, 0, 2});
  server_->setAnswer("getdate", {{"code", 1}, {"x", 3}});
  Result r;
  Network::instance->Post(DateUrl(), kNow, 5, "", r.callback());
  Settle();
  // Two failures cost two pauses, 16 s, so 30 s leave room for the third exchange and its answer.
  Advance(30);
  EXPECT_EQ(server_->count("getdate"), 3u);
  EXPECT_EQ(r.calls, 1);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(Dump(r.obj), R"({"code":1,"x":3})");
  // The three exchanges carried the same URL and time.
  const auto entries = server_->journal("getdate");
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].query, entries[2].query);
}

// The warnings of failed exchanges, in order.
std::vector<std::string> FailureLines() {
  std::vector<std::string> lines;
  // Searching backwards from position 0 can match only at the start of the text, so this is a
  // prefix test.
  for (const auto& m : engine::recentLog())
    if (m.type == engine::LogType::Warning && m.text.rfind("Network: request failed (", 0) == 0)
      lines.push_back(m.text);
  return lines;
}

TEST_F(SignedRequest, EachFailedExchangeLogsItsReasonOnceForARunOfTheSame) {
  // Six exchanges of one request: 500, 500, 302, 302, 500, then an answer.
  const int statuses[] = {500, 500, 302, 302, 500};
  engine::clearRecentLog();
  Result r;
  // Set before the Post, because the first exchange is over by the time Settle returns.
  server_->setFault("getdate", {ServerFault::Kind::HttpStatus, statuses[0], 0, -1});
  Network::instance->Post(DateUrl(), kNow, 5, "", r.callback());
  Settle();
  // While exchange k is in its pause, the fault for exchange k + 1 is put in place, and Step(8)
  // then ends the pause and sends it. After the fifth failure the faults are cleared, so the sixth
  // and last allowed exchange succeeds.
  for (std::size_t k = 1; k <= std::size(statuses); ++k) {
    if (k < std::size(statuses)) {
      server_->setFault("getdate", {ServerFault::Kind::HttpStatus, statuses[k], 0, -1});
    } else {
      server_->clearFaults();
    }
    Step(8);
  }
  EXPECT_EQ(server_->count("getdate"), 6u);
  EXPECT_EQ(r.calls, 1);
  EXPECT_TRUE(r.ok);
  const std::vector<std::string> lines = FailureLines();
  // The runs are 500 500, 302 302 and 500. The last 500 is logged again because a different reason
  // came between, so a reason is compared with the one just before it, not with all earlier ones.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].rfind(
                "Network: request failed (HTTP 500): http://api.cm.kypfw.test/api/date.php?", 0),
            0u)
      << lines[0];
  EXPECT_EQ(lines[1].rfind("Network: request failed (HTTP 302 (redirects are not followed)): ", 0),
            0u)
      << lines[1];
  EXPECT_EQ(lines[2].rfind("Network: request failed (HTTP 500): ", 0), 0u) << lines[2];
  for (const std::string& line : lines) {
    EXPECT_NE(line.find("pass=***"), std::string::npos) << line;
    EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
  }

  // A transport failure gives libcurl's reason; sixteen refused connections, one line.
  const int port = test_support::ClosedLoopbackPort();
  // A port that nobody listens on makes each connection fail before any HTTP status exists.
  ASSERT_GT(port, 0);
  Network::ConfigureTransport("127.0.0.1:" + std::to_string(port));
  engine::clearRecentLog();
  Result refused;
  // A retry count of 15 makes sixteen exchanges, and the sixteenth Step below ends the last pause
  // and delivers the failure.
  Network::instance->Post(DateUrl(), kNow, 15, "", refused.callback());
  Settle();
  for (int k = 0; k < 16; ++k) Step(8);
  EXPECT_EQ(refused.calls, 1);
  EXPECT_FALSE(refused.ok);
  const std::vector<std::string> transport = FailureLines();
  ASSERT_EQ(transport.size(), 1u);
  EXPECT_EQ(transport[0].rfind("Network: request failed (transport: ", 0), 0u) << transport[0];
  EXPECT_NE(transport[0].find("pass=***"), std::string::npos) << transport[0];
}

TEST_F(SignedRequest, NothingIsSentWithoutAValidKeyOrOverPlainHttpOffLoopback) {
  // An empty hostMap stands for the running server's own address, so that in those cases the key
  // alone can stop the request. The warning field is a piece of text to find in the log.
  struct Case {
    const char* name;
    const char* key;  // null: unset
    std::string hostMap;
    const char* warning;
  };
  // The second key is one character shorter than kKey, which has 21, and is refused before
  // anything is sent.
  const std::vector<Case> cases = {
      {"no key", nullptr, "", "signKey"},
      {"a key of 20 characters", "TestKey-0123456789ab", "", "signKey"},
      {"plain http to another host", kKey, "192.0.2.1:80", "plain http"},
      {"a host name, which the HTTP client never looks up", kKey, "localhost:9",
       "not an IP literal"},
      {"an address without a port", kKey, "127.0.0.1", "not an IP literal"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // These warnings are given once per run. Two cases expect the signKey one, so the memory of it
    // has to be cleared before each.
    Network::ResetSendWarnings();
    engine::clearRecentLog();
    if (c.key) {
      // The environment keeps the value of the case before, so each case sets or removes the key
      // explicitly.
      setenv("CHARMAKER_SIGNKEY", c.key, 1);
    } else {
      unsetenv("CHARMAKER_SIGNKEY");
    }
    Network::ConfigureTransport(c.hostMap.empty() ? "127.0.0.1:" + std::to_string(server_->port())
                                                  : c.hostMap);
    Result a, b;
    // A budget of 99 would mean a hundred exchanges with pauses, but these requests fail within
    // two steps: a refusal to send is not retried.
    Network::instance->Post(DateUrl(), kNow, 99, "", a.callback());
    Network::instance->Post(DateUrl(), kNow, 99, "", b.callback());
    EXPECT_EQ(a.calls, 0);  // never within the call
    Step();
    Step();
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(b.calls, 1);
    EXPECT_FALSE(a.ok);
    // Two requests were refused for the same reason, and together they may leave just one warning.
    int warnings = 0;
    for (const auto& m : engine::recentLog())
      if (m.type == engine::LogType::Warning && m.text.find(c.warning) != std::string::npos)
        ++warnings;
    EXPECT_EQ(warnings, 1);
  }
  // Checked once after the loop, so it covers all cases, including those whose host map pointed at
  // this very server.
  EXPECT_EQ(server_->journal().size(), 0u);
}

class CachedRoad : public LiveServer {
 protected:
  std::string FileText(const std::string& key) {
    auto bytes = engine::readFile(dir_ + "/" + key);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<none>");
  }
  // The reply the server gives to a request from its journal, fetched again.
  std::string Replay(const standins::ServerJournalEntry& e) {
    // The journal holds the query already encoded, so the client must not encode it again, or the
    // signed text would change. The Host header repeats the name the first request used, since the
    // connection itself goes to 127.0.0.1.
    httplib::Client c("127.0.0.1", server_->port());
    c.set_url_encode(false);
    auto r = c.Post((e.path + "?" + e.query).c_str(), httplib::Headers{{"Host", e.host}}, e.body,
                    "application/x-www-form-urlencoded");
    return r ? r->body : "";
  }
};

TEST_F(CachedRoad, GetExcelKeepsGoodRepliesAndFallsBackToThem) {
  // The plus and percent signs would be altered by a stray URL decoding between server, file and
  // caller.
  const engine::Json table = {{"code", 1}, {"updtime", 5}, {"data", {"a+b", "50%"}}};
  server_->setTable("Ridad", table);
  Network& net = *Network::instance;

  // First request: no cache, updtime 0; the reply is stored byte for byte.
  Result first;
  net.GetExcel("Ridad", first.callback());
  Settle();
  ASSERT_EQ(first.calls, 1);
  EXPECT_TRUE(first.ok);
  EXPECT_EQ(Dump(first.obj), engine::dumpJson(table));
  auto sent = server_->journal("gameexcelurl");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_NE(sent[0].query.find("&time=0&updtime=0&ver="), std::string::npos) << sent[0].query;
  EXPECT_TRUE(sent[0].signOk);
  // The file holds the whole reply with its signature, not just the JSON, which lets a later read
  // detect changes.
  EXPECT_EQ(FileText("Ridad"), Replay(sent[0]));

  // Second request: the cached updtime is sent; code 0 (unchanged) delivers the cache.
  server_->clearJournal();
  Result second;
  net.GetExcel("Ridad", second.callback());
  Settle();
  sent = server_->journal("gameexcelurl");
  // Replay sent a request of its own, so without the cleared journal there would be more than one
  // entry here.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_NE(sent[0].query.find("&updtime=5&"), std::string::npos) << sent[0].query;
  EXPECT_TRUE(second.ok);
  EXPECT_EQ(Dump(second.obj), engine::dumpJson(table));

  // An unreadable reply falls back to the cache too.
  server_->setFault("gameexcelurl", {ServerFault::Kind::BadSignature, 500, 0, 1});
  Result third;
  net.GetExcel("Ridad", third.callback());
  Settle();
  EXPECT_TRUE(third.ok);
  EXPECT_EQ(Dump(third.obj), engine::dumpJson(table));

  // A tampered file is logged and gives no cache; so does a missing one.
  {
    // The replacement has the same length and leaves valid JSON, so the signature is what gives
    // the change away.
    std::string text = FileText("Ridad");
    text.replace(text.find("updtime"), 7, "UPDTIME");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before GetExcel reads it.
    std::ofstream(dir_ + "/Ridad", std::ios::binary | std::ios::trunc) << text;
  }
  server_->setAnswer("gameexcelurl", {{"code", 0}});
  engine::clearRecentLog();
  Result tampered;
  net.GetExcel("Ridad", tampered.callback());
  Settle();
  // Still ok, because the exchange worked; the null object alone tells the caller that there is no
  // table.
  EXPECT_TRUE(tampered.ok);
  EXPECT_EQ(Dump(tampered.obj), "none");
  EXPECT_TRUE(engine::recentLogContains("获取本地缓存结果异常: Ridad"));

  std::filesystem::remove(dir_ + "/Ridad");
  Result missing;
  net.GetExcel("Ridad", missing.callback());
  Settle();
  EXPECT_EQ(missing.calls, 1);
  EXPECT_TRUE(missing.ok);
  EXPECT_EQ(Dump(missing.obj), "none");
}

TEST_F(CachedRoad, GetLevelDataIsThrottledAfterAGoodReply) {
  server_->setLevelData("leveldata", {{"code", 1}, {"updtime", 9}, {"levels", {1, 2}}});
  Network& net = *Network::instance;
  Result a;
  net.GetLevelData("leveldata", 60, a.callback());
  Settle();
  ASSERT_EQ(a.calls, 1);
  EXPECT_EQ(server_->count("gamelevelurl"), 1u);
  // Two times are kept: the updtime from the reply, and the local clock, from which the throttle
  // is measured.
  EXPECT_EQ(net.lastGetLevelCacheTime, 9);
  EXPECT_EQ(net.lastGetLevelTime, kNow);
  const auto sent = server_->journal("gamelevelurl");
  EXPECT_EQ(sent[0].host, "sdk.kypfw.test");
  EXPECT_EQ(sent[0].path, "/api/level.php");

  // Within the throttle the cache answers at once, within the call.
  now_ = kNow + 59;
  Result b;
  net.GetLevelData("leveldata", 60, b.callback());
  // Checked before Settle, which shows that this callback runs inside GetLevelData. A caller must
  // be ready for it before the call returns.
  EXPECT_EQ(b.calls, 1);
  EXPECT_EQ(Dump(b.obj), Dump(a.obj));
  Settle();
  EXPECT_EQ(server_->count("gamelevelurl"), 1u);

  // Past it the throttle is cleared and the request goes out again.
  now_ = kNow + 60;
  server_->setAnswer("gamelevelurl", {{"code", -1}});
  Result c;
  // The limit is exclusive: 59 s after the good reply the cache answered, and at exactly 60 s a
  // request is sent.
  net.GetLevelData("leveldata", 60, c.callback());
  EXPECT_EQ(c.calls, 0);
  Settle();
  EXPECT_EQ(server_->count("gamelevelurl"), 2u);
  // A code other than 1 answers from the cache, whose code 1 arms the throttle again.
  EXPECT_EQ(c.calls, 1);
  EXPECT_EQ(Dump(c.obj), Dump(a.obj));
  EXPECT_EQ(net.lastGetLevelTime, kNow + 60);
}

}  // namespace

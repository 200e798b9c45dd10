// The stand-in over real loopback sockets: signatures, replies, routing, faults and
// scripted answers.
#include <gtest/gtest.h>

#include "engine/codec/form.h"
#include "engine/codec/md5.h"
#include "engine/core/log.h"
#include "tests/standins/server_test_support.h"

namespace standins {
namespace {

using testing::Form;
using testing::kKey;
using testing::md5;
using testing::Reply;
using testing::StandinFixture;

class ServerStandinTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(f.started) << f.startError; }
  StandinFixture f;
};

Form logForm() {
  Form form;
  form.fields = {{"time", "1700000000"}, {"pid", "2"},         {"sdk", "2"},
                 {"ver", "1.0.0"},       {"pname", "com.app"}, {"log", "Error: x y"}};
  return form;
}

TEST_F(ServerStandinTest, SignaturesAreCheckedAsTheClientBuildsThem) {
  // `signedAs` is what the signature covers, `sent` what travels.
  struct Case {
    const char* what;
    std::string host, path;
    Form signedAs, sent;
    std::string key = kKey;
    bool accepted;
  };
  Form save;
  save.fields = {{"time", "5"}, {"mname", "nobody"}, {"secret", "s"}, {"gamedata_savever", "1"}};
  save.signedBody = {{"gamedata_data", "QUJD"}};
  Form saveOtherBlob = save;
  saveOtherBlob.signedBody = {{"gamedata_data", "WFla"}};
  Form saveBlobUnsigned = save;  // the blob sent but left out of the signature
  saveBlobUnsigned.body = saveBlobUnsigned.signedBody;
  saveBlobUnsigned.signedBody.clear();
  Form uploadLog;
  uploadLog.fields = {{"time", "5"}, {"sid", "s41"}};
  uploadLog.body = {{"data", "[{\"a\":1}]"}};
  Form uploadLogBodySigned = uploadLog;
  uploadLogBodySigned.signedBody = uploadLog.body;
  uploadLogBodySigned.body.clear();
  Form saveLevel;
  saveLevel.fields = {{"time", "5"}, {"id", "7"}, {"pkg", "com.app"}};
  saveLevel.body = {{"ldata", "level text"}};
  Form saveLevelOtherBody = saveLevel;
  saveLevelOtherBody.body = {{"ldata", "other text"}};
  Form gameLogin;
  gameLogin.fields = {{"time", "5"}, {"mname", "nobody"}, {"openid", "adid"}};
  Form gameLoginSip = gameLogin;
  gameLoginSip.extraQuery = "&sip=127.0.0.1";  // never signed
  Form changedLog = logForm();
  changedLog.fields["log"] = "Error: z";
  Form extraField = logForm();
  extraField.fields["extra"] = "1";

  const std::string api = testing::apiHost();
  const std::string s4 = testing::gameHost("s4");
  const Case cases[] = {
      {"every query field signed", api, "/api/zsly.php?act=log", logForm(), logForm(), kKey, true},
      {"a query value changed", api, "/api/zsly.php?act=log", logForm(), changedLog, kKey, false},
      {"an unsigned query field added", api, "/api/zsly.php?act=log", logForm(), extraField, kKey,
       false},
      {"another key", api, "/api/zsly.php?act=log", logForm(), logForm(), "another-key-of-21chr",
       false},
      {"cloud save: the blob is signed", s4, "/data.html?act=save4", save, save, kKey, true},
      {"cloud save: another blob sent", s4, "/data.html?act=save4", save, saveOtherBlob, kKey,
       false},
      {"cloud save: the blob left out of the signature", s4, "/data.html?act=save4",
       saveBlobUnsigned, saveBlobUnsigned, kKey, false},
      {"log upload: the body is not signed", api, "/api/zsly.php?act=uploadlog", uploadLog,
       uploadLog, kKey, true},
      {"log upload: a signature over the body", api, "/api/zsly.php?act=uploadlog",
       uploadLogBodySigned, uploadLog, kKey, false},
      {"level save: the body is not signed", api, "/api/level.php?act=savelevel", saveLevel,
       saveLevelOtherBody, kKey, true},
      {"game login: sip is not signed", s4, "/server.html?act=login", gameLogin, gameLoginSip, kKey,
       true},
  };
  for (const Case& c : cases) {
    std::string target = c.path + c.sent.extraQuery;
    for (const auto& [k, v] : c.sent.fields) target += "&" + k + "=" + engine::formEscape(v);
    target += "&sign=" + c.signedAs.sign(c.key);
    auto r = testing::postTo(f.server->port(), c.host, target, c.sent.bodyText());
    ASSERT_TRUE(r) << c.what;
    EXPECT_EQ(r->status, 200) << c.what;  // a refusal is an answer, not an HTTP error
    auto sep = r->body.find("|&&|");
    ASSERT_NE(sep, std::string::npos) << c.what;
    auto json = engine::parseJson(r->body.substr(0, sep));
    ASSERT_TRUE(json) << c.what;
    EXPECT_EQ((*json)["code"] == kBadSignCode, !c.accepted) << c.what << ": " << r->body;
    auto journal = f.server->journal();
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.back().signOk, c.accepted) << c.what;
  }
}

TEST_F(ServerStandinTest, RepliesAreSignedWithTheRequestTimeAndCachedRoutesWithZero) {
  Reply r = f.post(testing::apiHost(), "/api/zsly.php?act=log", logForm());
  ASSERT_EQ(r.status, 200);
  EXPECT_EQ(r.text, r.body + "|&&|" + r.signature);
  EXPECT_EQ(r.signature, md5(r.body + "1700000000" + kKey));
  EXPECT_EQ(r.json["code"], 1);

  // A refused signature is signed too, so the client can read its code.
  Form bad = logForm();
  bad.extraQuery = "&sign=" + std::string(32, '0');
  auto raw = testing::postTo(f.server->port(), testing::apiHost(),
                             "/api/zsly.php?act=log" + bad.query(), "");
  ASSERT_TRUE(raw);
  auto sep = raw->body.find("|&&|");
  ASSERT_NE(sep, std::string::npos);
  EXPECT_EQ(raw->body.substr(sep + 4), md5(raw->body.substr(0, sep) + "1700000000" + kKey));

  Form excel;
  excel.fields = {{"time", "0"}, {"code", "quillmoorv101"}, {"updtime", "0"}};
  r = f.post(testing::memberHost(), "/servers.html?act=gameexcel", excel);
  EXPECT_EQ(r.signature, md5(r.body + "0" + kKey));
  EXPECT_EQ(r.json["code"], 1);
  // The client's updtime equal to the table's: code 0, use the cache.
  excel.fields["updtime"] = std::to_string(r.json["updtime"].get<std::int64_t>());
  EXPECT_EQ(f.post(testing::memberHost(), "/servers.html?act=gameexcel", excel).json["code"], 0);
  excel.fields["updtime"] = "17";
  EXPECT_EQ(f.post(testing::memberHost(), "/servers.html?act=gameexcel", excel).json["code"], 1);
  excel.fields["code"] = "nosuchtable";
  EXPECT_EQ(f.post(testing::memberHost(), "/servers.html?act=gameexcel", excel).json["code"], -1);
}

TEST_F(ServerStandinTest, FirstHalfRoutesAnswerOnTheirHosts) {
  Form level;
  level.fields = {{"time", "0"}, {"code", "leveldata"}, {"updtime", "0"}};
  Reply r = f.post(testing::sdkHost(), "/api/level.php?act=getpass", level);
  EXPECT_EQ(r.json["code"], 1);
  EXPECT_FALSE(r.json["list"].empty());
  level.fields["updtime"] = std::to_string(r.json["updtime"].get<std::int64_t>());
  EXPECT_EQ(f.post(testing::sdkHost(), "/api/level.php?act=getpass", level).json["code"], 0);

  Form init;
  init.fields = {{"time", "9"}, {"pid", "2"}, {"pkg", "com.app"}};
  r = f.post(testing::sdkHost(), "/api/gameinit.php?act=init", init);
  EXPECT_EQ(r.json["code"], 1);
  EXPECT_EQ(r.json["otpion1"], 0);

  f.server->setClock(1767323045);  // Fri 2026-01-02 03:04:05 UTC
  Form date;
  date.fields = {{"time", "9"}, {"sid", ""}, {"uid", ""}};
  r = f.post(testing::apiHost(), "/api/date.php?", date);
  EXPECT_EQ(r.json["systime"], 1767323045);
  EXPECT_EQ(r.json["dend"], 1767398400);  // Sat 2026-01-03 00:00
  EXPECT_EQ(r.json["wend"], 1767571200);  // Mon 2026-01-05 00:00
  EXPECT_EQ(r.json["mend"], 1769904000);  // Sun 2026-02-01 00:00

  Form ver;
  ver.fields = {{"time", "9"}, {"level", "0"}};
  r = f.post(testing::apiHost(), "/api/zsly.php?act=verlist", ver);
  EXPECT_EQ(r.body.front(), '[');  // the version list is a bare array
  EXPECT_EQ(r.signature, md5(r.body + "9" + kKey));

  Form feedback;
  feedback.fields = {{"time", "9"}, {"msg", "hello"}, {"mail", ""}};
  EXPECT_EQ(f.post(testing::apiHost(), "/api/feedback.php?act=feedback", feedback).json["code"], 1);

  // A host that is none of the framework's gets an HTTP 404, and is journaled.
  EXPECT_EQ(f.post("elsewhere.test", "/api/zsly.php?act=log", logForm()).status, 404);
  EXPECT_EQ(f.server->count("unknown"), 1u);
  EXPECT_EQ(f.server->count("sdkUrl"), 1u);
  EXPECT_EQ(f.server->count("gamelevelurl"), 2u);
  auto journal = f.server->journal("getdate");
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_EQ(journal[0].host, testing::apiHost());
  EXPECT_EQ(journal[0].path, "/api/date.php");
  EXPECT_EQ(journal[0].query, date.query());
}

TEST_F(ServerStandinTest, EachFaultSwitchChangesOnlyItsRoute) {
  using K = ServerFault::Kind;
  struct Case {
    K kind;
    std::function<void(const Reply&)> check;
  };
  const std::string time = "1700000000";
  const Case cases[] = {
      {K::HttpStatus, [](const Reply& r) { EXPECT_EQ(r.status, 503); }},
      {K::EmptyBody,
       [](const Reply& r) {
         EXPECT_EQ(r.status, 200);
         EXPECT_EQ(r.text, "");
       }},
      {K::BadSignature,
       [&](const Reply& r) {
         EXPECT_EQ(r.json["code"], 1);  // the real body
         EXPECT_EQ(r.signature.size(), 32u);
         EXPECT_NE(r.signature, md5(r.body + time + kKey));
       }},
      {K::NotJson,
       [&](const Reply& r) {
         EXPECT_EQ(r.signature, md5(r.body + time + kKey));
         EXPECT_TRUE(r.json.is_null());
         EXPECT_FALSE(r.body.empty());
       }},
      {K::ArrayBody,
       [&](const Reply& r) {
         EXPECT_EQ(r.signature, md5(r.body + time + kKey));
         EXPECT_TRUE(r.json.is_array());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    ServerFault fault;
    fault.kind = c.kind;
    fault.status = 503;
    fault.times = 1;
    f.server->setFault("log", fault);
    // Another route is untouched.
    Form feedback;
    feedback.fields = {{"time", "1"}, {"msg", "m"}};
    EXPECT_EQ(f.post(testing::apiHost(), "/api/feedback.php?act=feedback", feedback).json["code"],
              1);
    c.check(f.post(testing::apiHost(), "/api/zsly.php?act=log", logForm()));
    // `times` 1: the next request is answered normally again.
    EXPECT_EQ(f.post(testing::apiHost(), "/api/zsly.php?act=log", logForm()).json["code"], 1);
  }
}

TEST_F(ServerStandinTest, ADelayHoldsTheAnswerPastTheClientsTimeout) {
  ServerFault fault;
  fault.kind = ServerFault::Kind::Delay;
  fault.seconds = 30;  // cut short when the fixture stops the server
  fault.times = 1;
  f.server->setFault("log", fault);
  Reply r = f.post(testing::apiHost(), "/api/zsly.php?act=log", logForm(), 0.2);
  EXPECT_EQ(r.status, 0);  // no answer in time
  EXPECT_EQ(f.server->count("log"), 1u);
}

TEST_F(ServerStandinTest, ScriptedAnswersReplaceTheRouteForEachCode) {
  Form login;
  login.fields = {{"time", "3"}, {"mname", "u"}, {"pass", "p"}};
  for (int code : {-1, -2, -3, -4, 0, 2}) {
    f.server->setAnswer("loginurl", {{"code", code}, {"t", "tok"}});
    Reply r = f.post(testing::memberHost(), "/user.html?act=login", login);
    EXPECT_EQ(r.json["code"], code);
    EXPECT_EQ(r.signature, md5(r.body + "3" + kKey));
  }
  f.server->clearAnswers("loginurl");
  // One-shot answers come first, in order, then the route's own answer.
  f.server->pushAnswer("loginurl", {{"code", 2}});
  f.server->pushAnswer("loginurl", engine::Json::array({1, 2}));
  EXPECT_EQ(f.post(testing::memberHost(), "/user.html?act=login", login).json["code"], 2);
  EXPECT_EQ(f.post(testing::memberHost(), "/user.html?act=login", login).body, "[1,2]");
  EXPECT_EQ(f.post(testing::memberHost(), "/user.html?act=login", login).json["code"], -1);
}

TEST_F(ServerStandinTest, ConfigDocumentsAreCheckedWholeBeforeAnyChange) {
  struct Case {
    const char* text;
    const char* error;  // part of the message; null: accepted
  };
  const Case cases[] = {
      {R"({"answers": {"sdkUrl": {"code": 1, "otpion1": 1}},
           "faults": {"log": {"kind": "status", "status": 500, "times": 2}},
           "staticFaults": {"networktest": "trickle"},
           "tables": {"t1": {"code": 1, "updtime": 5, "data": []}}, "clock": 1767225600})",
       nullptr},
      {R"({"answers": {"nosuch": {"code": 1}}})", "answers.nosuch: unknown route"},
      {R"({"faults": {"log": {"kind": "slow"}}})", "faults.log.kind"},
      {R"({"faults": {"log": {"kind": "status", "status": 42}}})", "faults.log.status"},
      {R"({"faults": {"log": {"status": 500}}})", "faults.log.kind: missing"},
      {R"({"staticFaults": {"x": "sometimes"}})", "staticFaults.x"},
      {R"({"answers": {"sdkUrl": [{"code": 1}, 3]}})", "answers.sdkUrl[1]"},
      {R"({"answers": {"sdkUrl": {"code": -1}}, "colour": 1})", "colour: unknown key"},
  };
  for (const Case& c : cases) {
    std::string err;
    auto json = engine::parseJson(c.text);
    ASSERT_TRUE(json) << c.text;
    bool ok = f.server->applyConfig(*json, &err);
    EXPECT_EQ(ok, c.error == nullptr) << c.text << " -> " << err;
    if (c.error) {
      EXPECT_NE(err.find(c.error), std::string::npos) << err;
    }
  }
  // The first document took effect; the last one, refused, changed nothing.
  Form init;
  init.fields = {{"time", "1"}};
  EXPECT_EQ(f.post(testing::sdkHost(), "/api/gameinit.php?act=init", init).json["otpion1"], 1);
  EXPECT_EQ(f.post(testing::apiHost(), "/api/zsly.php?act=log", logForm()).status, 500);
  EXPECT_EQ(f.post(testing::apiHost(), "/api/zsly.php?act=log", logForm()).status, 500);
  EXPECT_EQ(f.post(testing::apiHost(), "/api/zsly.php?act=log", logForm()).status, 200);
  Form t1;
  t1.fields = {{"time", "0"}, {"code", "t1"}, {"updtime", "5"}};
  EXPECT_EQ(f.post(testing::memberHost(), "/servers.html?act=gameexcel", t1).json["code"], 0);
}

TEST(ServerStandinStartTest, ConfigHostsReplaceTheGivenOnesBeforeTheStartOnly) {
  ServerStandinOptions o;
  o.signKey = kKey;
  o.hosts = testing::kHosts;
  ServerStandin server(o);
  struct Case {
    const char* text;
    const char* error;  // part of the message; null: accepted
  };
  const Case refused[] = {
      {R"({"hosts": {"name": "cm", "domain": "other.test"}})", "hosts: expected the three"},
      {R"({"hosts": {"name": "cm", "domain": "other.test", "sdkHost": ""}})",
       "hosts: expected the three"},
      {R"({"hosts": {"name": "cm", "domain": "other.test", "sdkHost": 7}})",
       "hosts.sdkHost: expected a text"},
      {R"({"hosts": {"name": "cm", "port": "1"}})", "hosts.port: unknown key"},
      {R"({"hosts": ["cm"]})", "hosts: expected an object"},
  };
  for (const Case& c : refused) {
    std::string err;
    EXPECT_FALSE(server.applyConfig(*engine::parseJson(c.text), &err)) << c.text;
    EXPECT_NE(err.find(c.error), std::string::npos) << err;
    EXPECT_EQ(server.options().hosts.name, "kyp") << "a refused document changes nothing";
  }
  std::string err;
  const std::string good =
      R"({"hosts": {"name": "CM", "domain": "other.test", "sdkHost": "http://sdk.other.test/"}})";
  ASSERT_TRUE(server.applyConfig(*engine::parseJson(good), &err)) << err;
  ASSERT_TRUE(server.start(&err)) << err;
  // Requests are routed on the configured names, as the settings would have them.
  auto route = [&](const std::string& host, const std::string& pathAndAct) {
    testing::postTo(server.port(), host, pathAndAct + logForm().query(), "");
    const auto journal = server.journal();
    return journal.empty() ? std::string() : journal.back().route;
  };
  EXPECT_EQ(route("api.cm.other.test", "/api/zsly.php?act=log"), "log");
  EXPECT_EQ(route("sdk.other.test", "/api/gameinit.php?act=init"), "sdkUrl");
  EXPECT_EQ(route(testing::apiHost(), "/api/zsly.php?act=log"), "unknown");
  // Serving, the names stay.
  EXPECT_FALSE(server.applyConfig(*engine::parseJson(good), &err));
  EXPECT_NE(err.find("while serving"), std::string::npos) << err;
}

TEST(ServerStandinStartTest, RefusesAKeyThatIsNot21AsciiCharacters) {
  for (const char* key : {"", "short", "0123456789012345678901", "01234567890123456789 ",
                          "0123456789012345678\xc3\xa9"}) {
    ServerStandinOptions o;
    o.signKey = key;
    o.hosts = testing::kHosts;
    ServerStandin s(o);
    std::string err;
    EXPECT_FALSE(s.start(&err)) << key;
    EXPECT_NE(err.find("21"), std::string::npos);
  }
}

}  // namespace
}  // namespace standins

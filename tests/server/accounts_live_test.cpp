// Accounts, the game-server login, cloud saves, rankings, gift codes, level windows and
// orders against the server stand-in over loopback.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/codec/base64.h"
#include "engine/codec/gzip.h"
#include "live_server.h"
#include "server/Config.h"
#include "server/ErrorCode.h"
#include "server/ReplyText.h"
#include "server/ServerConfig.h"
#include "tests/support/raw_listener.h"

namespace {

using server_test::LiveServer;
using server_test::Result;
using standins::ServerFault;

std::map<std::string, std::string> Fields(const std::string& text) {
  std::map<std::string, std::string> m;
  for (auto& [k, v] : standins::parseFormText(text)) m.emplace(k, v);
  return m;
}

struct TestRecord {
  std::string name;
  int level = 0;
  std::vector<int> items;
  bool operator==(const TestRecord&) const = default;
  friend void to_json(engine::Json& j, const TestRecord& r) {
    j = engine::Json{{"name", r.name}, {"level", r.level}, {"items", r.items}};
  }
  friend void from_json(const engine::Json& j, TestRecord& r) {
    j.at("name").get_to(r.name);
    j.at("level").get_to(r.level);
    j.at("items").get_to(r.items);
  }
};

class Accounts : public LiveServer {
 protected:
  void SetUp() override {
    LiveServer::SetUp();
    ServerConfig::cur_serverurl.clear();
  }
  void TearDown() override {
    ServerConfig::cur_serverurl.clear();
    Network::instance->server_list.reset();
    Network::instance->dicLevelData.clear();
    Network::instance->Pause = false;
    LiveServer::TearDown();
  }
  Network& net() { return *Network::instance; }
};

TEST_F(Accounts, ALoginWithAnEmptyPasswordSendsNothingAndNeverCallsBack) {
  Result r;
  net().Login("alice", "", r.callback());
  Advance(2);
  EXPECT_EQ(r.calls, 0);
  EXPECT_EQ(server_->count("loginurl"), 0u);
  EXPECT_TRUE(engine::recentLogContains("密码不能为空"));
}

TEST_F(Accounts, ARefusedLoginLeavesTheAccountUnchanged) {
  Result reg;
  net().Register("bob", "right", reg.callback());
  Settle();
  ASSERT_EQ(reg.code(), 1);
  const std::string tokenBefore = net().token;
  struct Case {
    const char* what;
    const char* name;
    const char* pwd;
    int code;
  };
  const Case cases[] = {
      {"no such account", "nobody", "x", -1},
      {"wrong password", "bob", "wrong", -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    net().userdata.username = "earlier";
    net().userdata.pwd = "earlier-pwd";
    Result r;
    net().Login(c.name, c.pwd, r.callback());
    Settle();
    EXPECT_EQ(r.calls, 1);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.code(), c.code);
    EXPECT_EQ(net().userdata.username, "earlier");
    EXPECT_EQ(net().userdata.pwd, "earlier-pwd");
    EXPECT_EQ(net().token, tokenBefore);
  }
}

TEST_F(Accounts, RegisterThenLoginFillTheTokenAndUserName) {
  Result reg;
  net().Register("carol", "pw-c", reg.callback());
  Settle();
  ASSERT_EQ(reg.code(), 1);
  EXPECT_EQ(net().userdata.username, "carol");
  const std::string regToken = net().token;
  EXPECT_FALSE(regToken.empty());
  // A second registration of the name is refused and stores nothing.
  Result again;
  net().userdata.username = "";
  net().Register("carol", "other", again.callback());
  Settle();
  EXPECT_EQ(again.code(), -2);
  EXPECT_EQ(net().userdata.username, "");
  EXPECT_TRUE(engine::recentLogContains("帐号已存在"));

  Result login;
  net().Login("carol", "pw-c", login.callback());
  Settle();
  ASSERT_EQ(login.code(), 1);
  EXPECT_EQ(net().userdata.username, "carol");
  EXPECT_EQ(net().userdata.pwd, "pw-c");
  EXPECT_EQ(net().userdata.scode, "s4");
  EXPECT_EQ(net().userdata.sid, "4");
  EXPECT_FALSE(net().token.empty());
  EXPECT_NE(net().token, regToken);
  const auto sent = Fields(server_->journal("loginurl").back().query);
  EXPECT_EQ(sent.at("lver"), Network::md5(Config::LverToken()));
  EXPECT_EQ(sent.at("token"), "");
  EXPECT_EQ(sent.at("gamecode"), "fernglade");
}

TEST_F(Accounts, TheGameServerLoginReachesS4WithTheEscapedIpAndGivesTheUid) {
  Result reg, login, list;
  net().Register("dave", "pw-d", reg.callback());
  Settle();
  net().Login("dave", "pw-d", login.callback());
  Settle();
  server_->pushAnswer("serlisturl",
                      {{"code", 1},
                       {"list", engine::Json::array({engine::Json{
                                    {"code", "s4"}, {"ip", "10.0.0.4 a&b"}, {"id", "44"}}})}});
  net().GetServerList(list.callback());
  Settle();
  ASSERT_TRUE(net().server_list);
  Result game;
  net().Login_Server("", game.callback());  // the login reply's server
  Settle();
  ASSERT_TRUE(game.ok);
  const auto entries = server_->journal("serloginurl");
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].host, "s4.cm.kypfw.test");
  EXPECT_NE(entries[0].query.find("act=login&sip=10.0.0.4+a%26b&"), std::string::npos)
      << entries[0].query;
  EXPECT_TRUE(entries[0].signOk);
  EXPECT_EQ(net().userdata.serip, "10.0.0.4 a&b");
  EXPECT_EQ(net().userdata.sid, "44");
  EXPECT_EQ(net().userdata.uid, "s4" + engine::jsonGetString(*game.obj, "uid"));
  EXPECT_FALSE(net().userdata.secret.empty());
}

TEST_F(Accounts, OnlyTheFirstS1OfTheServerAddressIsReplaced) {
  auto settings = std::make_unique<KypFWSettings>();
  settings->正式服服务器名称 = "s1s1";
  KypFWSettings::SetInstance(std::move(settings));
  net().server_list = engine::Json::array();
  Result r;
  net().Login_Server("s4", r.callback());
  EXPECT_EQ(ServerConfig::cur_serverurl, "http://s4.s1s1.kypfw.test/");
}

TEST_F(Accounts, ABadServerCodeSendsNothingAndKeepsTheServerAddress) {
  SignIn();
  const std::string before = ServerConfig::cur_serverurl;
  server_->clearJournal();
  for (const std::string& code : std::vector<std::string>{"s4.evil.test", "../s4", "s 4", "s4/x",
                                                          "s4@evil", std::string(64, 'a')}) {
    SCOPED_TRACE(code);
    Result r;
    net().Login_Server(code, r.callback());
    Step();
    EXPECT_EQ(r.calls, 1);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.errorcode(), ErrorCode::Fail);
    EXPECT_EQ(ServerConfig::cur_serverurl, before);
  }
  EXPECT_EQ(server_->journal().size(), 0u);
}

TEST_F(Accounts, TheGameServerLoginWithoutAServerListGivesEmpty) {
  Result r;
  net().Login_Server("s7", r.callback());
  EXPECT_EQ(r.calls, 1);
  EXPECT_EQ(r.errorcode(), ErrorCode::Empty);
  EXPECT_EQ(ServerConfig::cur_serverurl, "http://s7.cm.kypfw.test/");
}

TEST_F(Accounts, ACloudSaveTravelsInTheBodyUnderTheSignatureAndLoadsBackEqual) {
  SignIn();
  Result first;
  bool loaded = false;
  net().LoadData<TestRecord>(
      [&](bool ok, const Network::JObject& obj, const std::optional<TestRecord>& v) {
        loaded = true;
        EXPECT_TRUE(ok);
        EXPECT_FALSE(obj);  // no save on this server yet
        EXPECT_FALSE(v);
      });
  Settle();
  ASSERT_TRUE(loaded);
  EXPECT_FALSE(net().userdata.savepwd.empty());

  const TestRecord record{"Ada Lovelace & co", 7, {1, 2, 3}};
  Result save1, save2;
  net().SaveData(record, save1.callback());
  Settle();
  net().SaveData(record, save2.callback());
  Settle();
  ASSERT_EQ(save1.code(), 1);
  ASSERT_EQ(save2.code(), 1);
  const auto saves = server_->journal("savedataurl");
  ASSERT_EQ(saves.size(), 2u);
  std::vector<int> versions;
  for (const auto& e : saves) {
    const auto query = Fields(e.query);
    const auto body = Fields(e.body);
    EXPECT_FALSE(query.contains("gamedata_data"));
    ASSERT_TRUE(body.contains("gamedata_data"));
    EXPECT_EQ(Network::UnpackSave(body.at("gamedata_data")), engine::Json(record));
    EXPECT_TRUE(e.signOk);  // the signature covers the blob in its key's place
    EXPECT_EQ(query.at("gamedata_pwd"), net().userdata.savepwd);
    versions.push_back(std::stoi(query.at("gamedata_savever")));
  }
  EXPECT_EQ(versions[1], versions[0] + 1);

  std::optional<TestRecord> back;
  net().LoadData<TestRecord>(
      [&](bool ok, const Network::JObject&, const std::optional<TestRecord>& v) {
        EXPECT_TRUE(ok);
        back = v;
      });
  Settle();
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, record);
  EXPECT_EQ(net().userdata.savever, versions[1]);
}

TEST_F(Accounts, ALoadWhoseBlobIsLongComesBackEqual) {
  // A blob far above the length from which a reply's strings are taken out of its text
  // rather than parsed, with escapes in its record.
  SignIn();
  std::string name = "\"quoted\" \\ é 中 ";
  for (unsigned i = 0; name.size() < 400000; ++i) name += std::to_string(i * 2654435761u % 9973);
  const TestRecord record{name, 9, {4, 5}};
  const std::string blob = Network::PackSave(engine::Json(record));
  ASSERT_GT(blob.size(), 2 * ReplyText::LongString);
  server_->pushAnswer("loaddataurl", {{"code", 1},
                                      {"gamedata_savever", 12},
                                      {"gamedata_pwd", "pw12"},
                                      {"gamedata_data", blob},
                                      {"note", name}});
  std::optional<TestRecord> back;
  Network::JObject reply;
  net().LoadData<TestRecord>(
      [&](bool ok, const Network::JObject& obj, const std::optional<TestRecord>& v) {
        EXPECT_TRUE(ok);
        reply = obj;
        back = v;
      });
  Settle();
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, record);
  ASSERT_TRUE(reply);
  EXPECT_EQ(engine::jsonGetString(*reply, "gamedata_data"), blob);
  EXPECT_EQ(engine::jsonGetString(*reply, "note"), name);
  EXPECT_EQ(net().userdata.savever, 12);
}

TEST_F(Accounts, ASaveFromAnotherDeviceSessionIsRefusedAsSignedInElsewhere) {
  SignIn();
  net().userdata.secret = "an-earlier-secret";
  Result r;
  net().SaveData(TestRecord{"x", 1, {}}, r.callback());
  Settle();
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.errorcode(), ErrorCode::Resubmit);
  EXPECT_EQ(engine::jsonGetString(*r.obj, "error"), "此帐号已在其它设备登陆");
}

TEST_F(Accounts, ACloudSaveThatDoesNotUnpackFailsAfterTakingVersionAndPassword) {
  SignIn();
  const std::string notGzip = engine::base64Encode(std::string_view("plain text, not gzip"));
  const std::string tooBig =
      engine::base64Encode(*engine::gzipCompress(std::string(Network::SaveCap + 1, ' '), 9));
  for (const std::string& blob : {std::string("!!not base64!!"), notGzip, tooBig}) {
    SCOPED_TRACE(blob.substr(0, 20));
    server_->pushAnswer(
        "loaddataurl",
        {{"code", 1}, {"gamedata_savever", 41}, {"gamedata_pwd", "pw41"}, {"gamedata_data", blob}});
    int calls = 0;
    bool okFlag = true;
    Network::JObject obj;
    net().LoadData<TestRecord>(
        [&](bool ok, const Network::JObject& o, const std::optional<TestRecord>& v) {
          ++calls;
          okFlag = ok;
          obj = o;
          EXPECT_FALSE(v);
        });
    Settle();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(okFlag);
    EXPECT_EQ(engine::jsonGetInt(*obj, "errorcode"), ErrorCode::Fail);
    EXPECT_EQ(net().userdata.savever, 41);
    EXPECT_EQ(net().userdata.savepwd, "pw41");
    net().userdata.savever = 0;
    net().userdata.savepwd.clear();
  }
}

TEST_F(Accounts, RankingRepliesThatFailTheirCheckOrAreRefusedGiveFail) {
  SignIn();
  struct Case {
    const char* what;
    std::function<void()> script;
    int calls;
  };
  const Case cases[] = {
      {"tampered signature",
       [this] {
         server_->setFault("getpm", {ServerFault::Kind::BadSignature, 0, 0, 1});
       },
       1},
      {"separator in the body",
       [this] {
         server_->pushAnswer("getpm", {{"code", 1}, {"note", "a|&&|b"}});
       },
       1},
      {"code -1",
       [this] {
         server_->pushAnswer("getpm", {{"code", -1}});
       },
       1},
      {"code 0",
       [this] {
         server_->pushAnswer("getpm", {{"code", 0}});
       },
       0},
      {"code 2",
       [this] {
         server_->pushAnswer("getpm", {{"code", 2}});
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.script();
    Result r;
    net().GetPM(1, "", "", r.callback());
    Settle();
    EXPECT_EQ(r.calls, c.calls);
    if (r.calls) {
      EXPECT_FALSE(r.ok);
      EXPECT_EQ(r.errorcode(), ErrorCode::Fail);
    }
  }
  // A good page, and the defaults on the wire.
  Result up, good;
  net().UploadPM(1, 12, 1900000000, up.callback());
  Settle();
  EXPECT_TRUE(up.ok);
  EXPECT_TRUE(engine::recentLogContains("zl.html?act=uploadpm2&sip=127.0.0.1&ceng=12"));
  net().GetPM(1, "", "", good.callback());
  Settle();
  EXPECT_TRUE(good.ok);
  const auto sent = Fields(server_->journal("getpm").back().query);
  EXPECT_EQ(sent.at("needsum"), "0");
  EXPECT_EQ(sent.at("count"), "100");
  EXPECT_EQ(sent.at("start"), "0");
  EXPECT_EQ(sent.at("sid"), net().userdata.uid);
}

TEST_F(Accounts, GiftCodeRepliesThatDoNotEchoTheRequestIdFail) {
  SignIn();
  struct Case {
    const char* what;
    std::optional<engine::Json> answer;
    bool ok;
  };
  const Case cases[] = {
      {"echoed", std::nullopt, true},
      {"no cid", engine::Json{{"code", 1}}, false},
      {"other cid", engine::Json{{"code", 1}, {"cid", "12345"}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.answer) server_->pushAnswer("card_use", *c.answer);
    Result r;
    net().LibaoCard(c.ok ? "WELCOME2026" : "CHARMAKER", r.callback());
    Settle();
    EXPECT_EQ(r.calls, 1);
    EXPECT_EQ(r.ok, c.ok);
    if (!c.ok) {
      EXPECT_EQ(r.errorcode(), ErrorCode::Fail);
    }
  }
  EXPECT_EQ(Fields(server_->journal("card_use").back().query).at("cid"),
            std::to_string(server_test::kNow));
}

engine::Json Levels(std::initializer_list<int> nums) {
  engine::Json list = engine::Json::array();
  for (int n : nums) list.push_back({{"levelnum", n}, {"updtime", 100 + n}});
  return engine::Json{{"code", 1}, {"list", list}};
}

std::vector<int> Nums(const engine::Json& obj) {
  std::vector<int> out;
  for (const auto& e : obj.at("list")) out.push_back(e.at("levelnum").get<int>());
  return out;
}

TEST_F(Accounts, TheLevelWindowTrimsMergesAndSurvivesInTheCache) {
  net().dicLevelData["normal"] = Levels({7, 8, 9, 10, 11, 12, 13, 14, 15});
  engine::Json reply = Levels({9, 30});
  reply["list"][0]["updtime"] = 999;
  server_->pushAnswer("getlevel", reply);
  Result r;
  net().GetLevelConfig("normal", 10, 5, r.callback());
  // Levels 7 and 15 are dropped before the request goes.
  EXPECT_EQ(Nums(net().dicLevelData["normal"]), (std::vector<int>{8, 9, 10, 11, 12, 13, 14}));
  Settle();
  auto sent = Fields(server_->journal("getlevel").back().query);
  EXPECT_EQ(sent.at("lastend"), "14");
  EXPECT_EQ(sent.at("laststart"), "8");
  EXPECT_EQ(sent.at("updtime"), "114");
  ASSERT_TRUE(r.ok);
  // 9 is replaced in place, 30 appended.
  EXPECT_EQ(Nums(*r.obj), (std::vector<int>{8, 9, 10, 11, 12, 13, 14, 30}));
  EXPECT_EQ(net().GetLevelByNum("normal", 9)->at("updtime"), 999);

  // A new client finds the merged copy in the cache.
  net().dicLevelData.clear();
  Result again;
  net().GetLevelConfig("normal", 10, 5, again.callback());
  Settle();
  sent = Fields(server_->journal("getlevel").back().query);
  EXPECT_EQ(sent.at("lastend"), "14");
  EXPECT_EQ(sent.at("laststart"), "8");
  EXPECT_EQ(sent.at("updtime"), "999");

  // A tampered cache counts as none.
  net().dicLevelData.clear();
  {
    std::ofstream f(dir_ + "/normallevelDataV1", std::ios::app);
    f << "x";
  }
  Result third;
  net().GetLevelConfig("normal", 10, 5, third.callback());
  Settle();
  sent = Fields(server_->journal("getlevel").back().query);
  EXPECT_EQ(sent.at("lastend"), "-1");
  EXPECT_EQ(sent.at("laststart"), "9999999");
  EXPECT_EQ(sent.at("updtime"), "-1");
}

TEST_F(Accounts, AnOrderTravelsAsItsTextAndARepeatIsResubmit) {
  Network::Order order;
  EXPECT_EQ(order.ToString(), "2||scode||username||0||channel||1.0.0||订单号||||0||");
  Result r;
  net().NewPayOrder(order, r.callback());
  Settle();
  EXPECT_TRUE(r.ok);
  const auto sent = Fields(server_->journal("addorder").back().query);
  EXPECT_EQ(sent.at("ext"), order.ToString());
  EXPECT_EQ(sent.at("pid"), "Desktop");
  Result repeat;
  net().NewPayOrder(order, repeat.callback());
  Settle();
  EXPECT_FALSE(repeat.ok);
  EXPECT_EQ(repeat.errorcode(), ErrorCode::Resubmit);
}

TEST_F(Accounts, EachHandlerMapsTheServersCodes) {
  SignIn();
  const std::string nickname = net().userdata.nickname;
  struct Case {
    const char* what;
    const char* route;
    engine::Json answer;
    std::function<void(Network::Callback)> call;
    int calls;
    bool ok;
    int errorcode;       // when !ok
    const char* member;  // when ok: a member of the reply and its text
    const char* text;
  };
  Network& n = net();
  const Case cases[] = {
      {"nickname taken",
       "setnickname",
       {{"code", -1}},
       [&](Network::Callback cb) { n.SetNickname("Taken", cb); },
       1,
       false,
       ErrorCode::Exists,
       "",
       ""},
      {"nickname, no account",
       "setnickname",
       {{"code", -2}},
       [&](Network::Callback cb) { n.SetNickname("X", cb); },
       1,
       false,
       ErrorCode::NotExist,
       "",
       ""},
      {"nickname, unlisted code",
       "setnickname",
       {{"code", 3}},
       [&](Network::Callback cb) { n.SetNickname("X", cb); },
       0,
       false,
       0,
       "",
       ""},
      {"game login busy",
       "serloginurl",
       {{"code", -1}},
       [&](Network::Callback cb) { n.Login_Server("s4", cb); },
       1,
       false,
       ErrorCode::Busy,
       "",
       ""},
      {"game login banned",
       "serloginurl",
       {{"code", -3}},
       [&](Network::Callback cb) { n.Login_Server("s4", cb); },
       1,
       false,
       ErrorCode::Ban,
       "",
       ""},
      {"game login, no account",
       "serloginurl",
       {{"code", -4}},
       [&](Network::Callback cb) { n.Login_Server("s4", cb); },
       1,
       false,
       ErrorCode::NotExist,
       "",
       ""},
      {"game login, unlisted code",
       "serloginurl",
       {{"code", 7}},
       [&](Network::Callback cb) { n.Login_Server("s4", cb); },
       0,
       false,
       0,
       "",
       ""},
      {"gift code banned",
       "card_use",
       {{"code", -2}},
       [&](Network::Callback cb) { n.LibaoCard("X", cb); },
       1,
       false,
       ErrorCode::Ban,
       "",
       ""},
      {"gift code unknown",
       "card_use",
       {{"code", -4}},
       [&](Network::Callback cb) { n.LibaoCard("X", cb); },
       1,
       false,
       ErrorCode::NotExist,
       "",
       ""},
      {"no new activities",
       "huodongurl",
       {{"code", -1}},
       [&](Network::Callback cb) { n.GetHuodong(0, cb); },
       1,
       true,
       0,
       "info",
       "没有新的活动数据"},
      {"level save refused",
       "savelevel",
       {{"code", -1}},
       [&](Network::Callback cb) { n.SaveLevel("7", "data", cb); },
       1,
       true,
       0,
       "msg",
       "更新失败"},
      {"no level data",
       "getlevel",
       {{"code", -1}},
       [&](Network::Callback cb) { n.GetLevelConfig("fresh", 1, 5, cb); },
       1,
       true,
       0,
       "info",
       "无数据"},
      {"save refused with another ver",
       "savedataurl",
       {{"code", -2}, {"ver", "7"}},
       [&](Network::Callback cb) { n.SaveData(TestRecord{}, cb); },
       1,
       true,
       0,
       "ver",
       "7"},
      {"order, unlisted code",
       "addorder",
       {{"code", 0}},
       [&](Network::Callback cb) { n.NewPayOrder(Network::Order{}, cb); },
       0,
       false,
       0,
       "",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server_->pushAnswer(c.route, c.answer);
    Result r;
    c.call(r.callback());
    Settle();
    ASSERT_EQ(r.calls, c.calls);
    if (!c.calls) continue;
    EXPECT_EQ(r.ok, c.ok);
    if (!c.ok) {
      EXPECT_EQ(r.errorcode(), c.errorcode);
    } else {
      ASSERT_TRUE(r.obj);
      EXPECT_EQ(engine::jsonGetString(*r.obj, c.member), c.text);
    }
  }
  EXPECT_EQ(net().userdata.nickname, nickname);
  // A load answered -2.
  server_->pushAnswer("loaddataurl", {{"code", -2}});
  Network::JObject obj;
  net().LoadData<TestRecord>(
      [&](bool ok, const Network::JObject& o, const std::optional<TestRecord>&) {
        EXPECT_FALSE(ok);
        obj = o;
      });
  Settle();
  ASSERT_TRUE(obj);
  EXPECT_EQ(engine::jsonGetInt(*obj, "errorcode"), ErrorCode::NoNetwork);
  EXPECT_EQ(engine::jsonGetString(*obj, "error"), "您的网络不稳定,与服务器断开连接 1003");
}

TEST_F(Accounts, ARequestWithoutABaseAddressSendsNothingAndFailsAfterItsBudget) {
  // LoadData before any game-server login: 16 exchanges, each followed by 8 s.
  int calls = 0;
  Network::JObject obj;
  net().userdata.secret = "not-for-anyone";
  net().LoadData<TestRecord>(
      [&](bool ok, const Network::JObject& o, const std::optional<TestRecord>&) {
        ++calls;
        EXPECT_FALSE(ok);
        obj = o;
      });
  Advance(127);
  EXPECT_EQ(calls, 0);
  Advance(2);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(engine::jsonGetInt(*obj, "errorcode"), ErrorCode::NoNetwork);
  EXPECT_EQ(server_->journal().size(), 0u);
  EXPECT_FALSE(engine::recentLogContains("not-for-anyone"));
}

TEST_F(Accounts, TheRetryBudgetAgainstAClosedPort) {
  const int port = test_support::ClosedLoopbackPort();
  ASSERT_GT(port, 0);
  Network::ConfigureTransport("127.0.0.1:" + std::to_string(port));
  Result r;
  net().GetNotice(0, r.callback());  // retry 5: 6 exchanges, 48 s
  Advance(47);
  EXPECT_EQ(r.calls, 0);
  Advance(2);
  EXPECT_EQ(r.calls, 1);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.errorcode(), ErrorCode::NoNetwork);
}

}  // namespace

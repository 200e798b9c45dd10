// The stand-in's per-account routes: accounts, game-server login, cloud saves, rankings,
// gift codes, mail, levels and orders, and the state file that keeps them.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "tests/standins/server_test_support.h"

namespace standins {
namespace {

namespace fs = std::filesystem;
using engine::Json;
using testing::Form;
using testing::StandinFixture;

// The server is started with this token and a login must send its MD5 as lver.
constexpr const char* kLverToken = "ABC123XYZ";

// Gives every test a server on its own temporary directory. Resetting f and calling start() again
// is a restart on the same state file, which is how the tests check what is kept.
class ServerAccountsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    top = testing::makeTempDir("server_accounts_test");
    ASSERT_FALSE(top.empty());
    start();
  }
  void TearDown() override {
    // The server stops before its directory is removed, so it cannot write into a tree that is
    // being deleted.
    f.reset();
    fs::remove_all(top);
  }
  void start() {
    ServerStandinOptions o;
    o.stateFile = top / "state.json";
    o.lverToken = kLverToken;
    f = std::make_unique<StandinFixture>(o);
    ASSERT_TRUE(f->started) << f->startError;
    // A fixed clock, equal to the time field that call() sends, keeps replies that depend on time
    // the same from run to run.
    f->server->setClock(1767323045);
  }

  Json call(const std::string& host, const std::string& path,
            std::map<std::string, std::string> fields, std::map<std::string, std::string> body = {},
            std::map<std::string, std::string> signedBody = {}, std::string extra = "") {
    Form form;
    form.fields = std::move(fields);
    // emplace leaves an existing key alone, so a caller can pass its own time field and keep it.
    form.fields.emplace("time", "1767323045");
    form.body = std::move(body);
    form.signedBody = std::move(signedBody);
    form.extraQuery = std::move(extra);
    auto r = f->post(host, path, form);
    EXPECT_EQ(r.status, 200) << path;
    // A rejected signature would also come back with status 200, so it is ruled out here. The
    // codes that the tests compare then come from the route itself.
    EXPECT_NE(r.json["code"], kBadSignCode) << path;
    return r.json;
  }
  Json member(const std::string& act, std::map<std::string, std::string> fields) {
    // Registration and login live on the user page; the other actions used here, serlist2 and
    // huodongv2, go to the servers page.
    const std::string path =
        act == "reg" || act == "login" ? "/user.html?act=" : "/servers.html?act=";
    return call(testing::memberHost(), path + act, std::move(fields));
  }
  Json registerAccount(const std::string& name, const std::string& pass) {
    return member("reg", {{"mname", name}, {"pass", pass}, {"macode", name}});
  }
  Json login(const std::string& name, const std::string& pass, std::string lver = "") {
    // An empty lver stands for the right digest, so a test passes one just to see it refused.
    if (lver.empty()) lver = testing::md5(kLverToken);
    return member("login", {{"mname", name}, {"pass", pass}, {"lver", lver}});
  }
  Json game(const std::string& code, const std::string& pathAndAct,
            std::map<std::string, std::string> fields, std::map<std::string, std::string> body = {},
            std::map<std::string, std::string> signedBody = {}) {
    return call(testing::gameHost(code), pathAndAct, std::move(fields), std::move(body),
                std::move(signedBody), "&sip=127.0.0.1");
  }
  Json api(const std::string& pathAndAct, std::map<std::string, std::string> fields,
           std::map<std::string, std::string> body = {}) {
    return call(testing::apiHost(), pathAndAct, std::move(fields), std::move(body));
  }
  // Register, log in and log in on the game server s4: the secret.
  std::string signIn(const std::string& name) {
    // The reply is not checked here, but the login that follows returns 1 just for a registered
    // name with this password.
    registerAccount(name, "pw-" + name);
    EXPECT_EQ(login(name, "pw-" + name)["code"], 1);
    // Each game-server login makes the earlier secret of the account stale, so a second signIn for
    // the same name would spoil the secret of the first.
    return game("s4", "/server.html?act=login", {{"mname", name}, {"openid", "adid"}})["secret"];
  }
  Json save(const std::string& name, const std::string& secret, int ver, const std::string& pwd,
            const std::string& blob) {
    // The blob travels in the signed body, apart from the other fields. The reply's code tells
    // whether the secret, the password and the version were accepted.
    return game("s4", "/data.html?act=save4",
                {{"secret", secret},
                 {"mname", name},
                 {"gamedata_savever", std::to_string(ver)},
                 {"gamedata_pwd", pwd}},
                {}, {{"gamedata_data", blob}});
  }
  Json load(const std::string& name, const std::string& secret) {
    // The password is sent empty on purpose: load hands out gamedata_pwd, and a save must then
    // send that value back.
    return game("s4", "/data.html?act=load3", {{"secret", secret}, {"mname", name}, {"pwd", ""}});
  }

  fs::path top;
  std::unique_ptr<StandinFixture> f;
};

TEST_F(ServerAccountsTest, AccountsServerLoginAndCloudSavesSurviveARestart) {
  Json reg = registerAccount("ana", "pw secret+1");
  EXPECT_EQ(reg["code"], 1);
  EXPECT_FALSE(reg["t"].get<std::string>().empty());
  EXPECT_EQ(registerAccount("ana", "other")["code"], -2);
  EXPECT_EQ(registerAccount("bob", "")["code"], -1);

  EXPECT_EQ(login("nobody", "x")["code"], -1);
  EXPECT_EQ(login("ana", "wrong")["code"], -2);
  // The password is right here, so -3 can come from lver alone. An unknown name gives -1 and a
  // wrong password -2.
  EXPECT_EQ(login("ana", "pw secret+1", testing::md5("OTHER0000"))["code"], -3);
  Json in = login("ana", "pw secret+1");
  EXPECT_EQ(in["code"], 1);
  EXPECT_EQ(in["scode"], "s4");
  EXPECT_EQ(in["sid"], "4");

  Json list = member("serlist2", {{"macode", "ana"}});
  ASSERT_EQ(list["list"].size(), 2u);
  EXPECT_EQ(list["list"][0]["code"], "s4");
  EXPECT_EQ(list["list"][0]["ip"], "127.0.0.1");

  EXPECT_EQ(game("s4", "/server.html?act=login", {{"mname", "nobody"}})["code"], -4);
  Json gs = game("s4", "/server.html?act=login", {{"mname", "ana"}, {"openid", "adid"}});
  EXPECT_EQ(gs["code"], 1);
  EXPECT_EQ(gs["uid"], "10001");
  const std::string secret = gs["secret"];

  Json first = load("ana", secret);
  EXPECT_EQ(first["code"], -1);  // no save yet, but a save password
  const std::string pwd = first["gamedata_pwd"];
  EXPECT_FALSE(pwd.empty());
  const std::string blob = "H4sIAAAAAAAA/+s=";  // Base64 with '+', '/' and '='
  // A version must be greater than the stored one. Version 1 is taken once and refused the second
  // time with -4.
  EXPECT_EQ(save("ana", secret, 1, pwd, blob)["code"], 1);
  EXPECT_EQ(save("ana", secret, 1, pwd, "b2xk")["code"], -4);  // not newer than the stored one
  // Version 2 would be new enough, so -3 is about the password. The next save uses version 2 again
  // and succeeds, which shows that a refused save does not move the stored version.
  EXPECT_EQ(save("ana", secret, 2, "wrong", "b2xk")["code"], -3);
  EXPECT_EQ(save("ana", secret, 2, pwd, blob + "AA==")["code"], 1);
  Json back = load("ana", secret);
  EXPECT_EQ(back["code"], 1);
  EXPECT_EQ(back["gamedata_data"], blob + "AA==");
  EXPECT_EQ(back["gamedata_savever"], 2);
  EXPECT_EQ(back["gamedata_pwd"], pwd);

  // A later game-server login (another device) makes the earlier secret stale.
  const std::string secret2 =
      game("s4", "/server.html?act=login", {{"mname", "ana"}, {"openid", "adid"}})["secret"];
  // Version and password are both good here, so the stale secret is the reason for -2.
  Json stale = save("ana", secret, 3, pwd, "eA==");
  EXPECT_EQ(stale["code"], -2);
  EXPECT_EQ(stale["ver"], "1");
  EXPECT_EQ(load("ana", secret)["code"], -2);
  // Another server has its own save.
  EXPECT_EQ(game("s5", "/data.html?act=load3", {{"secret", secret2}, {"mname", "ana"}})["code"],
            -2);

  EXPECT_EQ(game("s4", "/nickname.html?act=setnickname",
                 {{"nickname", "Hero"}, {"uname", "ana"}})["code"],
            1);
  // A second account on the same server, needed to show that a nickname already in use gives -1,
  // while an account that does not exist gives -2.
  signIn("cy");
  EXPECT_EQ(
      game("s4", "/nickname.html?act=setnickname", {{"nickname", "Hero"}, {"uname", "cy"}})["code"],
      -1);
  EXPECT_EQ(
      game("s4", "/nickname.html?act=setnickname", {{"nickname", "X"}, {"uname", "zed"}})["code"],
      -2);

  // Restarted on the same state file: the accounts, the nickname and the save are kept.
  f.reset();
  // Read after the server is gone, so the file holds its final state.
  std::ifstream in_file(top / "state.json");
  std::stringstream text;
  text << in_file.rdbuf();
  EXPECT_NE(text.str().find("10001"), std::string::npos);
  EXPECT_EQ(text.str().find("pw secret+1"), std::string::npos);  // no password in the clear
  EXPECT_EQ(fs::status(top / "state.json").permissions() & fs::perms::others_read, fs::perms::none);
  start();
  EXPECT_EQ(login("ana", "pw secret+1")["code"], 1);
  // The secret is from before the restart, so the game-server login is kept in the file as well as
  // the save.
  Json again = load("ana", secret2);
  EXPECT_EQ(again["code"], 1);
  EXPECT_EQ(again["gamedata_data"], blob + "AA==");
  Json relog = game("s4", "/server.html?act=login", {{"mname", "ana"}, {"openid", "adid"}});
  EXPECT_EQ(relog["nickname"], "Hero");
  EXPECT_EQ(registerAccount("ana", "x")["code"], -2);
  EXPECT_EQ(registerAccount("dee", "x")["code"], 1);
  // The uid counter is kept too: ana has 10001, cy took 10002 before the restart, and dee gets
  // 10003. The refused registrations used up no number.
  EXPECT_EQ(game("s4", "/server.html?act=login", {{"mname", "dee"}})["uid"], "10003");
}

TEST_F(ServerAccountsTest, ABrokenStateFileStopsTheStart) {
  f.reset();
  // Valid JSON of the wrong shape, as accounts is a number. The temporary stream closes at the end
  // of the statement, so the text is on disk before the server reads it.
  std::ofstream(top / "state.json") << R"({"version": 1, "accounts": 3})";
  ServerStandinOptions o;
  o.stateFile = top / "state.json";
  StandinFixture broken(o);
  EXPECT_FALSE(broken.started);
  EXPECT_NE(broken.startError.find("state.json"), std::string::npos);
  // The file is left as it was for someone to look at.
  std::ifstream kept(top / "state.json");
  std::string line;
  std::getline(kept, line);
  EXPECT_EQ(line, R"({"version": 1, "accounts": 3})");
}

TEST_F(ServerAccountsTest, CloudSavesOfEveryAllowedSizeAreStoredAndLoadedBack) {
  const std::string secret = signIn("big");
  const std::string pwd = load("big", secret)["gamedata_pwd"];
  // Base64 text as the client sends it, '+' and '/' included; the body holds it escaped.
  int ver = 0;
  for (std::size_t size : {std::size_t{12878}, std::size_t{1} << 20, std::size_t{5} << 20}) {
    SCOPED_TRACE(size);
    std::string blob(size, 'A');
    // Walks the eight characters with a step of 7, giving A, /, +, 9 and so on, and shifts by one
    // every 64 characters: position 64 is Z, not A. A lost or swapped 64-character block therefore
    // shows. One character in four is '+' or '/', and percent-escaping those makes the body half
    // as long again.
    for (std::size_t i = 0; i < size; ++i) blob[i] = "AZaz09+/"[(i * 7 + i / 64) % 8];
    // The version rises with each size, because a save that is not newer is refused.
    EXPECT_EQ(save("big", secret, ++ver, pwd, blob)["code"], 1);
    Json back = load("big", secret);
    EXPECT_EQ(back["code"], 1);
    // A plain comparison, since EXPECT_EQ would print megabytes of text on a mismatch.
    EXPECT_TRUE(back["gamedata_data"] == blob);
  }
  // And kept across a restart.
  f.reset();
  start();
  EXPECT_EQ(load("big", secret)["gamedata_savever"], ver);
}

TEST_F(ServerAccountsTest, LeftoversOfInterruptedStateWritesGoWhenTheirWriterIsGone) {
  f.reset();
  const pid_t gone = fork();  // a writer that has exited
  // _exit skips the exit handlers and the stdio buffers the child copied from the test process,
  // which would otherwise run or be written twice.
  if (gone == 0) _exit(0);
  ASSERT_GT(gone, 0);
  // Reaps the child. Until then it is a zombie whose process number still exists, and its files
  // would look as if their writer were alive.
  ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
  const std::string self = std::to_string(getpid());  // a writer still running
  struct Case {
    std::string name;
    bool stays;
  };
  // A leftover is named after the state file, then the writer's process number, then a counter.
  // 99999999999 does not fit a 32-bit process number, so it must count as gone rather than wrap to
  // the number of some other process.
  const Case cases[] = {
      {"state.json.tmp-" + std::to_string(gone) + "-0", false},
      {"state.json.tmp-" + std::to_string(gone) + "-17", false},
      {"state.json.tmp-99999999999-1", false},  // no process has such a number
      {"state.json.tmp-" + self + "-3", true},
      {"other.json.tmp-" + std::to_string(gone) + "-0", true},  // another file's
      {"state.json.tmp-x-1", true},                             // not the writer's name
      {"state.json.damaged-1", true},
  };
  for (const Case& c : cases) std::ofstream(top / c.name) << "partial";
  // The clean-up is part of starting the server, so the files have to be in place before this
  // call.
  start();
  for (const Case& c : cases) EXPECT_EQ(fs::exists(top / c.name), c.stays) << c.name;
}

TEST_F(ServerAccountsTest, RankingsPerPeriodCountryAndServer) {
  const std::int64_t week = 1767571200;  // the running week's end
  struct Up {
    const char* sid;
    const char* country;
    int ceng;
    std::int64_t end;
    const char* server;
  };
  // Five players upload to s4 or s5 and one of them uploads twice. For s4 and the running week
  // this leaves 9, 7 and 5: the 3 does not replace the 5, the 99 belongs to an earlier period, and
  // the 50 belongs to s5.
  const Up ups[] = {
      {"s410001", "US", 5, week, "s4"},        {"s410002", "FR", 9, week, "s4"},
      {"s410003", "US", 7, week, "s4"},        {"s410001", "US", 3, week, "s4"},  // lower: kept 5
      {"s410004", "US", 99, 1767000000, "s4"}, {"s510005", "US", 50, week, "s5"},
  };
  for (const Up& u : ups) {
    EXPECT_EQ(game(u.server, "/zl.html?act=uploadpm2",
                   {{"ceng", std::to_string(u.ceng)},
                    {"pmtype", "1"},
                    {"sid", u.sid},
                    {"nickname", u.sid},
                    {"country", u.country},
                    {"continent", u.country == std::string("FR") ? "EU" : "NA"},
                    {"end", std::to_string(u.end)}})["code"],
              1);
  }
  // Keeps the order of the reply, so the comparisons below check the ranking as well as the
  // filter.
  auto ids = [](const Json& reply) {
    std::vector<std::string> out;
    for (const Json& row : reply["list"]) out.push_back(row["sid"]);
    return out;
  };
  Json all = game("s4", "/zl.html?act=getpm2",
                  {{"pmtype", "1"},
                   {"country", ""},
                   {"continent", ""},
                   {"needsum", "1"},
                   {"count", "100"},
                   {"start", "0"},
                   {"sid", "s410003"}});
  EXPECT_EQ(ids(all), (std::vector<std::string>{"s410002", "s410003", "s410001"}));
  // The sum counts the three players of this server and period. The rank starts at 1, so s410003
  // with 7 is second, behind 9.
  EXPECT_EQ(all["sum"], 3);
  EXPECT_EQ(all["myrank"], 2);
  Json us =
      game("s4", "/zl.html?act=getpm2",
           {{"pmtype", "1"}, {"country", "US"}, {"needsum", "0"}, {"count", "1"}, {"start", "1"}});
  EXPECT_EQ(ids(us), (std::vector<std::string>{"s410001"}));  // the second US row
  EXPECT_FALSE(us.contains("sum"));
  Json eu = game("s4", "/zl.html?act=getpm2", {{"pmtype", "1"}, {"continent", "EU"}});
  EXPECT_EQ(ids(eu), (std::vector<std::string>{"s410002"}));
  Json hist = game("s4", "/zl.html?act=getpmhist2", {{"pmtype", "1"}, {"end", "1767000000"}});
  EXPECT_EQ(ids(hist), (std::vector<std::string>{"s410004"}));
  // The asking player, with 7, is left out of its own match list. For a level of 6 that leaves 5
  // and 9, and both fit into the count of 2.
  Json match = game("s4", "/zl.html?act=getmatch",
                    {{"pmtype", "1"}, {"ceng", "6"}, {"count", "2"}, {"sid", "s410003"}});
  EXPECT_EQ(ids(match), (std::vector<std::string>{"s410001", "s410002"}));
  // An upload without a player or a period end is refused.
  EXPECT_EQ(game("s4", "/zl.html?act=uploadpm2", {{"ceng", "1"}, {"pmtype", "1"}})["code"], -1);
}

TEST_F(ServerAccountsTest, GiftCodesMailActivitiesLevelsAndOrders) {
  signIn("ana");
  Json card = api("/api/ddl_card.php?act=use3", {{"scode", "s4"},
                                                 {"userid", "s410001"},
                                                 {"mac", "ana"},
                                                 {"code", "WELCOME2026"},
                                                 {"cid", "1767323040"}});
  EXPECT_EQ(card["code"], 1);
  EXPECT_EQ(card["cid"], "1767323040");  // the request id echoed
  // The request id is a new one, yet the code is refused with -3, so a used code is remembered by
  // player and code and not by request.
  EXPECT_EQ(api("/api/ddl_card.php?act=use3",
                {{"userid", "s410001"}, {"code", "WELCOME2026"}, {"cid", "2"}})["code"],
            -3);
  EXPECT_EQ(api("/api/ddl_card.php?act=use3", {{"userid", "s410001"}, {"code", "NOPE"}})["code"],
            -4);

  // Entries are returned when they are newer than lasttime, so a client that sends the time of its
  // last entry gets an empty list.
  EXPECT_EQ(api("/api/mail.php?act=check", {{"lasttime", "0"}})["list"].size(), 1u);
  EXPECT_EQ(api("/api/mail.php?act=check", {{"lasttime", "1767225600"}})["list"].size(), 0u);
  EXPECT_EQ(api("/api/mail.php?act=gonggao", {{"scode", "all"}, {"lasttime", "0"}})["list"].size(),
            1u);
  EXPECT_EQ(member("huodongv2", {{"last", "0"}})["code"], 1);
  EXPECT_EQ(member("huodongv2", {{"last", "1767225600"}})["code"], -1);

  // The level window of start 10, limit 5 is levels 8 to 14.
  Json levels = api("/api/level.php?act=getlevel", {{"mode", "normal"},
                                                    {"start", "10"},
                                                    {"limit", "5"},
                                                    {"lastend", "-1"},
                                                    {"laststart", "9999999"},
                                                    {"updtime", "-1"}});
  ASSERT_EQ(levels["code"], 1);
  std::vector<int> nums;
  // The largest update time in the list becomes what the client claims to know in the next two
  // requests. The first request sent a held range whose start lies above its end, which covers no
  // level, so nothing was held back.
  std::int64_t newest = 0;
  for (const Json& e : levels["list"]) {
    nums.push_back(e["levelnum"]);
    newest = std::max<std::int64_t>(newest, e["updtime"]);
  }
  EXPECT_EQ(nums, (std::vector<int>{8, 9, 10, 11, 12, 13, 14}));
  // A client holding all of them, up to date: nothing new.
  EXPECT_EQ(api("/api/level.php?act=getlevel", {{"mode", "normal"},
                                                {"start", "10"},
                                                {"limit", "5"},
                                                {"lastend", "14"},
                                                {"laststart", "8"},
                                                {"updtime", std::to_string(newest)}})["code"],
            -1);
  // Holding 8 to 12 only: 13 and 14 come.
  Json more = api("/api/level.php?act=getlevel", {{"mode", "normal"},
                                                  {"start", "10"},
                                                  {"limit", "5"},
                                                  {"lastend", "12"},
                                                  {"laststart", "8"},
                                                  {"updtime", std::to_string(newest)}});
  // Levels 13 and 14 are no newer than the update time sent. Lying outside the held range 8 to 12
  // is enough for them to be returned.
  ASSERT_EQ(more["list"].size(), 2u);
  EXPECT_EQ(more["list"][0]["levelnum"], 13);

  // Holds quotes, '&', '+', a space and '%', which have a meaning in form encoding. One missed
  // escape would cut or change the text, and the comparison after loading would fail.
  const std::string ldata = "{\"a\":\"x&y+z %\"}";
  EXPECT_EQ(api("/api/level.php?act=savelevel", {{"id", "L7"}}, {{"ldata", ldata}})["code"], 1);
  Json loaded = api("/api/level.php?act=loadlevel", {{"id", "L7"}});
  EXPECT_EQ(loaded["ldata"], ldata);
  EXPECT_EQ(api("/api/level.php?act=loadlevel", {{"id", "L8"}})["code"], -1);

  // Fields are separated by a double bar and empty ones still count, so the order number ORD-1
  // stays the seventh field.
  const std::string ext = "2||s4||ana||0||channel||1.0.0||ORD-1||||0||";
  auto order = [&](const std::string& e) {
    return call(testing::orderHost(), "/order.html?act=add",
                {{"ext", e}, {"pkg", "com.app"}, {"ver", "1.0.0"}, {"pid", "Android"}});
  };
  EXPECT_EQ(order(ext)["code"], 1);
  EXPECT_EQ(order(ext)["code"], -1);  // the same order again
  // Three fields are too few to reach the order number, and the reply is -3 rather than the -1 of
  // a repeated order.
  EXPECT_EQ(order("2||s4||ana")["code"], -3);
}

}  // namespace
}  // namespace standins

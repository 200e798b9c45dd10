// The request scheme without a server: signed queries, the reply check, the redactor
// of logged URLs and replies, the response cache files and the built addresses.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/codec/file_io.h"
#include "engine/platform/services.h"
#include "engine/res/resources.h"
#include "server/Config.h"
#include "server/ErrorCode.h"
#include "server/LogRedactor.h"
#include "server/ServerConfig.h"
#include "server_env.h"

namespace {

using server_test::kKey;
using server_test::ServerEnv;
using server_test::Signed;

// Uses the environment as it is; the tests below only turn forms into queries and texts into
// objects, without a connection.
class RequestScheme : public ServerEnv {};

// Digests below were computed outside the program for the key "TestKey-0123456789abc".
TEST_F(RequestScheme, FormsGiveTheirSignedQueries) {
  struct Case {
    const char* name;
    // A list of pairs rather than a map, because a map would sort the keys and hide whether the
    // order of insertion matters.
    std::vector<std::pair<std::string, std::string>> fields;  // insertion order
    // Keys left out of the query text but still covered by the signature, so both sides must know
    // their values.
    std::vector<std::string> filter;
    std::string query;
  };
  // In the escaped row a space becomes +, & becomes %26 and the two UTF-8 bytes of the accented
  // letter become %C3%A9, while the digest is taken over the unescaped value. In the filtered row
  // gamedata_data is missing from the query, yet it still counts in the sign.
  const std::vector<Case> cases = {
      {"empty form: the key alone is signed", {}, {}, "&sign=4c2811a91124cfb9dba7373d22054b6c"},
      {"sorted by key, empty values kept",
       {{"time", "0"}, {"code", "Ridad"}, {"macode", ""}},
       {},
       "&code=Ridad&macode=&time=0&sign=fc7d2d68da6d575b997e81e03e03b5d6"},
      {"values escaped, the signature over the plain value",
       {{"time", "1700000000"}, {"msg", "a b&c=d/\xC3\xA9"}},
       {},
       "&msg=a+b%26c%3Dd%2F%C3%A9&time=1700000000&sign=ba98a221e45b1afe073a74314ed83429"},
      {"a filtered key is out of the query and in the signature",
       {{"time", "5"}, {"gamedata_data", "xyz"}, {"uname", "u"}},
       {"gamedata_data"},
       "&time=5&uname=u&sign=dce3b7c611aad571f752b198776b4a77"},
      {"insertion order does not matter",
       {{"b", "2"}, {"a", "1"}, {"c", "3"}},
       {},
       "&a=1&b=2&c=3&sign=98e72298f04f58e06fac91748637d688"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Network::Form form;
    for (const auto& [k, v] : c.fields) form[k] = v;
    EXPECT_EQ(Network::Form_to_Http(form, c.filter), c.query);
    // The form itself is left sorted.
    std::string previous;
    // Strictly ascending keys: the fields b, a, c must read back as a, b, c. The comparison starts
    // from the empty string, so a key has to be non-empty to pass.
    for (const auto& [k, v] : form) {
      EXPECT_LT(previous, k);
      previous = k;
    }
  }
}

// A reply is a body, the separator |&&| and a lower-case hex signature that depends on the
// request's time. The check gives an object or nothing, with no hint at which part failed.
TEST_F(RequestScheme, RepliesAreCheckedAgainstTheirRequestTime) {
  constexpr std::int64_t t = 1700000000;
  const std::string body = R"({"code":1})";
  struct Case {
    const char* name;
    std::string reply;
    std::int64_t time;
    // Asks for URL unescaping of the values; it comes after the check because the signature covers
    // the body as received.
    bool decode;
    const char* expect;  // compact JSON, or null for none
  };
  // The first row and the one signed for another time have the same body and differ only in the
  // digest, so the time alone decides. A separator inside the body is refused although a signature
  // follows. An array is accepted but wrapped, [1,2] becoming an object with the member list, so
  // callers get an object in either case.
  const std::vector<Case> cases = {
      {"valid", body + "|&&|46aee3e7af783af91c928829c0e23b41", t, false, R"({"code":1})"},
      {"empty signature piece", body + "|&&|", t, false, nullptr},
      {"separator inside the body",
       R"({"a":"x|&&|y"})"
       "|&&|f588ef24f99677c229718a23333c8cb9",
       t, false, nullptr},
      {"signed for another time", body + "|&&|1c59ff3ae0671de5349b58539eacd7a8", t, false, nullptr},
      {"upper-case signature", body + "|&&|46AEE3E7AF783AF91C928829C0E23B41", t, false, nullptr},
      {"non-JSON body", "not json|&&|a24e8e36d90b8001b4efbc5596c89686", t, false, nullptr},
      {"JSON that is not an object", "\"text\"|&&|fa36741b8fcc03a5b4c5900c9005e079", t, false,
       nullptr},
      {"empty reply", "", t, false, nullptr},
      {"no separator", body, t, false, nullptr},
      {"array body", "[1,2]|&&|4d1b475fcc5fffe523a1ef6377992db5", t, false, R"({"list":[1,2]})"},
      {"unescaped after the check when asked",
       R"({"msg":"a+b%21"})"
       "|&&|4e6047e7749b7a87c22254d5600e484b",
       0, true, R"({"msg":"a b!"})"},
      {"kept as received when not asked",
       R"({"msg":"a+b%21"})"
       "|&&|4e6047e7749b7a87c22254d5600e484b",
       0, false, R"({"msg":"a+b%21"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Network::JObject obj = Network::Http_to_JObject(c.reply, c.time, c.decode);
    if (!c.expect) {
      EXPECT_FALSE(obj.has_value());
    } else {
      ASSERT_TRUE(obj.has_value());
      EXPECT_EQ(engine::dumpJson(*obj), c.expect);
    }
  }
}

TEST(LogRedactor, CredentialValuesNeverReachTheLog) {
  struct Case {
    std::string in, out;
  };
  // A name must match as a whole: bypass and passport keep their values although they contain
  // pass. In a query the value ends at & or a space, and an empty one stays empty. In JSON the
  // number 123 is replaced by a quoted mask, an escaped quote does not end a string, and an empty
  // string is masked too. The row without a closing brace shows that the text need not be complete
  // JSON.
  const std::vector<Case> cases = {
      {"https://member.cm.kypfw.test/user.html?act=login&mname=u&pass=hunter2&macode=u",
       "https://member.cm.kypfw.test/user.html?act=login&mname=u&pass=***&macode=u"},
      {"&pwd=a&secret=b&gamedata_pwd=c&lver=d&token=e&bypass=f&passport=g",
       "&pwd=***&secret=***&gamedata_pwd=***&lver=***&token=***&bypass=f&passport=g"},
      {"?pass=&x=1", "?pass=&x=1"},
      {"request failed: pwd=abc def", "request failed: pwd=*** def"},
      {R"({"code":1,"secret":"s\"3","token":123,"t":"x","pwd" : "p"})",
       R"({"code":1,"secret":"***","token":"***","t":"x","pwd" : "***"})"},
      {R"({"password":"kept","pass":"")", R"({"password":"kept","pass":"***")"},
      {"nothing to hide", "nothing to hide"},
  };
  for (const Case& c : cases) EXPECT_EQ(LogRedactor::Redact(c.in), c.out) << c.in;
}

class ResponseCache : public ServerEnv {};

// Follows one object through SaveCache, the file on disk and both ways of reading it back.
TEST_F(ResponseCache, StoredObjectsComeBackSignedForTimeZero) {
  Network& net = *Network::instance;
  engine::Json obj = engine::Json::parse(R"({"code":1,"updtime":42,"s":"a+b"})");
  ASSERT_TRUE(net.SaveCache("Ridad", obj));
  // The file is the reply format signed for the time 0.
  auto bytes = engine::readFile(dir_ + "/Ridad");
  ASSERT_TRUE(bytes);
  // Compared byte for byte, which fixes the file format: files written earlier stay readable only
  // while it holds. The time is 0 because a stored file belongs to no request.
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), Signed(engine::dumpJson(obj), 0));
  Network::JObject back = net.GetCacheData("Ridad");
  ASSERT_TRUE(back);
  EXPECT_EQ(engine::jsonGetString(*back, "s"), "a b");  // unescaped when read
  EXPECT_EQ(net.GetCacheTime("Ridad"), 42);
  // A time of 0 means that there is no cache, the same answer as for a file that fails its check.
  EXPECT_EQ(net.GetCacheTime("Missing"), 0);
  EXPECT_FALSE(net.GetCacheData("Missing"));
  // A missing file is an ordinary case and must not be logged as a damaged one.
  EXPECT_FALSE(engine::recentLogContains("获取本地缓存结果异常"));
}

// A good file is saved first and then overwritten, so the refusal comes from the content and not
// from a missing file.
TEST_F(ResponseCache, ATamperedFileIsLoggedAndTreatedAsNoCache) {
  Network& net = *Network::instance;
  ASSERT_TRUE(net.SaveCache("Level", engine::Json::parse(R"({"code":1,"updtime":7})")));
  {
    std::string text = Signed(R"({"code":1,"updtime":8})", 0);
    // Swaps the last signature digit for a different one whatever it was: 0 becomes 1 and anything
    // else becomes 0. The body stays well formed, so only the signature check can refuse it.
    text[text.size() - 1] = text.back() == '0' ? '1' : '0';
    // The temporary stream closes at the end of the statement, so the bytes are on file before the
    // cache is read.
    std::ofstream(dir_ + "/Level", std::ios::binary) << text;
  }
  EXPECT_FALSE(net.GetCacheData("Level"));
  EXPECT_TRUE(engine::recentLogContains("获取本地缓存结果异常: Level"));
  // Neither the 7 saved first nor the 8 in the altered body may come through.
  EXPECT_EQ(net.GetCacheTime("Level"), 0);
}

TEST_F(ResponseCache, KeysArePlainFileNames) {
  Network& net = *Network::instance;
  // Two dots are refused even in the middle of a name, as in x..y. The key with a NUL byte is
  // built with its length, because a plain literal would end at the NUL and become the valid key
  // a.
  const std::vector<std::string> bad = {"",     "a/b",  "../escape",           "..",
                                        "a\\b", "x..y", std::string("a\0b", 3)};
  for (const std::string& key : bad) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(Network::IsCacheKey(key));
    EXPECT_FALSE(net.SaveCache(key, engine::Json::parse(R"({"code":1})")));
    EXPECT_FALSE(net.GetCacheData(key));
  }
  // This is where the key ../escape would have landed if it had been joined to the cache folder.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir_).parent_path() / "escape"));
  EXPECT_TRUE(std::filesystem::is_empty(dir_));
  EXPECT_TRUE(Network::IsCacheKey("Ridad.txt"));
}

TEST_F(ResponseCache, AFailedWriteKeepsTheLastGoodCache) {
  Network& net = *Network::instance;
  ASSERT_TRUE(net.SaveCache("Excel", engine::Json::parse(R"({"code":1,"updtime":1})")));
  // The fail point is global and makes the write stop before the new file replaces the old one. It
  // has to be set back to None, or later saves in the same process would fail as well.
  engine::setAtomicWriteFailPointForTest(engine::AtomicWriteFailPoint::BeforeRename);
  EXPECT_FALSE(net.SaveCache("Excel", engine::Json::parse(R"({"code":1,"updtime":2})")));
  engine::setAtomicWriteFailPointForTest(engine::AtomicWriteFailPoint::None);
  // The old time 1, not 2, shows that the refused save left the first file whole.
  EXPECT_EQ(net.GetCacheTime("Excel"), 1);
}

// Compares the dumped text, so the order of the members, errorcode before error, is part of what
// is checked.
TEST(FailureObject, DefaultMessage) {
  EXPECT_EQ(engine::dumpJson(Network::error_msg(ErrorCode::NoNetwork)),
            R"({"errorcode":-1,"error":"您的网络不稳定"})");
  EXPECT_EQ(engine::dumpJson(Network::error_msg(ErrorCode::Ban, "x")),
            R"({"errorcode":-7,"error":"x"})");
}

class Addresses : public ServerEnv {};

TEST_F(Addresses, BuiltFromTheSettingsAtEveryUse) {
  // No settings asset at all: the defaults.
  const std::filesystem::path root = engine::Resources::root();
  // The root must point to a folder without the asset before the settings are unloaded, so that
  // the next use finds nothing to load and falls back to the defaults.
  engine::Resources::setRoot(dir_ + "/no-resources");
  KypFWSettings::Unload();
  EXPECT_EQ(KypFWSettings::NullableInstance(), nullptr);
  EXPECT_EQ(Network::Timeout(), 8);
  EXPECT_EQ(Config::onlineUrl(), "https://api.cm.kypfw.test/");
  EXPECT_EQ(Config::log(), "https://api.cm.kypfw.test/api/zsly.php?act=log");
  EXPECT_EQ(Config::getdate(), "https://api.cm.kypfw.test/api/date.php?");
  EXPECT_EQ(Config::gameexcelurl(), "https://member.cm.kypfw.test/servers.html?act=gameexcel");
  EXPECT_EQ(Config::sdkUrl(), "https://sdk.kypfw.test/api/gameinit.php?act=init");
  EXPECT_EQ(Config::addorder(), "https://cm.kypfw.test/order.html?act=add");
  const std::string app = engine::platform::deviceInfo().appIdentifier;
  EXPECT_EQ(Config::staticUrl(), "https://cm.kypfw.test/uploadfiles/" + app + "/");
  EXPECT_EQ(ServerConfig::ServerUrlFor("s12"), "https://s12.cm.kypfw.test/");

  // A changed settings object takes effect on the next address.
  auto changed = std::make_unique<KypFWSettings>();
  // The name itself begins with s1, the same text that ServerUrlFor replaces in the address. For
  // s7 the result must be s7.s1x; replacing each match would give s7.s7x.
  changed->正式服服务器名称 = "s1x";
  changed->网络模块默认超时秒数 = 3;
  KypFWSettings::SetInstance(std::move(changed));
  setenv("CHARMAKER_SERVERSCHEME", "http", 1);
  EXPECT_EQ(Config::serverUrl(), "http://s1.s1x.kypfw.test/");
  EXPECT_EQ(ServerConfig::ServerUrlFor("s7"), "http://s7.s1x.kypfw.test/");  // the first only
  EXPECT_EQ(Network::Timeout(), 3);
  // The host is read from the environment at each call: the address built above turns empty as
  // soon as the variable is gone.
  unsetenv("CHARMAKER_SDKHOST");
  EXPECT_EQ(Config::sdkUrl(), "");
  // The resource root is shared by the whole process, so later tests need the old one back.
  engine::Resources::setRoot(root);
}

// A member of the wrong type counts as absent: the text "9" leaves the timeout at 8, and the
// number 5 leaves the domain at its default. One bad member does not spoil the others, as the
// server name zz is still taken.
TEST(KypFWSettingsAsset, ReadsItsFieldsAndKeepsDefaultsForTheRest) {
  auto s = KypFWSettings::FromJson(engine::Json::parse(
      R"({"正式服服务器名称":"zz","网络模块默认超时秒数":"9","开发服服务器域名":5})"));
  EXPECT_EQ(s->正式服服务器名称, "zz");
  EXPECT_EQ(s->网络模块默认超时秒数, 8);  // a text is not a number
  EXPECT_EQ(s->开发服服务器域名, "kypfw-dev.test");
}

}  // namespace

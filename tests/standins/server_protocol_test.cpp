// The stand-in's wire rules on their own: routes, ranges, signatures, form text.
#include <gtest/gtest.h>

#include "engine/codec/md5.h"
#include "standins/server/server_standin.h"
#include "tests/standins/server_test_support.h"

namespace standins {
namespace {

using testing::kHosts;

TEST(ServerProtocolTest, RoutesOnHostPathAndAct) {
  struct Case {
    const char* host;
    const char* path;
    const char* act;
    const char* route;
  };
  const Case cases[] = {
      {"sdk.example.test", "/api/gameinit.php", "init", "sdkUrl"},
      {"sdk.example.test", "/api/level.php", "getpass", "gamelevelurl"},
      {"api.kyp.example.test", "/api/level.php", "getpass", "unknown"},  // the SDK host's path
      {"api.kyp.example.test", "/api/date.php", "", "getdate"},
      {"api.kyp.example.test", "/api/zsly.php", "log", "log"},
      {"api.kyp.example.test", "/api/zsly.php", "uploadlog", "uploadlog"},
      {"API.Kyp.Example.Test", "/api/zsly.php", "verlist", "getversion"},  // names ignore case
      {"api.kyp.example.test", "/api/zsly.php", "nosuch", "unknown"},
      {"member.kyp.example.test", "/user.html", "login", "loginurl"},
      {"member.kyp.example.test", "/servers.html", "gameexcel", "gameexcelurl"},
      {"api.kyp.example.test", "/user.html", "login", "unknown"},  // the wrong host kind
      {"kyp.example.test", "/order.html", "add", "addorder"},
      {"kyp.example.test", "/uploadfiles/com.app/networktest", "", "static"},
      {"kyp.example.test", "/uploadfiles/other.app/networktest", "", "unknown"},
      {"s4.kyp.example.test", "/server.html", "login", "serloginurl"},
      {"s12.kyp.example.test", "/data.html", "save4", "savedataurl"},
      {"s4.kyp.example.test", "/zl.html", "getpm2", "getpm"},
      {"s_4.kyp.example.test", "/server.html", "login", "unknown"},  // not a DNS label
      {"s4.kyp.other.test", "/server.html", "login", "unknown"},
      {"xkyp.example.test", "/order.html", "add", "unknown"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(routeOf(kHosts, "com.app", c.host, c.path, c.act), c.route)
        << c.host << c.path << "?act=" << c.act;
  }
}

TEST(ServerProtocolTest, ByteRangesAgainstAFileLength) {
  using R = ByteRange::Result;
  struct Case {
    const char* header;
    std::uint64_t length;
    R result;
    std::uint64_t first, last;
  };
  const Case cases[] = {
      {"", 5000, R::Whole, 0, 0},
      {"bytes=0-99", 5000, R::Partial, 0, 99},
      {"bytes=1000-5000", 5000, R::Partial, 1000, 4999},  // an end at the length is clamped
      {"bytes=1000-999999", 5000, R::Partial, 1000, 4999},
      {"bytes=4999-4999", 5000, R::Partial, 4999, 4999},
      {"bytes=1000-", 5000, R::Partial, 1000, 4999},
      {"bytes=-100", 5000, R::Partial, 4900, 4999},  // the last 100 bytes
      {"bytes=-9000", 5000, R::Partial, 0, 4999},
      {" Bytes=10-20 ", 5000, R::Partial, 10, 20},
      {"bytes=5000-", 5000, R::Unsatisfiable, 0, 0},  // starts at the length
      {"bytes=5000-6000", 5000, R::Unsatisfiable, 0, 0},
      {"bytes=20-10", 5000, R::Unsatisfiable, 0, 0},
      {"bytes=-0", 5000, R::Unsatisfiable, 0, 0},
      {"bytes=0-", 0, R::Unsatisfiable, 0, 0},  // nothing to give of an empty file
      {"bytes=abc", 5000, R::Unsatisfiable, 0, 0},
      {"bytes=1x-2", 5000, R::Unsatisfiable, 0, 0},
      {"bytes=0-1,5-6", 5000, R::Unsatisfiable, 0, 0},  // several ranges: no multipart
      {"items=0-1", 5000, R::Whole, 0, 0},
  };
  for (const Case& c : cases) {
    ByteRange r = parseByteRange(c.header, c.length);
    EXPECT_EQ(r.result, c.result) << c.header;
    if (c.result == R::Partial) {
      EXPECT_EQ(r.first, c.first) << c.header;
      EXPECT_EQ(r.last, c.last) << c.header;
    }
  }
}

TEST(ServerProtocolTest, SignaturesConcatenateValuesInKeyOrderThenTheKey) {
  struct Case {
    std::map<std::string, std::string> fields;
    std::string signedText;  // spelled out by hand
  };
  const Case cases[] = {
      {{}, "KEY"},  // an empty form signs the key alone
      {{{"time", "100"}, {"b", "x y"}, {"a", "1"}}, "1x y100KEY"},
      {{{"gamedata_pwd", "p"}, {"gamedata_data", "QUJD+/="}, {"mname", "u"}}, "QUJD+/=puKEY"},
      {{{"z", ""}, {"y", "中文"}}, "中文KEY"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(requestSignature(c.fields, "KEY"), engine::md5Hex(c.signedText)) << c.signedText;
  }
  EXPECT_EQ(signReply(R"({"code":1})", "1234", "KEY"),
            R"({"code":1}|&&|)" + engine::md5Hex(R"({"code":1}1234KEY)"));
}

TEST(ServerProtocolTest, FormTextDecodesPlusAndEscapesAndSkipsEmptyPieces) {
  auto f = parseFormText("&act=log&a=x+y&b=%E4%B8%AD%26&&c=&d");
  ASSERT_EQ(f.size(), 5u);
  EXPECT_EQ(f[0], (std::pair<std::string, std::string>{"act", "log"}));
  EXPECT_EQ(f[1].second, "x y");
  EXPECT_EQ(f[2].second, "中&");
  EXPECT_EQ(f[3], (std::pair<std::string, std::string>{"c", ""}));
  EXPECT_EQ(f[4], (std::pair<std::string, std::string>{"d", ""}));
}

}  // namespace
}  // namespace standins

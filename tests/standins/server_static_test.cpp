// The stand-in's static files: ranges, HEAD, fault modes and paths kept inside the folder.
#include <gtest/gtest.h>

#include "tests/standins/server_test_support.h"

namespace standins {
namespace {

namespace fs = std::filesystem;

class ServerStaticTest : public testing::StaticFolderTest {
 protected:
  ServerStaticTest() : StaticFolderTest("server_static_test") {}
  void addFiles() override {
    fs::create_directories(top / "static" / "sub");
    write(top / "static" / "sub" / "inner.bin", "inner");
    write(top / "static" / "empty.bin", "");
    write(top / "secret.txt", "outside");
    fs::create_symlink(top / "secret.txt", top / "static" / "escape");
    fs::create_symlink(top / "static" / "five.bin", top / "static" / "alias");  // stays inside
  }
  std::optional<testing::HttpReply> get(const std::string& file, const std::string& range = "") {
    testing::HttpCall call;
    call.port = f->server->port();
    call.target = "/uploadfiles/com.test.app/" + file;
    call.headers = {"Host: " + testing::orderHost()};
    if (!range.empty()) call.headers.push_back("Range: " + range);
    return testing::httpCall(call);
  }
  std::optional<testing::HttpReply> head(const std::string& file) {
    testing::HttpCall call;
    call.method = "HEAD";
    call.port = f->server->port();
    call.target = "/uploadfiles/com.test.app/" + file;
    call.headers = {"Host: " + testing::orderHost()};
    return testing::httpCall(call);
  }
};

TEST_F(ServerStaticTest, RangesGiveTheirBytesWithContentRange) {
  struct Case {
    const char* range;
    int status;
    const char* contentRange;  // "" when none is expected
    std::size_t first, count;
  };
  const Case cases[] = {
      {"", 200, "", 0, 5000},
      {"bytes=0-99", 206, "bytes 0-99/5000", 0, 100},
      {"bytes=1000-5000", 206, "bytes 1000-4999/5000", 1000, 4000},  // the end clamped
      {"bytes=1000-", 206, "bytes 1000-4999/5000", 1000, 4000},
      {"bytes=-100", 206, "bytes 4900-4999/5000", 4900, 100},
      {"bytes=5000-", 416, "bytes */5000", 0, 0},
      {"bytes=9000-9999", 416, "bytes */5000", 0, 0},
      {"bytes=0-1,5-6", 416, "bytes */5000", 0, 0},  // several ranges: no multipart answer
  };
  for (const Case& c : cases) {
    auto r = get("five.bin", c.range);
    ASSERT_TRUE(r) << c.range;
    EXPECT_EQ(r->status, c.status) << c.range;
    EXPECT_EQ(r->header("Content-Range"), c.contentRange) << c.range;
    if (c.status != 416) {
      EXPECT_EQ(r->header("Content-Length"), std::to_string(c.count)) << c.range;
      EXPECT_EQ(r->body, five.substr(c.first, c.count)) << c.range;
    }
  }
  // Folder parts and links that stay inside the folder are served.
  auto inner = get("sub/inner.bin");
  ASSERT_TRUE(inner);
  EXPECT_EQ(inner->body, "inner");
  auto alias = get("alias", "bytes=4990-");
  ASSERT_TRUE(alias);
  EXPECT_EQ(alias->body, five.substr(4990));
  auto empty = get("empty.bin");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->status, 200);
  EXPECT_EQ(empty->body, "");
  EXPECT_EQ(f->server->count("static"), std::size(cases) + 3);
}

TEST_F(ServerStaticTest, HeadGivesTheLengthAndNoBody) {
  auto r = head("five.bin");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  EXPECT_EQ(r->header("Content-Length"), "5000");
  EXPECT_EQ(r->body, "");
  auto missing = head("nosuch.bin");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->status, 404);
}

TEST_F(ServerStaticTest, PathsThatLeaveTheFolderAreRefused) {
  for (const char* path :
       {"escape", "../secret.txt", "%2e%2e/secret.txt", "sub/../five.bin", "./five.bin",
        "sub//inner.bin", "sub%5c..%5csecret.txt", "nosuch", "sub"}) {
    auto r = get(path);
    ASSERT_TRUE(r) << path;
    EXPECT_EQ(r->status, 404) << path;
    EXPECT_EQ(r->body.find("outside"), std::string::npos) << path;
  }
}

TEST_F(ServerStaticTest, FaultModesPerFile) {
  struct Case {
    StaticFault fault;
    std::function<void()> check;
  };
  const Case cases[] = {
      {StaticFault::IgnoreRange,
       [&] {
         auto r = get("five.bin", "bytes=1000-");
         ASSERT_TRUE(r);
         EXPECT_EQ(r->status, 200);
         EXPECT_EQ(r->body, five);
       }},
      {StaticFault::CloseEarly,
       [&] {
         auto r = get("five.bin", "bytes=1000-");
         // The connection ends before the announced 4000 bytes.
         EXPECT_TRUE(!r || r->body.size() < 4000);
       }},
      {StaticFault::Trickle,
       [&] {
         auto r = get("five.bin", "bytes=100-");
         ASSERT_TRUE(r);
         EXPECT_EQ(r->status, 206);
         EXPECT_EQ(r->body, five.substr(100));
       }},
      {StaticFault::Error500,
       [&] {
         auto r = get("five.bin");
         ASSERT_TRUE(r);
         EXPECT_EQ(r->status, 500);
         auto h = head("five.bin");  // HEAD stays good
         ASSERT_TRUE(h);
         EXPECT_EQ(h->status, 200);
         EXPECT_EQ(h->header("Content-Length"), "5000");
       }},
      {StaticFault::HeadError500,
       [&] {
         auto h = head("five.bin");
         ASSERT_TRUE(h);
         EXPECT_EQ(h->status, 500);
       }},
      {StaticFault::HeadNoLength,
       [&] {
         auto h = head("five.bin");
         ASSERT_TRUE(h);
         EXPECT_EQ(h->status, 200);
         EXPECT_FALSE(h->hasHeader("Content-Length"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.fault));
    f->server->setStaticFault("five.bin", c.fault);
    c.check();
    // Only that file: another one is served normally.
    auto other = get("sub/inner.bin");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->body, "inner");
    f->server->setStaticFault("five.bin", StaticFault::None);
    auto again = get("five.bin", "bytes=4000-");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 206);
  }
}

}  // namespace
}  // namespace standins

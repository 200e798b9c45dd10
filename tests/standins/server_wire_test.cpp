// The stand-in's transport over bare sockets: Range headers as written, request bodies up
// to the cap and the ones refused from the head, the header block's cap, slow clients
// beside a normal one, and a port that another socket holds.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/standins/server_test_support.h"

namespace standins {
namespace {

using Clock = std::chrono::steady_clock;
using testing::Form;

constexpr std::size_t kCap = 8u << 20;

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s.substr(std::min(s.size(), s.find_first_not_of(' ')));
}

class ServerWireTest : public testing::StaticFolderTest {
 protected:
  ServerWireTest() : StaticFolderTest("server_wire_test") {}
  // The level save that the stand-in keeps, as its form: unsigned, the text in the body.
  Form levelSave(const std::string& id, const std::string& text) const {
    Form form;
    form.fields = {{"time", "5"}, {"id", id}};
    form.body = {{"ldata", text}};
    return form;
  }
  std::string head(const std::string& method, const std::string& target, const std::string& host,
                   const std::string& more) const {
    return method + " " + target + " HTTP/1.1\r\nHost: " + host + "\r\n" + more +
           "Connection: close\r\n\r\n";
  }
};

TEST_F(ServerWireTest, EveryRangeFormReachesTheStandinsOwnRules) {
  struct Case {
    const char* range;  // nullptr: no Range header
    int status;
    const char* contentRange;
    std::size_t first, count;
  };
  const Case cases[] = {
      {nullptr, 200, "", 0, 5000},
      {"", 200, "", 0, 5000},
      {"items=0-9", 200, "", 0, 5000},  // another unit: the whole file
      {"bytes 0-9", 200, "", 0, 5000},
      {"bytes=0-9", 206, "bytes 0-9/5000", 0, 10},
      {"BYTES=0-9", 206, "bytes 0-9/5000", 0, 10},
      {"Bytes=10-19", 206, "bytes 10-19/5000", 10, 10},
      {"bytes= 0 - 9 ", 206, "bytes 0-9/5000", 0, 10},
      {"bytes=4990-", 206, "bytes 4990-4999/5000", 4990, 10},
      {"bytes=-10", 206, "bytes 4990-4999/5000", 4990, 10},
      {"bytes=-6000", 206, "bytes 0-4999/5000", 0, 5000},
      {"bytes=1000-5000", 206, "bytes 1000-4999/5000", 1000, 4000},
      {"bytes=0-18446744073709551615", 206, "bytes 0-4999/5000", 0, 5000},  // 2^64 - 1
      {"bytes=4999-4999", 206, "bytes 4999-4999/5000", 4999, 1},
      {"bytes=5-1", 416, "bytes */5000", 0, 0},
      {"bytes=5000-", 416, "bytes */5000", 0, 0},
      {"bytes=-0", 416, "bytes */5000", 0, 0},
      {"bytes=0-18446744073709551616", 416, "bytes */5000", 0, 0},  // past 64 bits
      {"bytes=0-1,5-6", 416, "bytes */5000", 0, 0},
      {"bytes=", 416, "bytes */5000", 0, 0},
      {"bytes=abc", 416, "bytes */5000", 0, 0},
      {"bytes=1-2-3", 416, "bytes */5000", 0, 0},
      {"bytes=+1-2", 416, "bytes */5000", 0, 0},
  };
  for (const Case& c : cases) {
    const std::string label = c.range ? c.range : "(none)";
    const std::string more = c.range ? std::string("Range: ") + c.range + "\r\n" : "";
    auto r = testing::rawRequest(
        port(), head("GET", "/uploadfiles/com.test.app/five.bin", testing::orderHost(), more));
    EXPECT_EQ(r.status, c.status) << label;
    EXPECT_EQ(r.header("content-range"), c.contentRange) << label;
    if (c.status != 416) {
      EXPECT_EQ(r.header("content-length"), std::to_string(c.count)) << label;
      EXPECT_EQ(r.body, five.substr(c.first, c.count)) << label;
    }
    auto journal = f->server->journal("static");
    ASSERT_FALSE(journal.empty()) << label;
    EXPECT_EQ(trimmed(journal.back().range), trimmed(c.range ? c.range : "")) << label;
  }
  EXPECT_EQ(f->server->count("static"), std::size(cases));
}

TEST_F(ServerWireTest, BodiesUpToTheCapReachTheHandlerAndComeBack) {
  const std::size_t prefix = std::string("ldata=").size();
  for (std::size_t size : {std::size_t{8193}, std::size_t{12878}, std::size_t{1} << 20, kCap}) {
    SCOPED_TRACE(size);
    std::string text(size - prefix, 'x');
    for (std::size_t i = 0; i < text.size(); i += 4099) text[i] = static_cast<char>('a' + i % 26);
    const std::string id = std::to_string(size);
    auto saved = f->post(testing::apiHost(), "/api/level.php?act=savelevel", levelSave(id, text));
    ASSERT_EQ(saved.status, 200);
    EXPECT_EQ(saved.json["code"], 1);
    EXPECT_EQ(f->server->journal("savelevel").back().body.size(), size);
    Form load;
    load.fields = {{"time", "6"}, {"id", id}};
    auto back = f->post(testing::apiHost(), "/api/level.php?act=loadlevel", load);
    ASSERT_EQ(back.json["code"], 1);
    EXPECT_TRUE(back.json["ldata"] == text);
  }
  // One byte more is refused before a byte of it is read, and never journaled.
  const std::size_t before = f->server->count("savelevel");
  auto r = testing::rawRequest(
      port(), head("POST", "/api/level.php?act=savelevel&time=5&id=big", testing::apiHost(),
                   "Content-Length: " + std::to_string(kCap + 1) + "\r\n"));
  EXPECT_EQ(r.status, 413);
  EXPECT_EQ(f->server->count("savelevel"), before);
}

TEST_F(ServerWireTest, CompressedAndChunkedBodiesAreRefusedFromTheHead) {
  struct Case {
    const char* what;
    std::string headers;
    int status;
  };
  const Case cases[] = {
      {"gzip", "Content-Encoding: gzip\r\nContent-Length: 4000000\r\n", 415},
      {"upper-case coding", "Content-Encoding: GZIP\r\nContent-Length: 100\r\n", 415},
      {"deflate", "Content-Encoding: deflate\r\nContent-Length: 100\r\n", 415},
      {"chunked", "Transfer-Encoding: chunked\r\n", 413},
      {"chunked and gzip", "Transfer-Encoding: chunked\r\nContent-Encoding: gzip\r\n", 415},
      {"announced past the cap", "Content-Length: 9663676416\r\n", 413},
  };
  const std::string target = "/api/level.php?act=savelevel&time=5&id=refused";
  for (const Case& c : cases) {
    // Only the head is sent: the answer comes without waiting for the body.
    auto r = testing::rawRequest(port(), head("POST", target, testing::apiHost(), c.headers));
    EXPECT_EQ(r.status, c.status) << c.what;
  }
  EXPECT_EQ(f->server->count("savelevel"), 0u);
  // An identity coding is no coding, and the stand-in goes on answering.
  const std::string body = "ldata=plain";
  auto plain = testing::rawRequest(port(), head("POST", target, testing::apiHost(),
                                                "Content-Encoding: identity\r\nContent-Length: " +
                                                    std::to_string(body.size()) + "\r\n") +
                                               body);
  EXPECT_EQ(plain.status, 200);
  EXPECT_EQ(f->server->count("savelevel"), 1u);
}

TEST_F(ServerWireTest, AHeaderBlockPastTheConnectionsMemoryIsRefused) {
  const int fd = testing::connectTo(port());
  ASSERT_GE(fd, 0);
  std::string lines = "GET /api/date.php? HTTP/1.1\r\nHost: " + testing::apiHost() + "\r\n";
  const std::string pad = "X-Pad: " + std::string(200, 'p') + "\r\n";
  while (lines.size() < (1u << 20)) lines += pad;
  testing::sendAll(fd, lines);  // the server stops reading long before the end
  auto r = testing::parseRawReply(testing::readUntilClose(fd));
  ::close(fd);
  // 431, or a reset that overtook it: never an answer to the request.
  EXPECT_TRUE(r.status == 431 || r.status == 0) << r.status;
  EXPECT_EQ(f->server->count("getdate"), 0u);
  Form date;
  date.fields = {{"time", "9"}};
  EXPECT_EQ(f->post(testing::apiHost(), "/api/date.php?", date).json["code"], 1);
}

TEST(ServerSlowClientsTest, SlowHeadsNeitherHoldBackANormalRequestNorOutliveTheirDeadline) {
  testing::StandinFixture f;
  ASSERT_TRUE(f.started) << f.startError;
  const int port = f.server->port();
  std::vector<int> slow;
  for (int i = 0; i < 64; ++i) {
    const int fd = testing::connectTo(port);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(testing::sendAll(
        fd, "GET /api/date.php? HTTP/1.1\r\nHost: " + testing::apiHost() + "\r\n"));
    slow.push_back(fd);
  }
  // One header line every 2 s on each, until the server closes them all (or 30 s).
  std::atomic<int> open{static_cast<int>(slow.size())};
  std::vector<double> closedAfter(slow.size(), -1);
  const auto start = Clock::now();
  std::thread feeder([&] {
    int line = 0;
    while (open > 0 && Clock::now() - start < std::chrono::seconds(30)) {
      for (std::size_t i = 0; i < slow.size(); ++i) {
        if (closedAfter[i] >= 0) continue;
        char probe;
        const ssize_t n = ::recv(slow[i], &probe, 1, MSG_DONTWAIT);
        const bool ended = n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) ||
                           !testing::sendAll(slow[i], "X-Slow-" + std::to_string(line) + ": 1\r\n");
        if (ended) {
          closedAfter[i] = std::chrono::duration<double>(Clock::now() - start).count();
          --open;
        }
      }
      ++line;
      for (int t = 0; t < 20 && open > 0; ++t)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  });

  Form log;
  log.fields = {{"time", "1700000000"}, {"log", "beside slow clients"}};
  const auto asked = Clock::now();
  auto r = f.post(testing::apiHost(), "/api/zsly.php?act=log", log, 30);
  const double answeredAfter = std::chrono::duration<double>(Clock::now() - asked).count();
  feeder.join();
  for (int fd : slow) ::close(fd);

  EXPECT_EQ(r.json["code"], 1);
  // Answered at once; a worker per slow client would hold it back for tens of seconds.
  EXPECT_LT(answeredAfter, 5.0);
  EXPECT_EQ(open.load(), 0) << "slow heads still open after 30 s";
  for (double t : closedAfter) EXPECT_GE(t, 3.0);  // the 5 s deadline, never much earlier
  EXPECT_EQ(f.server->count("getdate"), 0u);       // no slow head ever became a request
}

TEST(ServerPortTest, APortWhereAnotherSocketListensIsRefused) {
  // The occupant shares ports if it can: SO_REUSEPORT on a bare socket, or a stand-in.
  const int occupant = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(occupant, 0);
  const int one = 1;
  ::setsockopt(occupant, SOL_SOCKET, SO_REUSEPORT, &one, sizeof one);
  ::setsockopt(occupant, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  ASSERT_EQ(::bind(occupant, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(::listen(occupant, 8), 0);
  ASSERT_EQ(::getsockname(occupant, reinterpret_cast<sockaddr*>(&a), &len), 0);
  testing::StandinFixture first;
  ASSERT_TRUE(first.started) << first.startError;

  for (int taken : {static_cast<int>(ntohs(a.sin_port)), first.server->port()}) {
    SCOPED_TRACE(taken);
    ServerStandinOptions o;
    o.port = taken;
    testing::StandinFixture second(o);
    EXPECT_FALSE(second.started);
    EXPECT_NE(second.startError.find("cannot listen on 127.0.0.1:" + std::to_string(taken)),
              std::string::npos)
        << second.startError;
  }
  ::close(occupant);
  // The first stand-in kept its port to itself.
  Form log;
  log.fields = {{"time", "1"}};
  EXPECT_EQ(first.post(testing::apiHost(), "/api/zsly.php?act=log", log).json["code"], 1);
}

}  // namespace
}  // namespace standins

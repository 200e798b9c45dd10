// charmaker-server as a program, and the stand-in over TLS.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "engine/codec/gzip.h"
#include "tests/standins/server_test_support.h"
#include "tests/support/test_certs.h"

namespace standins {
namespace {

namespace fs = std::filesystem;

const fs::path kServerExe = fs::path(CHARMAKER_BINARY_DIR) / "app" / "charmaker-server";

// A started program whose standard output is read line by line.
struct Child {
  pid_t pid = -1;
  int out = -1;
  std::string buffered;

  bool spawn(const std::vector<std::string>& args) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid = fork();
    if (pid == 0) {
      dup2(fds[1], 1);
      close(fds[0]);
      close(fds[1]);
      std::vector<char*> argv;
      for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(fds[1]);
    out = fds[0];
    return pid > 0;
  }
  // The first line, waiting at most `ms` in all.
  std::string firstLine(int ms = 10000) {
    while (buffered.find('\n') == std::string::npos && ms > 0) {
      pollfd p{out, POLLIN, 0};
      if (poll(&p, 1, 100) > 0) {
        char buf[256];
        ssize_t n = read(out, buf, sizeof buf);
        if (n <= 0) break;
        buffered.append(buf, static_cast<std::size_t>(n));
      }
      ms -= 100;
    }
    return buffered.substr(0, buffered.find('\n'));
  }
  // Exit status after SIGTERM (waiting at most ~10 s), -1 when it did not end.
  int terminate() {
    if (pid <= 0) return -1;
    kill(pid, SIGTERM);
    return waitStatus();
  }
  int waitStatus() {
    for (int i = 0; i < 1000; ++i) {
      int status = 0;
      pid_t r = waitpid(pid, &status, WNOHANG);
      if (r == pid) {
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      usleep(10000);
    }
    return -1;
  }
  ~Child() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (out >= 0) close(out);
  }
};

// The peak resident size of a process (VmHWM), in KiB; -1 when unreadable.
long peakKib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

class ServerExecutableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    top = testing::makeTempDir("server_executable_test");
    ASSERT_FALSE(top.empty());
    std::ofstream(top / "key") << testing::kKey << "\n";
    std::ofstream(top / "config.json") << R"({
      "hosts": {"name": "kyp", "domain": "example.test", "sdkHost": "http://sdk.example.test/"},
      "answers": {"sdkUrl": {"code": 1, "otpion1": 1}}})";
  }
  void TearDown() override { fs::remove_all(top); }
  // charmaker-server's command line with the key and the configuration, and more arguments.
  std::vector<std::string> arguments(const std::vector<std::string>& more) const {
    std::vector<std::string> args = {kServerExe.string(), "--key-file", (top / "key").string(),
                                     "--config", (top / "config.json").string()};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }
  // charmaker-server started with arguments(more): its port.
  int spawn(Child& c, const std::vector<std::string>& more = {}) {
    if (!c.spawn(arguments(more))) return -1;
    const std::string line = c.firstLine();
    if (line.rfind("listening 127.0.0.1:", 0) != 0) return -1;
    return std::stoi(line.substr(std::string("listening 127.0.0.1:").size()));
  }
  fs::path top;
};

TEST_F(ServerExecutableTest, PrintsItsPortFirstAndWritesTheJournalOnSigterm) {
  Child c;
  ASSERT_TRUE(
      c.spawn({kServerExe.string(), "--port", "0", "--key-file", (top / "key").string(), "--config",
               (top / "config.json").string(), "--journal", (top / "journal.jsonl").string(),
               "--state", (top / "state.json").string()}));
  const std::string line = c.firstLine();
  ASSERT_EQ(line.rfind("listening 127.0.0.1:", 0), 0u) << line;
  const int port = std::stoi(line.substr(std::string("listening 127.0.0.1:").size()));
  ASSERT_GT(port, 0);

  testing::Form init;
  init.fields = {{"time", "77"}, {"pkg", "com.app"}};
  auto r =
      testing::postTo(port, testing::sdkHost(), "/api/gameinit.php?act=init" + init.query(), "");
  ASSERT_TRUE(r);
  const std::string body = r->body.substr(0, r->body.find("|&&|"));
  EXPECT_EQ(r->body, body + "|&&|" + testing::md5(body + "77" + testing::kKey));
  EXPECT_EQ(engine::parseJson(body).value_or(engine::Json())["otpion1"], 1);  // from --config

  EXPECT_EQ(c.terminate(), 0);
  std::ifstream journal(top / "journal.jsonl");
  std::string first;
  ASSERT_TRUE(std::getline(journal, first));
  auto entry = engine::parseJson(first);
  ASSERT_TRUE(entry);
  EXPECT_EQ((*entry)["route"], "sdkUrl");
  EXPECT_EQ((*entry)["host"], testing::sdkHost());
  EXPECT_EQ((*entry)["query"], "act=init" + init.query());
  EXPECT_TRUE(fs::exists(top / "state.json"));
}

TEST_F(ServerExecutableTest, BadArgumentsExitWithStatus2) {
  const std::vector<std::vector<std::string>> cases = {
      {"--port", "70000"},
      {"--tls", "only-one"},
      {"--colour"},
      {"--port", "0", "--key-file", (top / "nosuch").string()},
      {"--port", "0", "--key-file", (top / "key").string(), "--config",
       (top / "nosuch.json").string()},
  };
  for (const auto& args : cases) {
    std::vector<std::string> argv = {kServerExe.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    Child c;
    ASSERT_TRUE(c.spawn(argv));
    EXPECT_EQ(c.waitStatus(), 2) << args[0];
  }
}

TEST_F(ServerExecutableTest, ServesTheSameProtocolOverTls) {
  test_support::TestCerts certs;
  std::string err;
  ASSERT_TRUE(certs.Make({"127.0.0.1"}, err, "server_tls_test")) << err;
  auto signedInit = [&](int port) {
    testing::Form init;
    init.fields = {{"time", "5"}};
    testing::HttpCall call;
    call.method = "POST";
    call.port = port;
    call.target = "/api/gameinit.php?act=init" + init.query();
    call.headers = {"Host: " + testing::sdkHost()};
    call.caFile = certs.caCert();
    std::string error;
    auto r = testing::httpCall(call, &error);
    if (!r) return "no answer: " + error;
    return r->body;
  };

  ServerStandinOptions o;
  o.tlsCert = certs.serverCert();
  o.tlsKey = certs.serverKey();
  testing::StandinFixture f(o);
  ASSERT_TRUE(f.started) << f.startError;
  const std::string body = signedInit(f.server->port());
  const std::string json = body.substr(0, body.find("|&&|"));
  EXPECT_EQ(body, json + "|&&|" + testing::md5(json + "5" + testing::kKey));
  // Plain http to the TLS port gets no answer.
  auto p =
      testing::postTo(f.server->port(), testing::sdkHost(), "/api/gameinit.php?act=init", "", 2);
  EXPECT_TRUE(!p || p->status != 200);

  // The program with --tls.
  Child c;
  ASSERT_TRUE(
      c.spawn({kServerExe.string(), "--port", "0", "--key-file", (top / "key").string(), "--config",
               (top / "config.json").string(), "--tls", certs.serverCert(), certs.serverKey()}));
  const std::string line = c.firstLine();
  ASSERT_EQ(line.rfind("listening 127.0.0.1:", 0), 0u) << line;
  EXPECT_NE(signedInit(std::stoi(line.substr(line.find(':') + 1))).find("|&&|"), std::string::npos);
  EXPECT_EQ(c.terminate(), 0);

  ServerStandinOptions bad;
  bad.tlsCert = top / "nosuch.pem";
  bad.tlsKey = certs.serverKey();
  testing::StandinFixture refused(bad);
  EXPECT_FALSE(refused.started);
  EXPECT_NE(refused.startError.find("TLS"), std::string::npos);
}

TEST_F(ServerExecutableTest, APortThatAnotherServerHoldsExitsWithStatus1) {
  Child first;
  const int port = spawn(first, {"--port", "0"});
  ASSERT_GT(port, 0);
  Child second;
  ASSERT_TRUE(second.spawn(arguments({"--port", std::to_string(port)})));
  EXPECT_EQ(second.waitStatus(), 1);
  EXPECT_EQ(second.firstLine(100), "");  // it never claimed the port
  EXPECT_EQ(first.terminate(), 0);
}

TEST_F(ServerExecutableTest, PeakMemoryStaysNearItsStartWhateverAClientSends) {
  Child c;
  const int port = spawn(c, {"--port", "0"});
  ASSERT_GT(port, 0);
  const std::string api = "Host: " + testing::apiHost() + "\r\n";
  const std::string post = "POST /api/level.php?act=savelevel&time=5&id=x HTTP/1.1\r\n" + api;
  const std::string body = "ldata=" + std::string(4u << 20, 'b');  // 4 MiB: a body it reads
  EXPECT_EQ(testing::rawRequest(port, post + "Content-Length: " + std::to_string(body.size()) +
                                          "\r\nConnection: close\r\n\r\n" + body)
                .status,
            200);
  const long before = peakKib(c.pid);
  ASSERT_GT(before, 0);

  // A gzip body that would inflate to 256 MiB, sent whole.
  auto bomb = engine::gzipCompress(std::string(256u << 20, '\0'), 9);
  ASSERT_TRUE(bomb);
  const std::string bombText(bomb->begin(), bomb->end());
  auto gz = testing::rawRequest(
      port, post + "Content-Encoding: gzip\r\nContent-Length: " + std::to_string(bombText.size()) +
                "\r\nConnection: close\r\n\r\n" + bombText);
  EXPECT_EQ(gz.status, 415);
  // 64 MiB of chunks, 16 MiB of header lines, a body announced at 9 GiB: each sent until the
  // server stops taking it.
  auto flood = [&](const std::string& head, const std::string& piece, std::size_t total) {
    const int fd = testing::connectTo(port);
    if (fd < 0) return 0;
    bool open = testing::sendAll(fd, head);
    for (std::size_t sent = 0; open && sent < total; sent += piece.size())
      open = testing::sendAll(fd, piece);
    auto r = testing::parseRawReply(testing::readUntilClose(fd, 2000));
    ::close(fd);
    return r.status;
  };
  const std::string chunk = "10000\r\n" + std::string(0x10000, 'c') + "\r\n";
  const int chunked = flood(post + "Transfer-Encoding: chunked\r\n\r\n", chunk, 64u << 20);
  EXPECT_TRUE(chunked == 413 || chunked == 0) << chunked;
  const int headers = flood(post, "X-Pad: " + std::string(1000, 'h') + "\r\n", 16u << 20);
  EXPECT_TRUE(headers == 431 || headers == 0) << headers;
  const int declared =
      flood(post + "Content-Length: 9663676416\r\n\r\n", std::string(1u << 20, 'd'), 64u << 20);
  EXPECT_TRUE(declared == 413 || declared == 0) << declared;

  // Still serving, and no higher than the 4 MiB body it took in the first place (plus
  // room for a busy allocator): the refused ones were never read.
  testing::Form log;
  log.fields = {{"time", "1"}};
  EXPECT_EQ(testing::rawRequest(port, "POST /api/zsly.php?act=log" + log.query() + " HTTP/1.1\r\n" +
                                          api + "Content-Length: 0\r\nConnection: close\r\n\r\n")
                .status,
            200);
  const long after = peakKib(c.pid);
  EXPECT_LT(after - before, 4 * 1024) << "peak " << before << " KiB -> " << after << " KiB";
  std::printf("charmaker-server peak: %ld KiB after a 4 MiB body, %ld KiB after the floods\n",
              before, after);
  EXPECT_EQ(c.terminate(), 0);
}

TEST_F(ServerExecutableTest, ExitsSoonAfterSigtermHavingWrittenStateAndJournal) {
  // The best of three runs, so that one slow moment of a busy machine does not count.
  double best = 1e9;
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE(run);
    const fs::path state = top / ("state" + std::to_string(run) + ".json");
    const fs::path journal = top / ("journal" + std::to_string(run) + ".jsonl");
    Child c;
    const int port =
        spawn(c, {"--port", "0", "--state", state.string(), "--journal", journal.string()});
    ASSERT_GT(port, 0);
    // An exchange whose connection the client keeps open, idle.
    const int fd = testing::connectTo(port);
    ASSERT_GE(fd, 0);
    testing::Form log;
    log.fields = {{"time", "1"}};
    ASSERT_TRUE(testing::sendAll(fd, "POST /api/zsly.php?act=log" + log.query() +
                                         " HTTP/1.1\r\nHost: " + testing::apiHost() +
                                         "\r\nContent-Length: 0\r\n\r\n"));
    std::string reply;
    while (reply.find("|&&|") == std::string::npos) {
      pollfd p{fd, POLLIN, 0};
      ASSERT_GT(::poll(&p, 1, 5000), 0);
      char buf[4096];
      const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      ASSERT_GT(n, 0);
      reply.append(buf, static_cast<std::size_t>(n));
    }
    const auto asked = std::chrono::steady_clock::now();
    EXPECT_EQ(c.terminate(), 0);
    best = std::min(
        best, std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count());
    ::close(fd);
    EXPECT_TRUE(fs::exists(state));
    std::ifstream lines(journal);
    std::string first;
    ASSERT_TRUE(std::getline(lines, first));
    EXPECT_NE(first.find("\"route\":\"log\""), std::string::npos) << first;
  }
  // Well under the second and more that waiting out kept-alive connections used to cost.
  EXPECT_LT(best, 1.0) << "best exit " << best << " s";
  std::printf("charmaker-server exit after SIGTERM: best of 3 %.3f s\n", best);
}

}  // namespace
}  // namespace standins

// charmaker-server as a program, and the stand-in over TLS.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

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
  httplib::Client client("127.0.0.1", port);
  client.set_url_encode(false);
  auto r = client.Post(("/api/gameinit.php?act=init" + init.query()).c_str(),
                       httplib::Headers{{"Host", testing::sdkHost()}}, "", "text/plain");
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
    httplib::SSLClient client("127.0.0.1", port);
    client.set_url_encode(false);
    client.set_ca_cert_path(certs.caCert().c_str());
    client.enable_server_certificate_verification(true);
    testing::Form init;
    init.fields = {{"time", "5"}};
    auto r = client.Post(("/api/gameinit.php?act=init" + init.query()).c_str(),
                         httplib::Headers{{"Host", testing::sdkHost()}}, "", "text/plain");
    if (!r) return std::string("no answer: ") + httplib::to_string(r.error());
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
  httplib::Client plain("127.0.0.1", f.server->port());
  plain.set_read_timeout(std::chrono::seconds(2));
  auto p = plain.Post("/api/gameinit.php?act=init", httplib::Headers{{"Host", testing::sdkHost()}},
                      "", "text/plain");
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

}  // namespace
}  // namespace standins

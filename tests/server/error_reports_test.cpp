// The error-report hook of the framework object against the server stand-in: what is
// reported, how often, in which form, and what never is.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "live_server.h"
#include "server/Config.h"

namespace {

using server_test::kNow;
using server_test::LiveServer;
using standins::ServerFault;

class ErrorReports : public LiveServer {
 protected:
  void SetUp() override {
    LiveServer::SetUp();
    fw_ = Network::GetKypFW();
  }
  // The `log` field of every report that reached the server, in order.
  std::vector<std::string> Reports() {
    Settle();
    std::vector<std::string> out;
    for (const auto& e : server_->journal("log")) {
      for (const auto& [k, v] : standins::parseFormText(e.query))
        if (k == "log") out.push_back(v);
    }
    return out;
  }
  void Forget() {
    fw_->lastLogString.clear();
    fw_->lastLogStackTrace.clear();
    fw_->lastLogType = engine::LogType::Log;
    server_->clearJournal();
  }
  KypFW* fw_ = nullptr;
};

TEST_F(ErrorReports, EachDistinctMessageInARowIsReportedOnce) {
  using T = engine::LogType;
  struct Line {
    T type;
    const char* text;
  };
  struct Case {
    const char* name;
    std::vector<Line> lines;
    std::size_t reports;
  };
  const std::vector<Case> cases = {
      {"a repeated error", {{T::Error, "A"}, {T::Error, "A"}}, 1},
      {"error, warning, error", {{T::Error, "A"}, {T::Warning, "W"}, {T::Error, "A"}}, 2},
      {"error, log, error", {{T::Error, "A"}, {T::Log, "L"}, {T::Error, "A"}}, 2},
      {"warnings and logs", {{T::Warning, "W"}, {T::Log, "L"}}, 0},
      {"the same text as another type", {{T::Error, "A"}, {T::Exception, "A"}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Forget();
    for (const Line& l : c.lines) engine::log(l.type, l.text, "");
    EXPECT_EQ(Reports().size(), c.reports);
  }
  // Nothing at all to report (the log adds the caller's stack trace, so only the hook
  // itself sees such a message).
  Forget();
  fw_->HandleMessage("", "", T::Error);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(ErrorReports, TheFormsOfTheReports) {
  const std::string header = KypFW::DeviceHeader();
  EXPECT_EQ(header.rfind("deviceName: ", 0), 0u);
  EXPECT_NE(header.find("\noperatingSystem:"), std::string::npos);
  EXPECT_EQ(header.back(), '\n');
  struct Case {
    engine::LogType type;
    bool showTrace;
    std::string expect;
  };
  const std::vector<Case> cases = {
      {engine::LogType::Error, true, header + "\nError: boom\nstack trace: at Foo()"},
      {engine::LogType::Exception, true, header + "\nException: boom\nstack trace: at Foo()"},
      {engine::LogType::Assert, true, "Assert: boom\nstack trace: at Foo()"},
      {engine::LogType::Error, false, header + "\nError: boom\nstack trace: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expect);
    Forget();
    fw_->bIsShowStackTrace = c.showTrace;
    engine::log(c.type, "boom", "at Foo()");
    EXPECT_EQ(Reports(), std::vector<std::string>{c.expect});
  }
  fw_->bIsShowStackTrace = true;
  // The report is a signed request of the framework's own form.
  const auto e = server_->journal("log");
  ASSERT_EQ(e.size(), 1u);
  EXPECT_TRUE(e[0].signOk);
  EXPECT_EQ(e[0].host, "api.cm.kypfw.test");
  EXPECT_EQ(e[0].query.rfind("act=log&adid=&log=", 0), 0u) << e[0].query;
}

TEST_F(ErrorReports, NoCredentialAndNoMoreThan4KiB) {
  engine::logError(
      "request https://member.cm.kypfw.test/user.html?act=login&pass=hunter2&token=tok9 "
      R"(reply {"secret":"s3cr3t","gamedata_pwd":"gp1"})");
  // The first report arrives before the second is sent, so the journal keeps their order.
  Settle();
  engine::logError(std::string(10000, 'x'));
  const std::vector<std::string> reports = Reports();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_NE(reports[0].find("pass=***&token=*** "), std::string::npos) << reports[0];
  for (const auto& e : server_->journal()) {
    for (const char* secret : {"hunter2", "tok9", "s3cr3t", "gp1"}) {
      EXPECT_EQ(e.query.find(secret), std::string::npos) << secret;
      EXPECT_EQ(e.body.find(secret), std::string::npos) << secret;
    }
  }
  EXPECT_EQ(reports[1].size(), KypFW::ReportCap);
}

TEST_F(ErrorReports, MessagesOfOtherThreadsAreNotReported) {
  std::thread([] { engine::logError("from a worker"); }).join();
  Step();  // the worker's message reaches the subscribers at the end of a frame
  EXPECT_TRUE(Reports().empty());
  engine::logError("from the main thread");
  EXPECT_EQ(Reports().size(), 1u);
}

TEST_F(ErrorReports, AFailedReportIsNeverReportedAgain) {
  // An unverifiable answer to a report is logged, not reported.
  server_->setFault("log", {ServerFault::Kind::BadSignature, 500, 0, -1});
  engine::clearRecentLog();
  engine::logError("A");
  EXPECT_EQ(Reports().size(), 1u);
  EXPECT_TRUE(
      engine::recentLogContains("请求结果异常: http://api.cm.kypfw.test/api/zsly.php?act=log"));
  Advance(2);
  EXPECT_EQ(Reports().size(), 1u);

  // A report that cannot be delivered is retried 5 times and dropped silently.
  Forget();
  server_->setFault("log", {ServerFault::Kind::HttpStatus, 500, 0, -1});
  engine::logError("B");
  Advance(6 * 8 + 4);
  EXPECT_EQ(Reports().size(), 6u);

  // An error of another request is reported like any other, once.
  Forget();
  server_->clearFaults();
  server_->setFault("getdate", {ServerFault::Kind::BadSignature, 500, 0, -1});
  Network::Form form;
  form["time"] = std::to_string(kNow);
  form["pwd"] = "hunter2";
  Network::instance->Post(Config::getdate() + Network::Form_to_Http(form), kNow, 0, "",
                          Network::Callback());
  Settle();
  const std::vector<std::string> reports = Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(
      reports[0].find("\nError: 请求结果异常: http://api.cm.kypfw.test/api/date.php?&pwd=***&"),
      std::string::npos)
      << reports[0];
}

}  // namespace

// The framework's own operations against the server stand-in: the server clock with its
// period resets, the log upload, the feedback, the version check and the store jumps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/services.h"
#include "live_server.h"

namespace {

using server_test::LiveServer;
using server_test::Result;
using standins::ServerFault;

// Adds nothing to the base fixture but a suite name of its own for the tests below.
class FrameworkOps : public LiveServer {};

// The cases form one sequence on the same Network object: each starts from the clock and the
// period ends that the one before left, so their order matters and none can be moved or dropped
// alone.
TEST_F(FrameworkOps, GetServerTimeSetsTheClockAndReportsPeriodResets) {
  Network& net = *Network::instance;
  struct Case {
    const char* name;
    engine::Json answer;
    ServerFault::Kind fault;
    bool ok;
    // One character for each name in the loop below, in the same order.
    const char* flags;  // isDayReset isWeekReset isMonthReset: 1, 0 or - (absent)
    std::int64_t clock, dayEnd, dayEndLast, weekEnd, monthEnd;
  };
  // In the first case the last day end is 90000 - 86400 = 3600. When the end moves to 176400, it
  // becomes 90000. The reply without mend gives no month flag and leaves 2000000 in place, and the
  // two failures must leave all values of the third case untouched.
  const std::vector<Case> cases = {
      {"first reply: every period resets",
       {{"code", 1}, {"systime", 1000}, {"dend", 90000}, {"wend", 700000}, {"mend", 2000000}},
       ServerFault::Kind::None,
       true,
       "111",
       1000,
       90000,
       90000 - 86400,
       700000,
       2000000},
      {"the same ends: no reset, the last ends kept",
       {{"code", 1}, {"systime", 1010}, {"dend", 90000}, {"wend", 700000}, {"mend", 2000000}},
       ServerFault::Kind::None,
       true,
       "000",
       1010,
       90000,
       90000 - 86400,
       700000,
       2000000},
      {"a new day, no month sent",
       {{"code", 1}, {"systime", 90001}, {"dend", 176400}, {"wend", 700000}},
       ServerFault::Kind::None,
       true,
       "10-",
       90001,
       176400,
       90000,
       700000,
       2000000},
      {"an unreadable reply keeps the clock",
       {{"code", 1}, {"systime", 5}, {"dend", 1}, {"wend", 1}},
       ServerFault::Kind::BadSignature,
       false,
       "---",
       90001,
       176400,
       90000,
       700000,
       2000000},
      {"a refusal without the server's clock keeps it",
       {{"code", -1}},
       ServerFault::Kind::None,
       false,
       "---",
       90001,
       176400,
       90000,
       700000,
       2000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server_->setAnswer("getdate", c.answer);
    // Set in every round, so that a case with Kind::None also clears the fault of the one before
    // it.
    server_->setFault("getdate", {c.fault, 500, 0, -1});
    Result r;
    net.GetServerTime(r.callback());
    Settle();
    ASSERT_EQ(r.calls, 1);
    EXPECT_EQ(r.ok, c.ok);
    // The callback gets an object on failure too, which then carries the error code.
    ASSERT_TRUE(r.obj);
    if (!c.ok) {
      EXPECT_EQ(engine::jsonGetInt(*r.obj, "errorcode"), -6);
    }
    const char* names[] = {"isDayReset", "isWeekReset", "isMonthReset"};
    for (int i = 0; i < 3; ++i) {
      const engine::Json* m = engine::jsonMember(*r.obj, names[i]);
      // A dash asks for the member to be absent, which is not the same as a false value.
      if (c.flags[i] == '-') {
        EXPECT_EQ(m, nullptr) << names[i];
      } else {
        ASSERT_NE(m, nullptr) << names[i];
        EXPECT_EQ(m->get<bool>(), c.flags[i] == '1') << names[i];
      }
    }
    EXPECT_EQ(net.cursertime, c.clock);
    EXPECT_EQ(net.day_end, c.dayEnd);
    EXPECT_EQ(net.day_end_last, c.dayEndLast);
    EXPECT_EQ(net.week_end, c.weekEnd);
    // A week is 7 * 86400 = 604800 seconds. This holds in all the cases, since the failed replies
    // change neither of the two values.
    EXPECT_EQ(net.week_end_last, c.weekEnd - 604800);
    EXPECT_EQ(net.month_end, c.monthEnd);
  }
  // The counter goes on from the server's value.
  Step(1.0f);
  // One second on from 90001, which also shows that the two failed replies did not stop the
  // counter.
  EXPECT_EQ(net.cursertime, 90002);
}

TEST_F(FrameworkOps, UploadLogNeedsAnAccountAndSendsItsRecordsUnsigned) {
  Network& net = *Network::instance;
  // The data text holds an ampersand and an equals sign on purpose: sent without escaping, it
  // would split the form body into further fields.
  const std::vector<ActionLog> records = {{"save", 7, "slot 1", "a&b=c"}};
  Result without;
  net.UploadLog(records, without.callback());
  EXPECT_EQ(without.calls, 1);  // at once, within the call
  EXPECT_FALSE(without.ok);
  // Without an account the callback gets no object at all, unlike a refusal by the server, so
  // callers must check it before use.
  EXPECT_FALSE(without.obj);
  Settle();
  EXPECT_EQ(server_->count("uploadlog"), 0u);

  // The two literals join to s417, an id that begins with the code set in scode.
  net.userdata.uid =
      "s4"
      "17";
  net.userdata.scode = "s4";
  Result with;
  net.UploadLog(records, with.callback());
  Settle();
  EXPECT_EQ(with.calls, 1);
  EXPECT_TRUE(with.ok);
  const auto sent = server_->journal("uploadlog");
  ASSERT_EQ(sent.size(), 1u);
  // The records are in the body, and the request's signature still verifies.
  EXPECT_TRUE(sent[0].signOk);
  const auto body = standins::parseFormText(sent[0].body);
  // A single field proves the escaping; otherwise b=c would turn up as a second one.
  ASSERT_EQ(body.size(), 1u);
  EXPECT_EQ(body[0].first, "data");
  // Compared as text, so the order of the members matters as well as their values.
  EXPECT_EQ(body[0].second,
            R"({"target":[{"actionType":"save","time":7,"action":"slot 1","data":"a&b=c"}]})");

  // Any code but 1 is a failure.
  server_->setAnswer("uploadlog", {{"code", -1}});
  Result refused;
  net.UploadLog(records, refused.callback());
  Settle();
  EXPECT_FALSE(refused.ok);
  // The same code as for an unreadable reply or a refusal in the clock test.
  EXPECT_EQ(engine::jsonGetInt(*refused.obj, "errorcode"), -6);
}

// No account is set up in this test, unlike the upload above, and the form is sent all the same.
TEST_F(FrameworkOps, FeedbackSendsItsFormWithoutAnAccountCheck) {
  Result r;
  Network::instance->Feedback("ad-1", "hello there", r.callback());
  Settle();
  EXPECT_TRUE(r.ok);
  const auto sent = server_->journal("feedback");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(sent[0].signOk);
  // Fields without a value are still sent, as empty ones, and the space of the message becomes a
  // plus sign. The ampersands at both ends make sure that whole fields are matched.
  EXPECT_NE(sent[0].query.find("&adid=ad-1&continent=&country=&mail=&msg=hello+there&nickname=&"),
            std::string::npos)
      << sent[0].query;
}

TEST_F(FrameworkOps, CheckVersionStoresTheList) {
  Network& net = *Network::instance;
  struct Case {
    const char* name;
    // A null here only picks the branch below; it is not itself sent as an answer.
    engine::Json answer;  // null: the stand-in's own list of one entry
    bool ok;
    int result;
    std::size_t listed;
    engine::Json before = engine::Json::array();  // the list before the request
  };
  // An empty array replaces the stored list, while an object without a list leaves it alone: the
  // two entries put there beforehand are still counted. Both report success with result 0.
  const std::vector<Case> cases = {
      {"the server's list", nullptr, true, 1, 1},
      {"an empty array", engine::Json::array(), true, 0, 0},
      {"an object without a list keeps the last one",
       {{"code", 1}},
       true,
       0,
       2,
       engine::Json::array({{{"ver", 1}}, {{"ver", 2}}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case sets its own starting list, so what the previous one stored does not matter.
    net.verlist = c.before;
    if (c.answer.is_null()) {
      server_->clearAnswers("getversion");
    } else {
      server_->setAnswer("getversion", c.answer);
    }
    int calls = 0;
    bool ok = false;
    // No case expects -2, so a result that was never written cannot pass for a real one.
    int result = -2;
    // The lambda writes to locals of this round by reference, so the request has to finish in
    // Settle before they go out of scope.
    net.CheckVersion(3, [&](bool o, int v) {
      ++calls;
      ok = o;
      result = v;
    });
    Settle();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(result, c.result);
    ASSERT_TRUE(net.verlist.is_array());
    EXPECT_EQ(net.verlist.size(), c.listed);
  }
  // The first entry belongs to the first case; level carries the number passed to CheckVersion.
  EXPECT_NE(server_->journal("getversion")[0].query.find("&level=3&"), std::string::npos);
}

TEST_F(FrameworkOps, StoreJumpsOpenOnlyPlainPackageNames) {
  auto opener = std::make_unique<engine::platform::RecordingUrlOpener>();
  // Ownership moves to the platform layer in the next step. This pointer stays usable only until
  // another opener is set, so the recorded addresses are checked before that.
  engine::platform::RecordingUrlOpener* seen = opener.get();
  engine::platform::setUrlOpener(std::move(opener));
  Network& net = *Network::instance;
  net.JumpToUpdate();  // no package named by the start-up report: nothing
  net.JumpToAppStore();
  // Dots, digits, an underscore and capitals are all part of an accepted name.
  net.storeid = "com.upd_2.App";
  net.JumpToUpdate();
  // Refused names open nothing: the first carries shell syntax, the second would add another id
  // parameter to the address, and the third has no name to look up.
  net.RateToOther("com.x;rm -rf ~", "com.android.vending");
  net.RateToOther("com.x&id=evil", "com.android.vending");
  net.RateToOther("", "com.android.vending");
  const std::string app = engine::platform::deviceInfo().appIdentifier;
  // The app's own page comes first, because the earlier JumpToUpdate had no package name and
  // opened nothing.
  EXPECT_EQ(seen->opened, (std::vector<std::string>{"market://details?id=" + app,
                                                    "market://details?id=com.upd_2.App"}));
  // Leaves a new recorder in place, so jumps made later are still only recorded.
  engine::platform::setUrlOpener(std::make_unique<engine::platform::RecordingUrlOpener>());
}

}  // namespace

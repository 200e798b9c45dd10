// AnswerByCode, the one answer of the code-reading reply handlers: what the caller hears for
// a transport failure, an unreadable reply, a listed code, any other code and a success.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/codec/json.h"
#include "server/ErrorCode.h"
#include "server/ReplyAnswer.h"

namespace {

using TorvanFW::Reply::AnswerByCode;

// The text must be valid JSON, since the optional from parseJson is dereferenced without a check.
engine::Json Parsed(const char* text) { return *engine::parseJson(text); }

TEST(AnswerByCode, AnswersEachKindOfReplyAsItsTableSays) {
  // What the handler does on code 1: nothing (no work given), accept, or refuse as Ban.
  enum class Work { None, Accept, RefuseAsBan };
  // One call of AnswerByCode and what must be heard from it. An empty `reply` stands for a body
  // that gave no object, and `otherwise` is the answer for codes outside the list; left empty,
  // such codes call nobody.
  struct Case {
    const char* name;
    bool ok;
    std::optional<engine::Json> reply;
    std::optional<int> otherwise;
    Work work;
    // The answer: none when nobody is called, else the flag and, for a failure, its
    // errorcode (a success hands on the reply itself).
    std::optional<bool> answerOk;
    int errorcode;
    bool workRan;
  };
  // It has the same errorcode as NoNetwork but its own text, so comparing the whole object tells a
  // failure handed on as it came from one built anew with the default message.
  const engine::Json roadFailure = Parsed(R"({"errorcode":-1,"error":"the road's own"})");
  // All rows share the list given below, -1 to Busy and -4 to NotExist. So the text "-4" is heard
  // as NotExist, while -2 is in no list and, with `otherwise` empty, leaves the callback uncalled.
  const std::vector<Case> cases = {
      {"transport failure: the road's failure object", false, roadFailure, std::nullopt,
       Work::Accept, false, ErrorCode::NoNetwork, false},
      {"transport failure without an object: NoNetwork", false, std::nullopt, std::nullopt,
       Work::Accept, false, ErrorCode::NoNetwork, false},
      {"no object: Fail", true, std::nullopt, std::nullopt, Work::Accept, false, ErrorCode::Fail,
       false},
      {"no object: Fail, not the answer for other codes", true, std::nullopt, ErrorCode::Ban,
       Work::None, false, ErrorCode::Fail, false},
      {"a listed code", true, Parsed(R"({"code":-1})"), std::nullopt, Work::Accept, false,
       ErrorCode::Busy, false},
      {"a listed code written as text", true, Parsed(R"({"code":"-4"})"), std::nullopt,
       Work::Accept, false, ErrorCode::NotExist, false},
      {"an unlisted code: no answer", true, Parsed(R"({"code":-2})"), std::nullopt, Work::Accept,
       std::nullopt, 0, false},
      {"an unlisted code with an answer for other codes", true, Parsed(R"({"code":0})"),
       ErrorCode::Fail, Work::Accept, false, ErrorCode::Fail, false},
      {"no code at all is another code", true, Parsed(R"({"msg":"x"})"), ErrorCode::Fail,
       Work::Accept, false, ErrorCode::Fail, false},
      {"a fraction is no code", true, Parsed(R"({"code":1.0})"), std::nullopt, Work::Accept,
       std::nullopt, 0, false},
      {"success without work: the reply", true, Parsed(R"({"code":1,"uid":"7"})"), std::nullopt,
       Work::None, true, 0, false},
      {"success written as text", true, Parsed(R"({"code":"1"})"), ErrorCode::Fail, Work::None,
       true, 0, false},
      {"success accepted by the work", true, Parsed(R"({"code":1,"uid":"7"})"), std::nullopt,
       Work::Accept, true, 0, true},
      {"success refused by the work: its failure", true, Parsed(R"({"code":1})"), std::nullopt,
       Work::RefuseAsBan, false, ErrorCode::Ban, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int calls = 0;
    bool heardOk = false;
    std::optional<engine::Json> heard;
    int worked = 0;
    const auto callback = [&](bool ok, const std::optional<engine::Json>& obj) {
      ++calls;
      heardOk = ok;
      heard = obj;
    };
    // For Work::None this stays empty, and a success must then reach the callback without any
    // work.
    TorvanFW::Reply::OnSuccess work;
    if (c.work != Work::None) {
      work = [&](const engine::Json& reply) {
        ++worked;
        EXPECT_EQ(reply, *c.reply);
        // OK lets the success through with the reply itself; another code turns it into a failure
        // with that errorcode, so the RefuseAsBan row hears false and Ban although the reply's
        // code was 1.
        return c.work == Work::Accept ? ErrorCode::OK : ErrorCode::Ban;
      };
    }
    AnswerByCode(callback, c.ok, c.reply, {{-1, ErrorCode::Busy}, {-4, ErrorCode::NotExist}}, work,
                 c.otherwise);
    // Checked before the early continue, so that rows in which nobody is called also prove that
    // the work did not run.
    EXPECT_EQ(worked, c.workRan ? 1 : 0);
    if (!c.answerOk) {
      EXPECT_EQ(calls, 0);
      continue;
    }
    // A failed ASSERT leaves the test here, which keeps the later reads of `heard` from touching
    // an empty optional.
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(heardOk, *c.answerOk);
    ASSERT_TRUE(heard.has_value());
    if (*c.answerOk) {
      EXPECT_EQ(*heard, *c.reply);
    } else if (!c.ok && c.reply) {
      // A transport failure that brought an object hands on that object, its own error text
      // included.
      EXPECT_EQ(*heard, *c.reply);
    } else {
      // The remaining failures are built from the errorcode alone, so they share the default
      // message whatever the code is.
      EXPECT_EQ(*heard, Parsed(("{\"errorcode\":" + std::to_string(c.errorcode) +
                                ",\"error\":\"您的网络不稳定\"}")
                                   .c_str()));
    }
  }
}

// The work's effect must not depend on somebody listening. Only the first call is a success, so
// the count ends at 1: the listed code -1 and the transport failure must pass quietly with an
// empty callback and run no work.
TEST(AnswerByCode, WithoutACallbackTheWorkOnSuccessStillRuns) {
  int worked = 0;
  AnswerByCode({}, true, Parsed(R"({"code":1})"), {{-1, ErrorCode::Busy}},
               [&worked](const engine::Json&) {
                 ++worked;
                 return ErrorCode::Fail;
               });
  AnswerByCode({}, true, Parsed(R"({"code":-1})"), {{-1, ErrorCode::Busy}});
  AnswerByCode({}, false, std::nullopt, {});
  EXPECT_EQ(worked, 1);
}

}  // namespace

#include "server/ReplyAnswer.h"

#include "server/ErrorCode.h"
#include "server/Network.h"
#include "server/ReplyFields.h"

namespace TorvanFW::Reply {

void AnswerByCode(const Callback& callback, bool ok, const std::optional<engine::Json>& reply,
                  std::initializer_list<CodeFailure> failures, const OnSuccess& onSuccess,
                  std::optional<int> otherwise) {
  auto fail = [&callback](int errorcode) {
    if (callback) callback(false, Network::error_msg(errorcode));
  };
  if (!ok) {
    if (!callback) return;
    if (reply) {
      callback(false, reply);
    } else {
      fail(ErrorCode::NoNetwork);
    }
    return;
  }
  if (!reply) {
    fail(ErrorCode::Fail);
    return;
  }
  const std::optional<std::int64_t> code = CodeOf(*reply);
  if (code == 1) {
    const int answer = onSuccess ? onSuccess(*reply) : ErrorCode::OK;
    if (answer != ErrorCode::OK) {
      fail(answer);
    } else if (callback) {
      callback(true, reply);
    }
    return;
  }
  if (code) {
    for (const CodeFailure& f : failures) {
      if (f.code == *code) {
        fail(f.errorcode);
        return;
      }
    }
  }
  if (otherwise) fail(*otherwise);
}

}  // namespace TorvanFW::Reply

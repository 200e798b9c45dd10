#pragma once
// Answering a request's caller from one exchange by the reply's `code` (Reply::CodeOf),
// the contract of every handler of Network that turns server codes into failure objects:
//
//   transport failure (ok false)    -> (false, the road's failure object; NoNetwork if none)
//   no object (the check failed)    -> (false, Fail)
//   a code of the handler's table   -> (false, the failure object of its error code)
//   code 1                          -> the handler's work on success, if any, then by its
//                                      result: ErrorCode::OK (true, reply), another error
//                                      code (false, that failure object)
//   any other code, or none         -> `otherwise`'s failure object when given, else nothing
//
// Failure objects are Network::error_msg's, with its default message. Without a callback
// nothing is answered, but the work on success still runs (it may keep state).
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>

#include "engine/codec/json.h"

namespace TorvanFW::Reply {

// A server `code` and the error code of the failure object that answers it.
struct CodeFailure {
  std::int64_t code;
  int errorcode;
};

using Callback = std::function<void(bool ok, const std::optional<engine::Json>& obj)>;
// A handler's work on a reply with code 1; gives ErrorCode::OK, or the error code of the
// failure object to answer with instead.
using OnSuccess = std::function<int(const engine::Json& reply)>;

void AnswerByCode(const Callback& callback, bool ok, const std::optional<engine::Json>& reply,
                  std::initializer_list<CodeFailure> failures, const OnSuccess& onSuccess = {},
                  std::optional<int> otherwise = std::nullopt);

}  // namespace TorvanFW::Reply

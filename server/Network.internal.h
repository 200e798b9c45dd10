#pragma once
// What the parts of Network (server/Network.cpp and server/Network.<area>.cpp) share.
// For those files only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/net/http.h"
#include "engine/platform/services.h"
#include "server/ErrorCode.h"
#include "server/Network.h"
#include "server/ReplyFields.h"

namespace network_detail {

inline constexpr std::string_view kSeparator = "|&&|";

inline const engine::platform::DeviceInfo& Device() { return engine::platform::deviceInfo(); }

// The opening fields of the log upload, the feedback and the rankings: the request time
// and the player as those services know them.
inline Network::Form PlayerForm(std::int64_t time, const Network::UserData& user) {
  Network::Form form;
  form["time"] = std::to_string(time);
  form["nickname"] = user.nickname;
  form["scode"] = user.scode;
  form["sid"] = user.uid;
  form["country"] = user.country;
  form["continent"] = user.continent;
  return form;
}

// A member that a handler sets on a reply with code -1 before it hands the reply on.
struct MinusOneNote {
  const char* member;
  const char* text;
};

// Handlers that hand a reply on as received, and a transport failure as NoNetwork (not
// AnswerByCode: no code table, and a reply that failed its check is handed on as none).
// With a note, a reply with code -1 is handed on with the note's member set.
inline Network::Callback AsReceived(Network::Callback callback,
                                    std::optional<MinusOneNote> note = std::nullopt) {
  return [callback = std::move(callback), note](bool ok, const Network::JObject& obj) {
    if (!callback) return;
    if (!ok) {
      callback(false, Network::error_msg(ErrorCode::NoNetwork));
    } else if (note && obj && TorvanFW::Reply::Code(*obj) == -1) {
      engine::Json noted = *obj;
      noted[note->member] = note->text;
      callback(true, noted);
    } else {
      callback(true, obj);
    }
  };
}

// Ends an exchange that is still running when the task that awaits it goes.
class CancelOnExit {
 public:
  explicit CancelOnExit(std::shared_ptr<engine::net::HttpRequest> r) : request_(std::move(r)) {}
  CancelOnExit(const CancelOnExit&) = delete;
  CancelOnExit& operator=(const CancelOnExit&) = delete;
  ~CancelOnExit() {
    if (request_ && !request_->done()) request_->cancel();
  }

 private:
  std::shared_ptr<engine::net::HttpRequest> request_;
};

}  // namespace network_detail

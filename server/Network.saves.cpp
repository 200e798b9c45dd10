/*
 * Turns a JSON value into compressed text, uploads it to the chosen game server, and reads it
 * back. SaveDataJson packs through PackSave, and LoadDataJson reverses that through UnpackSave, so
 * the two formats must change together. Both requests identify the account by userdata.secret and
 * userdata.username. A load stores the version number and savepwd from the reply in userdata, and
 * the next save sends them back, the number raised by one.
 */
#include "server/Network.h"

#include "engine/codec/base64.h"
#include "engine/codec/form.h"
#include "engine/codec/gzip.h"
#include "engine/core/log.h"
#include "server/ErrorCode.h"
#include "server/Network.internal.h"
#include "server/ReplyFields.h"
#include "server/ServerConfig.h"

using network_detail::Device;
using TorvanFW::Reply::Code;
using TorvanFW::Reply::Text;

// ---- cloud saves

std::string Network::PackSave(const engine::Json& value) {
  // The value is wrapped in an object, so the packed text has an object at its top whatever the
  // value is: 5 becomes {"gamedata_data":5}. UnpackSave rejects anything else.
  engine::Json doc = engine::Json::object();
  doc["gamedata_data"] = value;
  std::optional<std::string> gz = engine::gzipCompress(engine::dumpJson(doc));
  // An empty string signals failed compression. It cannot be mistaken for a result, as a gzip
  // stream has a header and is never empty.
  return gz ? engine::base64Encode(*gz) : std::string();
}

// Undoes PackSave step by step: Base64, gzip, JSON, then the wrapped member. A failure at any step
// gives nullopt, without telling the caller which step it was.
std::optional<engine::Json> Network::UnpackSave(std::string_view blob) {
  std::optional<std::vector<std::uint8_t>> raw = engine::base64Decode(blob);
  if (!raw || raw->empty()) return std::nullopt;
  std::string err;
  // The view only relabels the decoded bytes as chars, so raw must stay alive during the call.
  // SaveCap limits the inflated size, which a small blob could otherwise make very large.
  std::optional<std::string> text = engine::gzipInflate(
      std::string_view(reinterpret_cast<const char*>(raw->data()), raw->size()), SaveCap, &err);
  if (!text) return std::nullopt;
  std::optional<engine::Json> doc = engine::parseJson(*text);
  if (!doc || !doc->is_object()) return std::nullopt;
  const engine::Json* value = engine::jsonMember(*doc, "gamedata_data");
  if (!value) return std::nullopt;
  // The pointer leads into doc, which ends with this function, so the value is returned as a copy.
  return *value;
}

void Network::SaveDataJson(const engine::Json& value, Callback callback, const Form& otherParam) {
  if (ServerConfig::cur_serverurl.empty()) {
    engine::logInfo("尚未登陆,无法上传档案");
    return;
  }
  // The raised number is the one sent: with 7 in userdata, this save goes out as 8.
  userdata.savever += 1;
  const std::string blob = PackSave(value);
  if (blob.empty()) {
    engine::logError("Network.SaveData: the save cannot be packed");
    // The failure is reported on the next frame, so the callback does not run inside the caller's
    // own call.
    if (callback) RunNextFrame([callback] { callback(false, error_msg(ErrorCode::Fail)); });
    return;
  }
  const std::int64_t time = RequestTime();
  Form form;
  form["time"] = std::to_string(time);
  form["secret"] = userdata.secret;
  form["mname"] = userdata.username;
  form["gamedata_data"] = blob;
  form["gamedata_skill"] = "";
  form["gamedata_mer"] = "";
  form["gamedata_bag"] = "";
  form["gamedata_bag2"] = "";
  form["gamedata_savever"] = std::to_string(userdata.savever);
  form["gamedata_pid"] = PlatformNumber();
  form["gamedata_ver"] = Device().appVersion;
  form["gamedata_pkg"] = Device().appIdentifier;
  form["gamedata_pwd"] = userdata.savepwd;
  // This must follow the assignments above. try_emplace leaves an existing entry alone and returns
  // false in second, which is how a repeated name such as "secret" is caught before it could
  // replace a field of the save.
  for (const auto& [k, v] : otherParam) {
    if (!form.try_emplace(k, v).second) {
      engine::logError("Network.SaveData: an extra field repeats a field of the save (" + k +
                       "); nothing is sent");
      return;
    }
  }
  // Base64 text may contain '+', '/' and '=', which have their own meaning in form data, so the
  // blob is escaped for the body.
  const std::string body = "gamedata_data=" + engine::formEscape(blob);
  PostGameServer(ServerConfig::savedataurl, form, {"gamedata_data"}, time, 15, body,
                 [callback = std::move(callback)](bool ok, const JObject& obj) {
                   // Not AnswerByCode: answers are handed on as received, but -2 from another
                   // device.
                   if (ok && obj && Code(*obj) == -2) {
                     const std::string ver = Text(*obj, "ver");
                     // Only -2 with an empty ver or "1" becomes a Resubmit failure; -2 with ver
                     // "2" falls through and is handed on like any other answer.
                     if (ver.empty() || ver == "1") {
                       if (callback)
                         callback(false, error_msg(ErrorCode::Resubmit, "此帐号已在其它设备登陆"));
                       return;
                     }
                   }
                   if (callback) callback(ok, obj);
                 });
}

void Network::LoadDataJson(LoadCallback<engine::Json> callback) {
  const std::int64_t time = RequestTime();
  Form form;
  form["time"] = std::to_string(time);
  form["secret"] = userdata.secret;
  form["mname"] = userdata.username;
  form["pwd"] = userdata.savepwd;
  PostGameServer(
      ServerConfig::loaddataurl, form, {}, time, 15, "",
      [this, callback = std::move(callback)](bool ok, const JObject& obj) {
        // By hand, not AnswerByCode: the answer carries the unpacked value, and -1 is an answer.
        if (!ok) {
          if (callback) callback(false, obj, std::nullopt);
          return;
        }
        if (!obj) {
          if (callback) callback(false, error_msg(ErrorCode::Fail), std::nullopt);
          return;
        }
        switch (Code(*obj)) {
          case 1: {
            // If the reply has no version number, the current one is passed as the fallback and so
            // stays.
            userdata.savever = engine::jsonGetInt(*obj, "gamedata_savever", userdata.savever);
            userdata.savepwd = Text(*obj, "gamedata_pwd");
            // The blob is read where it lies in the reply (a load's bulk), never copied.
            const engine::Json* blob = engine::jsonMember(*obj, "gamedata_data");
            std::optional<engine::Json> value =
                blob && blob->is_string() ? UnpackSave(blob->get_ref<const std::string&>())
                                          : std::nullopt;
            if (!value) {
              engine::logError(
                  "Network.LoadData: the cloud save does not unpack (Base64, gzip or size)");
              if (callback) callback(false, error_msg(ErrorCode::Fail), std::nullopt);
              return;
            }
            if (callback) callback(true, obj, value);
            break;
          }
          case -1:
            userdata.savepwd = Text(*obj, "gamedata_pwd");
            // Here ok is true but there is neither reply nor value, so a caller must test the
            // value before using it.
            if (callback) callback(true, std::nullopt, std::nullopt);
            break;
          case -2:
            if (callback)
              callback(false,
                       error_msg(ErrorCode::NoNetwork, "您的网络不稳定,与服务器断开连接 1003"),
                       std::nullopt);
            break;
          default:
            break;
        }
      });
}

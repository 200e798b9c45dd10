// Accounts, the game-server login and cloud saves.
#include <utility>

#include "engine/codec/base64.h"
#include "engine/codec/form.h"
#include "engine/codec/gzip.h"
#include "engine/core/log.h"
#include "engine/platform/services.h"
#include "server/Config.h"
#include "server/ErrorCode.h"
#include "server/KypFW.h"
#include "server/Network.h"
#include "server/ReplyFields.h"
#include "server/ServerConfig.h"

using TorvanFW::Reply::Code;
using TorvanFW::Reply::Has;
using TorvanFW::Reply::Text;

namespace {

const engine::platform::DeviceInfo& Device() { return engine::platform::deviceInfo(); }

// The fields that open the login and registration forms.
Network::Form MemberForm(std::int64_t time, const std::string& uname, const std::string& pwd,
                         bool withLver) {
  // Login and Register share this form. The user name fills three fields, mname, macode and
  // openid, so all three change together when the name does.
  Network::Form form;
  form["time"] = std::to_string(time);
  form["mname"] = uname;
  form["pass"] = pwd;
  form["macode"] = uname;
  form["apkname"] = Device().appIdentifier;
  form["sdk"] = "2";
  form["sub"] = "123";
  form["ver"] = Device().appVersion;
  // Login asks for this digest and Register does not; without it the field is absent from the
  // form, not empty.
  if (withLver) form["lver"] = Network::LverDigest();
  form["gamecode"] = "fernglade";
  form["token"] = "";
  form["openid"] = uname;
  return form;
}

}  // namespace

// Accepts 1 to 63 characters, each an ASCII letter, a digit or '-'. Login_Server relies on this
// before it builds a server address from the code, so that '/', '.' or ':' cannot get into it. For
// example "s-12" passes, while "s.12" and an empty code do not.
bool Network::IsServerCode(std::string_view code) {
  if (code.empty() || code.size() > 63) return false;
  for (char c : code) {
    // The ranges are compared directly instead of through isalnum, whose answer depends on the
    // locale and which is undefined for negative char values.
    const bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    if (!ok) return false;
  }
  return true;
}

// The token is hashed anew on each call, so a changed Config::LverToken shows in the next login
// form.
std::string Network::LverDigest() { return md5(Config::LverToken()); }

// ---- game-server requests

void Network::PostGameServer(const std::string& path, Form& form,
                             const std::vector<std::string>& filter, std::int64_t time, int retry,
                             const std::string& body, Callback callback) {
  // Login_Server sets this address. Until then the request ends in FailUnsent, which takes over
  // the callback.
  if (ServerConfig::cur_serverurl.empty()) {
    // The query would carry the account's fields to a host nobody chose.
    FailUnsent(retry, std::move(callback));
    return;
  }
  // paramsip already begins with '&' and has its value escaped, so it is joined on as it stands.
  // The filter names go to Form_to_Http together with the form.
  const std::string url =
      ServerConfig::cur_serverurl + path + userdata.paramsip + Form_to_Http(form, filter);
  Post(url, time, retry, body, std::move(callback));
}

// Reports NoNetwork after the time that the same request would have spent on failing exchanges, so
// callers see one behaviour for both cases. There is one exchange plus the retries: retry 5 gives
// 6 pauses, and a negative retry still gives 1.
void Network::FailUnsent(int retry, Callback callback) {
  KypFW* fw = GetKypFW();
  if (!fw) {
    engine::logError("Network: 没有 KypFW, 请求被丢弃");
    return;
  }
  engine::logWarning("Network: 尚未登陆游戏服务器, 请求不发送");
  // The lambda captures nothing and receives its data as parameters on purpose. Parameters are
  // moved into the coroutine's frame and survive each co_await, while captures would live in the
  // temporary lambda object, which is gone by the time the task resumes.
  fw->startTask([](int exchanges, Callback cb) -> engine::Task {
    // Each exchange fails as a transport failure does: after a pause of Timeout.
    for (int i = 0; i < exchanges; ++i) co_await engine::WaitSeconds{static_cast<float>(Timeout())};
    if (cb) cb(false, error_msg(ErrorCode::NoNetwork));
  }(std::max(0, retry) + 1, std::move(callback)));
}

// ---- accounts

void Network::Login(const std::string& uname, const std::string& pwd, Callback callback) {
  if (pwd.empty()) {
    engine::logInfo("密码不能为空");
    return;
  }
  const std::int64_t time = RequestTime();
  // Built with the lver digest, which the registration form lacks.
  Form form = MemberForm(time, uname, pwd, true);
  const std::string url = Config::loginurl() + Form_to_Http(form);
  Post(url, time, 99, "",
       [this, uname, pwd, callback = std::move(callback)](bool ok, const JObject& obj) {
         // A failed exchange leaves the token and userdata untouched.
         if (!ok) {
           if (callback) callback(false, obj);
           return;
         }
         // Only a successful login is stored (-1: the account must be registered first;
         // any other code is a refusal).
         if (obj && Code(*obj) == 1) {
           token = Text(*obj, "t");
           userdata.sid = Text(*obj, "sid");
           userdata.scode = Text(*obj, "scode");
           userdata.country = Text(*obj, "country");
           userdata.continent = Text(*obj, "continent");
           // The name and password come from the handler's own copies and are stored only now, so
           // a refused login does not replace the account in userdata. Later requests, such as
           // GetServerList and the saves, take the name from here.
           userdata.username = uname;
           userdata.pwd = pwd;
           // The old kf value stays when the reply has no such field, unlike the fields above,
           // which are overwritten each time.
           if (Has(*obj, "qq")) userdata.kf = Text(*obj, "qq");
         }
         // Here true means that an answer came, not that the login succeeded: a reply of -1 also
         // arrives as true, so the caller must read the code in obj.
         if (callback) callback(true, obj);
       });
}

// Works like Login, but on success it stores only the token, name, password, country and
// continent. The sid and scode are left as they were; a Login reply supplies those.
void Network::Register(const std::string& uname, const std::string& pwd, Callback callback) {
  const std::int64_t time = RequestTime();
  Form form = MemberForm(time, uname, pwd, false);
  const std::string url = Config::regurl() + Form_to_Http(form);
  Post(url, time, 99, "",
       [this, uname, pwd, callback = std::move(callback)](bool ok, const JObject& obj) {
         if (!ok) {
           if (callback) callback(false, obj);
           return;
         }
         // An empty reply counts as code 0, which matches none of the branches, so nothing is
         // stored.
         const std::int64_t code = obj ? Code(*obj) : 0;
         if (code == -2) {
           engine::logInfo("帐号已存在");
         } else if (code == -1) {
           engine::logInfo("数据错误，注册失败");
         } else if (code == 1) {
           token = Text(*obj, "t");
           userdata.username = uname;
           userdata.pwd = pwd;
           userdata.country = Text(*obj, "country");
           userdata.continent = Text(*obj, "continent");
         }
         // As in Login, refusals such as -2 reach the callback with true, and the code tells them
         // apart.
         if (callback) callback(true, obj);
       });
}

void Network::GetServerList(Callback callback) {
  const std::int64_t time = RequestTime();
  Form form;
  form["time"] = std::to_string(time);
  // Taken from userdata, so Login or Register must have stored the name before the list is asked
  // for.
  form["macode"] = userdata.username;
  form["apkname"] = Device().appIdentifier;
  form["sdk"] = "2";
  form["sub"] = "123";
  form["ver"] = Device().appVersion;
  form["gamecode"] = "fernglade";
  form["pid"] = PlatformNumber();
  form["pkgver"] = Device().appVersion;
  const std::string url = Config::serlisturl() + Form_to_Http(form);
  Post(url, time, 99, "", [this, callback = std::move(callback)](bool ok, const JObject& obj) {
    if (ok && obj) {
      const engine::Json* list = engine::jsonMember(*obj, "list");
      // The list is copied because it must outlive the reply. If the reply has no array under this
      // name, the earlier list stays in place.
      if (list && list->is_array()) server_list = *list;
    }
    if (callback) callback(ok, obj);
  });
}

// Chooses a game server and logs in to it. The expected order is Login, then GetServerList, then
// this call: the first supplies the name, the second the list searched below. After success the
// saves and the nickname request have the address, and the secret where they send it.
void Network::Login_Server(const std::string& scodeIn, Callback callback) {
  const std::string mname = userdata.username;
  // An empty argument means the server code in userdata, which comes from the Login reply or from
  // the last successful server login.
  const std::string scode = scodeIn.empty() ? userdata.scode : scodeIn;
  // The check stands before ServerUrlFor, so a bad code never becomes part of an address and the
  // current address stays. The callback is deferred to the next frame.
  if (!IsServerCode(scode)) {
    engine::logWarning("Network.Login_Server: 服务器代码只能含字母, 数字和 '-', 不登陆");
    if (callback) {
      RunNextFrame([callback] { callback(false, error_msg(ErrorCode::Fail)); });
    }
    return;
  }
  // Must be set before PostGameServer is called, which sends nothing while the address is empty.
  ServerConfig::cur_serverurl = ServerConfig::ServerUrlFor(scode);
  if (!server_list) {
    if (callback) callback(false, error_msg(ErrorCode::Empty));
    return;
  }
  if (server_list->is_array()) {
    for (const engine::Json& entry : *server_list) {
      // The first entry with a matching code wins, and entries that are not objects are passed
      // over. Without a match, serip, paramsip and sid keep their earlier values.
      if (!entry.is_object() || Text(entry, "code") != scode) continue;
      userdata.serip = Text(entry, "ip");
      // Built once here and added to each later game-server request by PostGameServer, including
      // the login request below.
      userdata.paramsip = "&sip=" + engine::formEscape(userdata.serip);
      userdata.sid = Text(entry, "id");
      break;
    }
  }
  const std::int64_t time = RequestTime();
  Form form;
  form["time"] = std::to_string(time);
  form["mname"] = mname;
  form["apkname"] = Device().appIdentifier;
  form["openid"] = "adid";
  PostGameServer(ServerConfig::serloginurl, form, {}, time, 99, "",
                 [this, scode, callback = std::move(callback)](bool ok, const JObject& obj) {
                   if (!ok) {
                     if (callback) callback(false, obj);
                     return;
                   }
                   if (!obj) {
                     engine::logError("ret为空");
                     if (callback) callback(false, error_msg(ErrorCode::Fail));
                     return;
                   }
                   // The meaning of a code belongs to its request: -2 is Fail here but NotExist in
                   // SetNickname, so the tables cannot be shared.
                   switch (Code(*obj)) {
                     case 1:
                       // Stored only on success, so after a refusal an empty argument still refers
                       // to the earlier code.
                       userdata.scode = scode;
                       // The server code is put in front of the id from the reply: "s1" and "42"
                       // give "s142". This joined form is the userid that the mail and gift code
                       // requests send.
                       userdata.uid = scode + Text(*obj, "uid");
                       if (Has(*obj, "nickname")) userdata.nickname = Text(*obj, "nickname");
                       // SaveDataJson and LoadDataJson send this value with the account name, so a
                       // server login has to precede them.
                       userdata.secret = Text(*obj, "secret");
                       if (callback) callback(true, obj);
                       break;
                     case -1:
                       if (callback) callback(false, error_msg(ErrorCode::Busy));
                       break;
                     case -2:
                       if (callback) callback(false, error_msg(ErrorCode::Fail));
                       break;
                     case -3:
                       if (callback) callback(false, error_msg(ErrorCode::Ban));
                       break;
                     case -4:
                       if (callback) callback(false, error_msg(ErrorCode::NotExist));
                       break;
                     default:
                       break;
                   }
                 });
}

// Unlike Login, this passes refusals on as false with an error: -1 as Exists and -2 as NotExist.
void Network::SetNickname(const std::string& nickname, Callback callback) {
  const std::int64_t time = RequestTime();
  Form form;
  form["time"] = std::to_string(time);
  form["nickname"] = nickname;
  form["uname"] = userdata.username;
  PostGameServer(ServerConfig::setnickname, form, {}, time, 15, "",
                 [this, nickname, callback = std::move(callback)](bool ok, const JObject& obj) {
                   if (!ok) {
                     if (callback) callback(false, obj);
                     return;
                   }
                   if (!obj) {
                     if (callback) callback(false, error_msg(ErrorCode::Fail));
                     return;
                   }
                   switch (Code(*obj)) {
                     case 1:
                       // The local name changes only after the server accepts it. The handler
                       // keeps its own copy, as the caller's string may be gone by then.
                       userdata.nickname = nickname;
                       if (callback) callback(true, obj);
                       break;
                     case -1:
                       if (callback) callback(false, error_msg(ErrorCode::Exists));
                       break;
                     case -2:
                       if (callback) callback(false, error_msg(ErrorCode::NotExist));
                       break;
                     default:
                       break;
                   }
                 });
}

// ---- cloud saves

std::string Network::PackSave(const engine::Json& value) {
  engine::Json doc = engine::Json::object();
  // UnpackSave looks for this same member name, so a change here would make existing saves
  // unreadable.
  doc["gamedata_data"] = value;
  std::optional<std::string> gz = engine::gzipCompress(engine::dumpJson(doc));
  // SaveDataJson treats the empty string as a failure to pack.
  return gz ? engine::base64Encode(*gz) : std::string();
}

// Returns nullopt for text that is not Base64, decodes to nothing, does not inflate within
// SaveCap, or does not hold an object with the expected member.
std::optional<engine::Json> Network::UnpackSave(std::string_view blob) {
  std::optional<std::vector<std::uint8_t>> raw = engine::base64Decode(blob);
  if (!raw || raw->empty()) return std::nullopt;
  std::string err;
  std::optional<std::string> text = engine::gzipInflate(
      std::string_view(reinterpret_cast<const char*>(raw->data()), raw->size()), SaveCap, &err);
  if (!text) return std::nullopt;
  std::optional<engine::Json> doc = engine::parseJson(*text);
  if (!doc || !doc->is_object()) return std::nullopt;
  const engine::Json* value = engine::jsonMember(*doc, "gamedata_data");
  if (!value) return std::nullopt;
  // Copies the member out before doc is destroyed.
  return *value;
}

void Network::SaveDataJson(const engine::Json& value, Callback callback, const Form& otherParam) {
  if (ServerConfig::cur_serverurl.empty()) {
    engine::logInfo("尚未登陆,无法上传档案");
    return;
  }
  // The number counts on from the last load: if that reply said 12, the next save is sent as 13.
  userdata.savever += 1;
  const std::string blob = PackSave(value);
  if (blob.empty()) {
    engine::logError("Network.SaveData: 档案无法打包");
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
  // Extra fields may add names but not replace any: the first name already in the form stops the
  // upload.
  for (const auto& [k, v] : otherParam) {
    if (!form.try_emplace(k, v).second) {
      engine::logError("Network.SaveData: 附加字段与档案字段重名: " + k + ", 不上传");
      return;
    }
  }
  // An unescaped '+' would be read as a space when the form data is decoded, and the Base64 text
  // would be damaged.
  const std::string body = "gamedata_data=" + engine::formEscape(blob);
  PostGameServer(ServerConfig::savedataurl, form, {"gamedata_data"}, time, 15, body,
                 [callback = std::move(callback)](bool ok, const JObject& obj) {
                   if (ok && obj && Code(*obj) == -2) {
                     const std::string ver = Text(*obj, "ver");
                     // A missing ver counts the same as "1". Other values leave the reply to the
                     // general callback below, with ok still true.
                     if (ver.empty() || ver == "1") {
                       if (callback)
                         callback(false, error_msg(ErrorCode::Resubmit, "此帐号已在其它设备登陆"));
                       return;
                     }
                   }
                   if (callback) callback(ok, obj);
                 });
}

// The callback gets three things: whether it worked, the reply or error, and the unpacked value.
// The value is present only for code 1 with a blob that unpacks.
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
            userdata.savever = engine::jsonGetInt(*obj, "gamedata_savever", userdata.savever);
            // Stored before the blob is unpacked, because the next load or save must send the
            // password from the latest reply.
            userdata.savepwd = Text(*obj, "gamedata_pwd");
            std::optional<engine::Json> value = UnpackSave(Text(*obj, "gamedata_data"));
            if (!value) {
              engine::logError("Network.LoadData: 云端档案无法解开 (Base64, gzip 或大小不对)");
              if (callback) callback(false, error_msg(ErrorCode::Fail), std::nullopt);
              return;
            }
            if (callback) callback(true, obj, value);
            break;
          }
          case -1:
            // This answer updates savepwd too, but leaves savever alone. The callback gets true
            // with an empty value, which sets it apart from a failure.
            userdata.savepwd = Text(*obj, "gamedata_pwd");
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

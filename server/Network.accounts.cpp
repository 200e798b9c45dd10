#include "server/Network.h"

#include <algorithm>

#include "engine/codec/form.h"
#include "engine/core/log.h"
#include "server/Config.h"
#include "server/ErrorCode.h"
#include "server/KypFW.h"
#include "server/LogRedactor.h"
#include "server/Network.internal.h"
#include "server/ReplyAnswer.h"
#include "server/ReplyFields.h"
#include "server/ServerConfig.h"

using network_detail::Device;
using TorvanFW::Reply::AnswerByCode;
using TorvanFW::Reply::Code;
using TorvanFW::Reply::Has;
using TorvanFW::Reply::Text;

namespace {

// The fields that open the login and registration forms.
Network::Form MemberForm(std::int64_t time, const std::string& uname, const std::string& pwd,
                         bool withLver) {
  Network::Form form;
  form["time"] = std::to_string(time);
  form["mname"] = uname;
  form["pass"] = pwd;
  form["macode"] = uname;
  form["apkname"] = Device().appIdentifier;
  form["sdk"] = "2";
  form["sub"] = "123";
  form["ver"] = Device().appVersion;
  if (withLver) form["lver"] = Network::LverDigest();
  form["gamecode"] = "fernglade";
  form["token"] = "";
  form["openid"] = uname;
  return form;
}

}  // namespace

bool Network::IsServerCode(std::string_view code) {
  if (code.empty() || code.size() > 63) return false;
  for (char c : code) {
    const bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::string Network::LverDigest() { return md5(Config::LverToken()); }

// ---- game-server requests

void Network::PostGameServer(const std::string& path, Form& form,
                             const std::vector<std::string>& filter, std::int64_t time, int retry,
                             const std::string& body, Callback callback, bool logUrl) {
  if (ServerConfig::cur_serverurl.empty()) {
    // The query would carry the account's fields to a host nobody chose.
    FailUnsent(retry, std::move(callback));
    return;
  }
  const std::string url =
      ServerConfig::cur_serverurl + path + userdata.paramsip + Form_to_Http(form, filter);
  if (logUrl) engine::logInfo(LogRedactor::Redact(url));
  Post(url, time, retry, body, std::move(callback));
}

void Network::FailUnsent(int retry, Callback callback) {
  KypFW* fw = GetKypFW();
  if (!fw) {
    engine::logError("Network: no KypFW object, the request is dropped");
    return;
  }
  engine::logWarning("Network: no game-server login yet; the request is not sent");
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
  Form form = MemberForm(time, uname, pwd, true);
  const std::string url = Config::loginurl() + Form_to_Http(form);
  Post(url, time, 99, "",
       [this, uname, pwd, callback = std::move(callback)](bool ok, const JObject& obj) {
         // Not AnswerByCode: every answer is handed on as received; code 1 also stores the account.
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
           userdata.username = uname;
           userdata.pwd = pwd;
           if (Has(*obj, "qq")) userdata.kf = Text(*obj, "qq");
         }
         if (callback) callback(true, obj);
       });
}

void Network::Register(const std::string& uname, const std::string& pwd, Callback callback) {
  const std::int64_t time = RequestTime();
  Form form = MemberForm(time, uname, pwd, false);
  const std::string url = Config::regurl() + Form_to_Http(form);
  Post(url, time, 99, "",
       [this, uname, pwd, callback = std::move(callback)](bool ok, const JObject& obj) {
         // Not AnswerByCode: every answer is handed on as received; 1 is stored, -2 and -1 logged.
         if (!ok) {
           if (callback) callback(false, obj);
           return;
         }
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
         if (callback) callback(true, obj);
       });
}

void Network::GetServerList(Callback callback) {
  const std::int64_t time = RequestTime();
  Form form;
  form["time"] = std::to_string(time);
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
    // Not AnswerByCode: every answer is handed on as received, whatever its code.
    if (ok && obj) {
      const engine::Json* list = engine::jsonMember(*obj, "list");
      if (list && list->is_array()) server_list = *list;
    }
    if (callback) callback(ok, obj);
  });
}

void Network::Login_Server(const std::string& scodeIn, Callback callback) {
  const std::string mname = userdata.username;
  const std::string scode = scodeIn.empty() ? userdata.scode : scodeIn;
  if (!IsServerCode(scode)) {
    engine::logWarning(
        "Network.Login_Server: a server code has only letters, digits and '-'; no login");
    if (callback) {
      RunNextFrame([callback] { callback(false, error_msg(ErrorCode::Fail)); });
    }
    return;
  }
  ServerConfig::cur_serverurl = ServerConfig::ServerUrlFor(scode);
  if (!server_list) {
    if (callback) callback(false, error_msg(ErrorCode::Empty));
    return;
  }
  if (server_list->is_array()) {
    for (const engine::Json& entry : *server_list) {
      if (!entry.is_object() || Text(entry, "code") != scode) continue;
      userdata.serip = Text(entry, "ip");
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
                   if (ok && !obj) engine::logError("ret为空");
                   AnswerByCode(callback, ok, obj,
                                {{-1, ErrorCode::Busy},
                                 {-2, ErrorCode::Fail},
                                 {-3, ErrorCode::Ban},
                                 {-4, ErrorCode::NotExist}},
                                [&](const engine::Json& reply) {
                                  userdata.scode = scode;
                                  userdata.uid = scode + Text(reply, "uid");
                                  if (Has(reply, "nickname"))
                                    userdata.nickname = Text(reply, "nickname");
                                  userdata.secret = Text(reply, "secret");
                                  return ErrorCode::OK;
                                });
                 });
}

void Network::SetNickname(const std::string& nickname, Callback callback) {
  const std::int64_t time = RequestTime();
  Form form;
  form["time"] = std::to_string(time);
  form["nickname"] = nickname;
  form["uname"] = userdata.username;
  PostGameServer(ServerConfig::setnickname, form, {}, time, 15, "",
                 [this, nickname, callback = std::move(callback)](bool ok, const JObject& obj) {
                   AnswerByCode(callback, ok, obj,
                                {{-1, ErrorCode::Exists}, {-2, ErrorCode::NotExist}},
                                [&](const engine::Json&) {
                                  userdata.nickname = nickname;
                                  return ErrorCode::OK;
                                });
                 });
}

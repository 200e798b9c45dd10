// Rankings, mail and notices, gift codes, activities, level configuration and level
// saves, orders.
#include <utility>

#include "engine/codec/form.h"
#include "engine/core/log.h"
#include "engine/platform/services.h"
#include "server/Config.h"
#include "server/ErrorCode.h"
#include "server/LogRedactor.h"
#include "server/Network.h"
#include "server/ReplyFields.h"
#include "server/ServerConfig.h"

using TorvanFW::Reply::Code;
using TorvanFW::Reply::Text;

namespace {

const engine::platform::DeviceInfo& Device() { return engine::platform::deviceInfo(); }

// The reply handler of the ranking requests.
Network::Callback RankingReply(Network::Callback callback) {
  return [callback = std::move(callback)](bool ok, const Network::JObject& obj) {
    if (!callback) return;
    if (!ok) {
      callback(false, Network::error_msg(ErrorCode::NoNetwork));
    } else if (!obj || Code(*obj) == -1) {
      callback(false, Network::error_msg(ErrorCode::Fail));
    } else if (Code(*obj) == 1) {
      callback(true, obj);
    }
  };
}

// Handlers that hand a reply on as received, and a transport failure as NoNetwork.
Network::Callback AsReceived(Network::Callback callback) {
  return [callback = std::move(callback)](bool ok, const Network::JObject& obj) {
    if (!callback) return;
    if (!ok) {
      callback(false, Network::error_msg(ErrorCode::NoNetwork));
    } else {
      callback(true, obj);
    }
  };
}

std::string LevelCacheKey(const std::string& mode) { return mode + "levelDataV1"; }

}  // namespace

// ---- rankings

void Network::UploadPM(int pmtype, std::int64_t ceng, std::int64_t endtime, Callback callback) {
  UploadPM(pmtype, ceng, endtime, "", "", std::move(callback));
}

void Network::UploadPM(int pmtype, std::int64_t ceng, std::int64_t endtime, const std::string& ext1,
                       Callback callback) {
  UploadPM(pmtype, ceng, endtime, ext1, "", std::move(callback));
}

void Network::UploadPM(int pmtype, std::int64_t ceng, std::int64_t endtime, const std::string& ext1,
                       const std::string& ext2, Callback callback) {
  const std::int64_t time = RequestTime();
  Form form;
  form["time"] = std::to_string(time);
  form["ceng"] = std::to_string(ceng);
  form["nickname"] = userdata.nickname;
  form["pmtype"] = std::to_string(pmtype);
  form["scode"] = userdata.scode;
  form["sid"] = userdata.uid;
  form["country"] = userdata.country;
  form["continent"] = userdata.continent;
  form["ext1"] = ext1;
  form["ext2"] = ext2;
  form["icon"] = std::to_string(userdata.icon);
  form["iconk"] = std::to_string(userdata.iconk);
  form["end"] = std::to_string(endtime);
  if (!ServerConfig::cur_serverurl.empty()) {
    Form copy = form;
    engine::logInfo(LogRedactor::Redact(ServerConfig::cur_serverurl + ServerConfig::uploadpm +
                                        userdata.paramsip + Form_to_Http(copy)));
  }
  PostGameServer(ServerConfig::uploadpm, form, {}, time, 5, "", RankingReply(std::move(callback)));
}

void Network::GetPM(int pmtype, const std::string& country, const std::string& continent,
                    Callback callback, bool needsum, int count, int start) {
  const std::int64_t time = RequestTime();
  Form form;
  form["time"] = std::to_string(time);
  form["nickname"] = userdata.nickname;
  form["pmtype"] = std::to_string(pmtype);
  form["scode"] = userdata.scode;
  form["country"] = country;
  form["continent"] = continent;
  form["needsum"] = needsum ? "1" : "0";
  form["count"] = std::to_string(count);
  form["start"] = std::to_string(start);
  form["sid"] = userdata.uid;
  PostGameServer(ServerConfig::getpm, form, {}, time, 5, "", RankingReply(std::move(callback)));
}

void Network::GetPMHist(int pmtype, std::int64_t endtime, const std::string& country,
                        const std::string& continent, Callback callback, int count, int start) {
  const std::int64_t time = RequestTime();
  Form form;
  form["time"] = std::to_string(time);
  form["nickname"] = userdata.nickname;
  form["pmtype"] = std::to_string(pmtype);
  form["scode"] = userdata.scode;
  form["end"] = std::to_string(endtime);
  form["country"] = country;
  form["continent"] = continent;
  form["count"] = std::to_string(count);
  form["start"] = std::to_string(start);
  form["sid"] = userdata.uid;
  PostGameServer(ServerConfig::getpmhist, form, {}, time, 5, "", RankingReply(std::move(callback)));
}

void Network::GetMatch(int pmtype, int ceng, const std::string& country,
                       const std::string& continent, Callback callback, int count) {
  const std::int64_t time = RequestTime();
  Form form;
  form["time"] = std::to_string(time);
  form["nickname"] = userdata.nickname;
  form["pmtype"] = std::to_string(pmtype);
  form["scode"] = userdata.scode;
  form["country"] = country;
  form["continent"] = continent;
  form["ceng"] = std::to_string(ceng);
  form["count"] = std::to_string(count);
  form["sid"] = userdata.uid;
  PostGameServer(ServerConfig::getmatch, form, {}, time, 5, "", RankingReply(std::move(callback)));
}

// ---- mail, notices, gift codes, activities

void Network::LibaoCard(const std::string& card_code, Callback callback) {
  const std::int64_t time = RequestTime();
  const std::string cid = std::to_string(GetCurTime());
  Form form;
  form["time"] = std::to_string(time);
  form["scode"] = userdata.scode;
  form["userid"] = userdata.uid;
  form["mac"] = userdata.username;
  form["code"] = card_code;
  form["pid"] = PlatformNumber();
  form["cid"] = cid;
  const std::string url = Config::card_use() + Form_to_Http(form);
  Post(url, time, 5, "", [cid, callback = std::move(callback)](bool ok, const JObject& obj) {
    if (!callback) return;
    if (!ok) {
      callback(false, error_msg(ErrorCode::NoNetwork));
      return;
    }
    if (!obj) {
      callback(false, error_msg(ErrorCode::Fail));
      return;
    }
    switch (Code(*obj)) {
      case -2:
        callback(false, error_msg(ErrorCode::Ban));
        break;
      case -4:
        callback(false, error_msg(ErrorCode::NotExist));
        break;
      case 1:
        // The server must echo the request id.
        if (TorvanFW::Reply::Has(*obj, "cid") && Text(*obj, "cid") == cid) {
          callback(true, obj);
        } else {
          callback(false, error_msg(ErrorCode::Fail));
        }
        break;
      default:
        break;
    }
  });
}

void Network::GetMail(std::int64_t lastid, const std::string& language, Callback callback) {
  const std::int64_t time = RequestTime();
  Form form;
  form["time"] = std::to_string(time);
  form["scode"] = userdata.scode;
  form["userid"] = userdata.uid;
  form["amount"] = "0";
  form["lasttime"] = std::to_string(lastid);
  form["pid"] = PlatformNumber();
  form["sdk"] = "2";
  form["nickname"] = userdata.nickname;
  form["v"] = "0";
  form["lang"] = language;
  const std::string url = Config::mail() + Form_to_Http(form);
  Post(url, time, 5, "", AsReceived(std::move(callback)));
}

void Network::GetNotice(std::int64_t lastid, const std::string& language, Callback callback) {
  const std::int64_t time = RequestTime();
  Form form;
  form["time"] = std::to_string(time);
  form["scode"] = "all";
  form["userid"] = "all";
  form["lasttime"] = std::to_string(lastid);
  form["pid"] = PlatformNumber();
  form["lang"] = language;
  const std::string url = Config::gonggao() + Form_to_Http(form);
  Post(url, time, 5, "", AsReceived(std::move(callback)));
}

void Network::GetHuodong(std::int64_t last, Callback callback) {
  const std::int64_t time = RequestTime();
  Form form;
  form["time"] = std::to_string(time);
  form["scode"] = userdata.scode;
  form["userid"] = userdata.uid;
  form["apkname"] = Device().appIdentifier;
  form["last"] = std::to_string(last);
  form["ver"] = Device().appVersion;
  form["pid"] = PlatformNumber();
  const std::string url = Config::huodongurl() + Form_to_Http(form);
  Post(url, time, 5, "", [callback = std::move(callback)](bool ok, const JObject& obj) {
    if (!callback) return;
    if (!ok) {
      callback(false, error_msg(ErrorCode::NoNetwork));
      return;
    }
    JObject reply = obj;
    if (reply && Code(*reply) == -1) (*reply)["info"] = "没有新的活动数据";
    callback(true, reply);
  });
}

// ---- level configuration and level saves

void Network::GetLevelConfig(Callback callback) {
  const std::int64_t time = RequestTime();
  Form form;
  form["time"] = std::to_string(time);
  const std::string url = Config::getlevelconfig() + Form_to_Http(form);
  Post(url, time, 13, "", [callback = std::move(callback)](bool ok, const JObject& obj) {
    if (!callback) return;
    if (!ok) {
      callback(false, error_msg(ErrorCode::NoNetwork));
    } else if (!obj) {
      callback(false, error_msg(ErrorCode::Fail));
    } else if (Code(*obj) == 1) {
      callback(true, obj);
    }
  });
}

void Network::GetLevelConfig(const std::string& mode, std::int64_t startNum, std::int64_t limit,
                             Callback callback) {
  const std::string key = LevelCacheKey(mode);
  engine::Json* local = nullptr;
  if (auto it = dicLevelData.find(mode); it != dicLevelData.end()) {
    local = &it->second;
  } else if (JObject cached = GetCacheData(key); cached && cached->is_object()) {
    local = &dicLevelData.insert_or_assign(mode, std::move(*cached)).first->second;
  }
  std::int64_t lastend = -1;
  std::int64_t laststart = 9999999;
  std::int64_t updtime = -1;
  engine::Json* list = nullptr;
  if (local && local->is_object()) {
    auto member = local->find("list");
    if (member != local->end()) list = &*member;
  }
  if (local && (!list || !list->is_array() || list->empty())) local = nullptr;
  if (local) {
    const std::int64_t first = startNum - 2;
    const std::int64_t end = startNum + limit;
    for (std::size_t i = list->size(); i-- > 0;) {
      const engine::Json& e = (*list)[i];
      const std::int64_t n = engine::jsonGetInt64(e, "levelnum", -1);
      if (e.is_object() && n >= first && n < end) {
        updtime = std::max(updtime, engine::jsonGetInt64(e, "updtime", -1));
        lastend = std::max(lastend, n);
        laststart = std::min(laststart, n);
      } else if (list->size() >= 2) {
        list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
  }
  const std::int64_t time = RequestTime();
  Form form;
  form["time"] = std::to_string(time);
  form["scode"] = userdata.scode;
  form["userid"] = userdata.uid;
  form["pkg"] = Device().appIdentifier;
  form["mode"] = mode;
  form["start"] = std::to_string(startNum);
  form["limit"] = std::to_string(limit);
  form["lastend"] = std::to_string(lastend);
  form["laststart"] = std::to_string(laststart);
  form["updtime"] = std::to_string(updtime);
  form["pkgver"] = Device().appVersion;
  form["pid"] = PlatformNumber();
  const std::string url = Config::getlevel() + Form_to_Http(form);
  const bool hadLocal = local != nullptr;
  Post(url, time, 5, "",
       [this, mode, key, hadLocal, callback = std::move(callback)](bool ok, const JObject& obj) {
         if (!ok) {
           if (callback) callback(false, error_msg(ErrorCode::NoNetwork));
           return;
         }
         if (!obj) {
           if (callback) callback(false, error_msg(ErrorCode::Fail));
           return;
         }
         // The local copy as it is now (a reply for the same mode may have come first).
         auto it = dicLevelData.find(mode);
         engine::Json* local = hadLocal && it != dicLevelData.end() ? &it->second : nullptr;
         const std::int64_t code = Code(*obj);
         if (code == -1) {
           engine::Json reply = *obj;
           reply["info"] = "无数据";
           if (callback) callback(true, local ? JObject(*local) : JObject(reply));
           return;
         }
         if (code != 1) return;
         if (local) {
           engine::Json& list = (*local)["list"];
           if (!list.is_array()) list = engine::Json::array();
           const engine::Json* incoming = engine::jsonMember(*obj, "list");
           if (incoming && incoming->is_array()) {
             for (const engine::Json& e : *incoming) {
               const std::int64_t n = engine::jsonGetInt64(e, "levelnum", -1);
               bool replaced = false;
               for (engine::Json& have : list) {
                 if (engine::jsonGetInt64(have, "levelnum", -2) == n) {
                   have = e;
                   replaced = true;
                   break;
                 }
               }
               if (!replaced) list.push_back(e);
             }
           }
         } else {
           local = &dicLevelData.insert_or_assign(mode, *obj).first->second;
         }
         SaveCache(key, *local);
         if (callback) callback(true, *local);
       });
}

std::optional<engine::Json> Network::GetLevelByNum(const std::string& mode,
                                                   std::int64_t num) const {
  auto it = dicLevelData.find(mode);
  if (it == dicLevelData.end()) return std::nullopt;
  const engine::Json* list = engine::jsonMember(it->second, "list");
  if (!list || !list->is_array()) return std::nullopt;
  for (const engine::Json& e : *list)
    if (engine::jsonGetInt64(e, "levelnum", num - 1) == num) return e;
  return std::nullopt;
}

void Network::SaveLevel(const std::string& levelid, const std::string& leveldata,
                        Callback callback) {
  const std::int64_t time = RequestTime();
  Form form;
  form["time"] = std::to_string(time);
  form["id"] = levelid;
  form["pkg"] = Device().appIdentifier;
  form["pkgver"] = Device().appVersion;
  form["pid"] = PlatformNumber();
  const std::string url = Config::savelevel() + Form_to_Http(form);
  const std::string body = "ldata=" + engine::formEscape(leveldata);
  Post(url, time, 5, body, [callback = std::move(callback)](bool ok, const JObject& obj) {
    if (!callback) return;
    if (!ok) {
      callback(false, error_msg(ErrorCode::NoNetwork));
      return;
    }
    JObject reply = obj;
    if (reply && Code(*reply) == -1) (*reply)["msg"] = "更新失败";
    callback(true, reply);
  });
}

void Network::LoadLevel(const std::string& levelid, Callback callback) {
  const std::int64_t time = RequestTime();
  Form form;
  form["time"] = std::to_string(time);
  form["id"] = levelid;
  form["pkg"] = Device().appIdentifier;
  form["pkgver"] = Device().appVersion;
  form["pid"] = PlatformNumber();
  const std::string url = Config::loadlevel() + Form_to_Http(form);
  Post(url, time, 5, "", AsReceived(std::move(callback)));
}

// ---- orders

std::string Network::Order::ToString() const {
  const std::string sep = "||";
  return sdk + sep + scode + sep + username + sep + std::to_string(setup) + sep + channel + sep +
         version + sep + order + sep + openid + sep + libaoid + sep + proid;
}

void Network::NewPayOrder(const Order& order, Callback callback) {
  const std::int64_t time = RequestTime();
  Form form;
  form["time"] = std::to_string(time);
  form["ext"] = order.ToString();
  form["pkg"] = Device().appIdentifier;
  form["ver"] = Device().appVersion;
  form["pid"] = engine::platform::platformName(Device().platform);
  const std::string url = Config::addorder() + Form_to_Http(form);
  Post(url, time, 15, "", [callback = std::move(callback)](bool ok, const JObject& obj) {
    if (!callback) return;
    if (!ok) {
      callback(false, error_msg(ErrorCode::NoNetwork));
    } else if (!obj) {
      callback(false, error_msg(ErrorCode::Fail));
    } else if (Code(*obj) == -1) {
      callback(false, error_msg(ErrorCode::Resubmit));
    } else if (Code(*obj) == 1) {
      callback(true, obj);
    }
  });
}

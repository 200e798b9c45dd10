/*
 * Fetches level configuration and level lists, and saves and loads single levels by id. Level
 * lists are held per mode in dicLevelData, backed by a cache file: a ranged GetLevelConfig trims
 * the held list to the requested window, tells the server what remains, then merges the reply and
 * writes the file. GetLevelByNum searches only the lists in memory, so a ranged GetLevelConfig for
 * that mode has to come first.
 */
#include "server/Network.h"

#include <algorithm>

#include "engine/codec/form.h"
#include "server/Config.h"
#include "server/ErrorCode.h"
#include "server/Network.internal.h"
#include "server/ReplyAnswer.h"
#include "server/ReplyFields.h"

using network_detail::AsReceived;
using network_detail::Device;
using TorvanFW::Reply::Code;

namespace {

// Names the cache file for both reading and writing: mode "easy" gives "easylevelDataV1". Changing
// the suffix leaves files already written unread.
std::string LevelCacheKey(const std::string& mode) { return mode + "levelDataV1"; }

// The form of the level save and the level load.
Network::Form LevelForm(std::int64_t time, const std::string& levelid) {
  Network::Form form;
  form["time"] = std::to_string(time);
  form["id"] = levelid;
  form["pkg"] = Device().appIdentifier;
  form["pkgver"] = Device().appVersion;
  form["pid"] = Network::PlatformNumber();
  return form;
}

}  // namespace

// ---- level configuration and level saves

void Network::GetLevelConfig(Callback callback) {
  // This overload neither reads nor fills dicLevelData, so GetLevelByNum does not see its reply.
  const std::int64_t time = RequestTime();
  Form form;
  form["time"] = std::to_string(time);
  const std::string url = Config::getlevelconfig() + Form_to_Http(form);
  Post(url, time, 13, "", [callback = std::move(callback)](bool ok, const JObject& obj) {
    TorvanFW::Reply::AnswerByCode(callback, ok, obj, {});
  });
}

void Network::GetLevelConfig(const std::string& mode, std::int64_t startNum, std::int64_t limit,
                             Callback callback) {
  const std::string key = LevelCacheKey(mode);
  // Points into dicLevelData, whose map nodes do not move on insertion. The file is read only when
  // memory has no entry for the mode.
  engine::Json* local = nullptr;
  if (auto it = dicLevelData.find(mode); it != dicLevelData.end()) {
    local = &it->second;
  } else if (JObject cached = GetCacheData(key); cached && cached->is_object()) {
    local = &dicLevelData.insert_or_assign(mode, std::move(*cached)).first->second;
  }
  // These starting values are sent unchanged when no held level lies in the window; 9999999 lets
  // std::min take any smaller level number.
  std::int64_t lastend = -1;
  std::int64_t laststart = 9999999;
  std::int64_t updtime = -1;
  engine::Json* list = nullptr;
  if (local && local->is_object()) {
    auto member = local->find("list");
    if (member != local->end()) list = &*member;
  }
  // A copy without levels counts as none, so a reply with code 1 then replaces the entry instead
  // of being merged.
  if (local && (!list || !list->is_array() || list->empty())) local = nullptr;
  if (local) {
    // The window starts two levels early and excludes its end: startNum 10 with limit 5 keeps
    // levels 8 to 14.
    const std::int64_t first = startNum - 2;
    const std::int64_t end = startNum + limit;
    // Walks backwards so that an erase does not shift entries still to be visited. The last
    // remaining entry is kept even outside the window: levels 1, 2, 3 against the window 8 to 14
    // leave level 1, with lastend still -1.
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
  // The handler captures this flag instead of the pointer, because the entry can change before the
  // reply arrives.
  const bool hadLocal = local != nullptr;
  Post(url, time, 5, "",
       [this, mode, key, hadLocal, callback = std::move(callback)](bool ok, const JObject& obj) {
         // By hand, not AnswerByCode: -1 (no data) answers with the local copy, not a failure.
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
           // Both outcomes report true: a held copy hides the -1 from the caller, while without
           // one the reply goes out with its code and the added info.
           if (callback) callback(true, local ? JObject(*local) : JObject(reply));
           return;
         }
         if (code != 1) return;
         if (local) {
           // Only the list is merged; the other members of the held copy stay as they were.
           engine::Json& list = (*local)["list"];
           if (!list.is_array()) list = engine::Json::array();
           const engine::Json* incoming = engine::jsonMember(*obj, "list");
           if (incoming && incoming->is_array()) {
             for (const engine::Json& e : *incoming) {
               const std::int64_t n = engine::jsonGetInt64(e, "levelnum", -1);
               bool replaced = false;
               for (engine::Json& have : list) {
                 // The differing defaults, -1 and -2, keep two entries without a levelnum from
                 // matching. Held levels 8 and 9 merged with incoming 9 and 10 give 8, the new 9,
                 // then 10; new levels go to the end, so the list need not be sorted.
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
         // The file receives the trimmed and merged copy, so levels dropped from the window leave
         // it too. The callback gets the same whole copy, not just the requested range.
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
  // The default num - 1 keeps an entry without a levelnum from matching. The result is a copy, so
  // changing it does not alter the held list.
  for (const engine::Json& e : *list)
    if (engine::jsonGetInt64(e, "levelnum", num - 1) == num) return e;
  return std::nullopt;
}

void Network::SaveLevel(const std::string& levelid, const std::string& leveldata,
                        Callback callback) {
  const std::int64_t time = RequestTime();
  Form form = LevelForm(time, levelid);
  const std::string url = Config::savelevel() + Form_to_Http(form);
  const std::string body = "ldata=" + engine::formEscape(leveldata);
  // AsReceived reports true for any answered request, refusals included, so the caller must check
  // the reply's code.
  Post(url, time, 5, body, AsReceived(std::move(callback), {{"msg", "更新失败"}}));
}

void Network::LoadLevel(const std::string& levelid, Callback callback) {
  const std::int64_t time = RequestTime();
  Form form = LevelForm(time, levelid);
  const std::string url = Config::loadlevel() + Form_to_Http(form);
  Post(url, time, 5, "", AsReceived(std::move(callback)));
}

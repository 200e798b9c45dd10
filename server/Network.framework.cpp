/*
 * Sends the framework's own requests (start-up report, server clock, logs, feedback, version
 * list), makes the KypFW host object and opens store pages. Each request reads RequestTime() once
 * and uses that value both in the form and in Post, because the reply's signature is checked
 * against the time that was sent. Replies leave their results in members of Network:
 * OnGameInitReply fills the update members that JumpToUpdate relies on, and OnServerTimeReply
 * moves the clock and the period ends.
 */
#include "server/Network.h"

#include <algorithm>

#include "engine/codec/form.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/services.h"
#include "server/Config.h"
#include "server/ErrorCode.h"
#include "server/KypFW.h"
#include "server/Network.internal.h"
#include "server/ReplyAnswer.h"
#include "server/ReplyFields.h"
#include "server/Tool.h"

using network_detail::Device;
using network_detail::PlayerForm;

namespace {

// The opening fields of the error report and the version check: the request time and
// the application ("pname").
Network::Form AppForm(std::int64_t time) {
  // Callers add their own fields before Form_to_Http; one added afterwards would be missing from
  // the query and its signature. Insertion order does not matter, since the form is sorted there.
  Network::Form form;
  form["time"] = std::to_string(time);
  form["pid"] = Network::PlatformNumber();
  form["sdk"] = "2";
  form["ver"] = Device().appVersion;
  form["pname"] = Device().appIdentifier;
  form["pkgver"] = Device().appVersion;
  return form;
}

// The reply handler of the log upload and the feedback.
Network::Callback CodeOneOrFail(Network::Callback callback) {
  return [callback = std::move(callback)](bool ok, const Network::JObject& obj) {
    TorvanFW::Reply::AnswerByCode(callback, ok, obj, {}, {}, ErrorCode::Fail);
  };
}

}  // namespace

// ---- framework object, clock and start-up report

void Network::onAfterSceneLoad() {
  // Request tasks run on the host object, so without one the report is not sent.
  if (!GetKypFW()) return;
  instance->GameInit();
}

// A call without a scene leaves kypFW_ null, so a later call tries again.
KypFW* Network::GetKypFW() {
  if (kypFW_) return kypFW_;
  engine::Scene* scene = engine::Scene::current();
  if (!scene) {
    engine::logError("Network.GetKypFW: no scene, the KypFW object cannot be made");
    return nullptr;
  }
  engine::SceneObject* host = scene->createObject("KypFW");
  kypFW_ = host->addComponent<KypFW>();
  return kypFW_;
}

// The application goes out as "pkg" here but as "pname" in AppForm, so the two forms are not
// interchangeable.
void Network::GameInit() {
  Form form;
  const std::int64_t time = RequestTime();
  form["time"] = std::to_string(time);
  form["pid"] = PlatformNumber();
  form["sdk"] = "2";
  form["ver"] = Device().appVersion;
  form["pkg"] = Device().appIdentifier;
  form["apkdir"] = GetApkInfo();
  form["locale"] = GetLocale();
  form["os"] = Device().operatingSystem;
  form["device"] = Device().model;
  const std::string url = Config::sdkUrl() + Form_to_Http(form);
  Post(url, time, 5, "", [this](bool ok, const JObject& obj) { OnGameInitReply(ok, obj); });
}

// When the state exists, the callback runs before this call returns; otherwise it runs later from
// OnGameInitReply. Callers must cope with both orders.
void Network::GetGameInitState(GameInitCallback callback) {
  if (gameInitState) {
    if (callback) callback(*gameInitState);
    return;
  }
  gameInitCallback = std::move(callback);
}

void Network::OnGameInitReply(bool ok, const JObject& reply) {
  if (!ok || !reply) return;
  if (!TorvanFW::Reply::CodeIs(reply, 1)) return;
  auto state = std::make_shared<GameInitState>();
  gameInitState = state;
  // Without update 1 the members of Network keep their earlier values and the new state keeps its
  // defaults.
  if (engine::jsonGetInt(*reply, "update", 0) == 1) {
    needUpdate = true;
    storeid = engine::jsonGetString(*reply, "storeid");
    updatelevel = engine::jsonGetInt(*reply, "level", 0);
    state->needUpdate = true;
    state->storeid = storeid;
    state->updatelevel = updatelevel;
  }
  if (engine::jsonGetInt(*reply, "otpion1", 0) == 1) state->options1 = true;
  // The slot is called once; the state answers every later request at once.
  GameInitCallback waiting = std::move(gameInitCallback);
  // A moved-from std::function has an unspecified value, so the slot is emptied explicitly, and
  // before the call, so that nothing the callback puts there is wiped.
  gameInitCallback = nullptr;
  if (waiting) waiting(*state);
}

std::string Network::GetApkInfo() { return engine::platform::installedPackageInfo(); }

std::string Network::GetLocale() { return engine::platform::localeCountryCode(); }

void Network::GetServerTime(Callback callback) {
  Form form;
  const std::int64_t time = RequestTime();
  form["time"] = std::to_string(time);
  form["sid"] = userdata.sid;
  form["uid"] = userdata.uid;
  const std::string url = Config::getdate() + Form_to_Http(form);
  Post(url, time, 15, "", [this, callback = std::move(callback)](bool ok, const JObject& obj) {
    OnServerTimeReply(ok, obj, callback);
  });
}

// Hands on a copy of the reply with reset flags added. A period counts as reset when its end
// differs from the stored one; a missing end falls back to the stored one and gives false. The
// stored ends start at 0, so the first nonzero dend reports a day reset.
void Network::OnServerTimeReply(bool ok, const JObject& reply, const Callback& callback) {
  // By hand, not AnswerByCode: the date service's reply is told by its systime, not a code.
  if (!ok) {
    if (callback) callback(false, error_msg(ErrorCode::NoNetwork));
    return;
  }
  // An unreadable reply, or one without the server's clock (a refusal), keeps the clock.
  const engine::Json* systime = reply ? engine::jsonMember(*reply, "systime") : nullptr;
  if (!systime || !systime->is_number_integer()) {
    if (callback) callback(false, error_msg(ErrorCode::Fail));
    return;
  }
  engine::Json out = *reply;
  cursertime = engine::jsonGetInt64(out, "systime", cursertime);
  const std::int64_t dend = engine::jsonGetInt64(out, "dend", day_end);
  bool dayReset = false;
  if (dend != day_end) {
    day_end = dend;
    // Derived from the new end, not from the old day_end, so a gap of several days between replies
    // does not stretch the period: a dend of 1086400 gives 1000000.
    day_end_last = dend - 86400;
    dayReset = true;
  }
  out["isDayReset"] = dayReset;
  const std::int64_t wend = engine::jsonGetInt64(out, "wend", week_end);
  bool weekReset = false;
  if (wend != week_end) {
    week_end = wend;
    week_end_last = wend - 604800;
    weekReset = true;
  }
  out["isWeekReset"] = weekReset;
  // Unlike the day and week flags, isMonthReset is added only when the reply has mend, so callers
  // must allow for its absence.
  if (engine::jsonMember(out, "mend")) {
    const std::int64_t mend = engine::jsonGetInt64(out, "mend", month_end);
    bool monthReset = false;
    if (mend != month_end) {
      month_end = mend;
      monthReset = true;
    }
    out["isMonthReset"] = monthReset;
  }
  if (callback) callback(true, out);
}

// ---- error reports, feedback, version check, store jumps

bool Network::IsErrorReportUrl(std::string_view url) {
  const std::string base = Config::log();
  // The base must be followed by the end of the URL or by the '&' that opens the query: with a
  // base B, "B&log=x" matches and "Bs&log=x" does not.
  return url.substr(0, base.size()) == base &&
         (url.size() == base.size() || url[base.size()] == '&');
}

// The text travels in the query, not in a body, and the empty callback means that no caller hears
// the outcome.
void Network::SendErrorLog(const std::string& log) {
  const std::int64_t time = RequestTime();
  Form form = AppForm(time);
  form["log"] = log;
  form["scode"] = userdata.scode;
  form["sid"] = userdata.sid;
  form["adid"] = userdata.username;
  const std::string url = Config::log() + Form_to_Http(form);
  Post(url, time, 5, "", Callback());
}

void Network::UploadLog(const std::vector<ActionLog>& records, Callback callback) {
  // PlayerForm sends uid as "sid", so without it the records would name no player. The callback
  // runs at once, with none instead of a failure object.
  if (userdata.uid.empty()) {
    if (callback) callback(false, std::nullopt);
    return;
  }
  const std::int64_t time = RequestTime();
  Form form = PlayerForm(time, userdata);
  form["pkg"] = Device().appIdentifier;
  form["ver"] = Device().appVersion;
  const std::string url = Config::uploadlog() + Form_to_Http(form);
  // The body is built outside the form, so Form_to_Http does not escape it; a bare '&' in the JSON
  // would end the data field early.
  const std::string body = "data=" + engine::formEscape(TorvanFW::Tool::ListToJson(records));
  Post(url, time, 5, body, CodeOneOrFail(std::move(callback)));
}

void Network::Feedback(const std::string& adid, const std::string& msg, Callback callback) {
  Feedback(adid, msg, "", std::move(callback));
}

void Network::Feedback(const std::string& adid, const std::string& msg, const std::string& mail,
                       Callback callback) {
  const std::int64_t time = RequestTime();
  Form form = PlayerForm(time, userdata);
  form["adid"] = adid;
  form["msg"] = msg;
  form["mail"] = mail;
  form["pkg"] = Device().appIdentifier;
  form["ver"] = Device().appVersion;
  const std::string url = Config::feedback() + Form_to_Http(form);
  Post(url, time, 5, "", CodeOneOrFail(std::move(callback)));
}

// Answers (false, -1) on a transport failure, (true, 1) for a non-empty list and (true, 0) for an
// empty or missing list or an unreadable reply. A budget of 99 allows up to 100 exchanges before
// the failure is told.
void Network::CheckVersion(int level, std::function<void(bool, int)> callback) {
  const std::int64_t time = RequestTime();
  Form form = AppForm(time);
  form["level"] = std::to_string(level);
  const std::string url = Config::getversion() + Form_to_Http(form);
  Post(url, time, 99, "", [this, callback = std::move(callback)](bool ok, const JObject& obj) {
    // Not AnswerByCode: the version list is read by its member list, the answer is a number.
    if (!ok) {
      if (callback) callback(false, -1);
      return;
    }
    const engine::Json* list = obj ? engine::jsonMember(*obj, "list") : nullptr;
    if (list && list->is_array()) {
      // An empty list also replaces verlist, while a reply without a list leaves the earlier one.
      // A bare array arrives here too, wrapped as "list" by Http_to_JObject.
      verlist = *list;
      if (callback) callback(true, verlist.empty() ? 0 : 1);
      return;
    }
    if (callback) callback(true, 0);
  });
}

void Network::JumpToAppStore() { RateToOther(Device().appIdentifier, "com.android.vending"); }

void Network::JumpToUpdate() {
  // storeid is filled from a start-up reply with update 1; while it is empty the jump does
  // nothing.
  if (!storeid.empty()) RateToOther(storeid, "com.android.vending");
}

void Network::RateToOther(const std::string& appPkg, const std::string& /*marketPkg*/) {
  // all_of is true for empty text, so emptiness is tested separately. "a.b_1" passes; "a&b" is
  // refused, since '&' could add a parameter to the market address.
  const bool valid = !appPkg.empty() && std::all_of(appPkg.begin(), appPkg.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_';
  });
  if (!valid) {
    engine::logError(
        "Network.RateToOther: a package name has only letters, digits, '.' and '_'; the store is "
        "not opened");
    return;
  }
  // No store intent on the desktop: the market address goes to the URL opener.
  engine::platform::urlOpener().open("market://details?id=" + engine::formEscape(appPkg));
}

std::string Network::PlatformNumber() {
  return std::to_string(engine::platform::platformNumber(Device().platform));
}

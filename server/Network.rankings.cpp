/*
 * Builds the query forms for rankings, gift codes, mail, notices and activities, and posts them
 * with a callback for the reply. The ranking requests go through PostGameServer, so they depend on
 * a game server having been chosen, and they share RankingReply as their handler. The other
 * requests put the whole query behind a Config address and call Post directly. Account fields are
 * read from userdata when the form is built, so a later change to userdata does not alter a
 * request already made.
 */
#include "server/Network.h"

#include "server/Config.h"
#include "server/ErrorCode.h"
#include "server/Network.internal.h"
#include "server/ReplyAnswer.h"
#include "server/ReplyFields.h"
#include "server/ServerConfig.h"

using network_detail::AsReceived;
using network_detail::Device;
using network_detail::PlayerForm;
using TorvanFW::Reply::AnswerByCode;
using TorvanFW::Reply::Text;

namespace {

// The fields that open the ranking reads: the player's, with the country and the
// continent that the read asks about, and the ranking.
Network::Form RankingForm(std::int64_t time, const Network::UserData& user, int pmtype,
                          const std::string& country, const std::string& continent) {
  // PlayerForm comes first because it creates the form; the ranking fields are then set by name,
  // and a name it had already set would be overwritten.
  Network::Form form = PlayerForm(time, user);
  form["pmtype"] = std::to_string(pmtype);
  form["country"] = country;
  form["continent"] = continent;
  return form;
}

// The reply handler of the ranking requests.
Network::Callback RankingReply(Network::Callback callback) {
  return [callback = std::move(callback)](bool ok, const Network::JObject& obj) {
    // The table pairs a reply code with the error to report: a reply of -1 reaches the caller as
    // ErrorCode::Fail.
    AnswerByCode(callback, ok, obj, {{-1, ErrorCode::Fail}});
  };
}

}  // namespace

// ---- rankings

void Network::UploadPM(int pmtype, std::int64_t ceng, std::int64_t endtime, Callback callback) {
  // The shorter overloads fill the missing texts with "" and end in the six-argument one, so every
  // upload carries both ext1 and ext2, even when they are empty.
  UploadPM(pmtype, ceng, endtime, "", "", std::move(callback));
}

void Network::UploadPM(int pmtype, std::int64_t ceng, std::int64_t endtime, const std::string& ext1,
                       Callback callback) {
  UploadPM(pmtype, ceng, endtime, ext1, "", std::move(callback));
}

// Does the work for the three overloads. Besides the score fields it sends the player's icon and
// iconk from userdata, so these must be current before the call.
void Network::UploadPM(int pmtype, std::int64_t ceng, std::int64_t endtime, const std::string& ext1,
                       const std::string& ext2, Callback callback) {
  const std::int64_t time = RequestTime();
  Form form = PlayerForm(time, userdata);
  form["ceng"] = std::to_string(ceng);
  form["pmtype"] = std::to_string(pmtype);
  form["ext1"] = ext1;
  form["ext2"] = ext2;
  form["icon"] = std::to_string(userdata.icon);
  form["iconk"] = std::to_string(userdata.iconk);
  form["end"] = std::to_string(endtime);
  PostGameServer(ServerConfig::uploadpm, form, {}, time, 5, "", RankingReply(std::move(callback)),
                 true);
}

// Asks for a part of a ranking: count and start go out unchanged, with no range check here, and
// needsum is sent as "1" or "0" rather than as a word.
void Network::GetPM(int pmtype, const std::string& country, const std::string& continent,
                    Callback callback, bool needsum, int count, int start) {
  const std::int64_t time = RequestTime();
  Form form = RankingForm(time, userdata, pmtype, country, continent);
  form["needsum"] = needsum ? "1" : "0";
  form["count"] = std::to_string(count);
  form["start"] = std::to_string(start);
  PostGameServer(ServerConfig::getpm, form, {}, time, 5, "", RankingReply(std::move(callback)));
}

// Differs from GetPM in the path and in sending endtime as "end", the same field name that
// UploadPM uses; there is no needsum.
void Network::GetPMHist(int pmtype, std::int64_t endtime, const std::string& country,
                        const std::string& continent, Callback callback, int count, int start) {
  const std::int64_t time = RequestTime();
  Form form = RankingForm(time, userdata, pmtype, country, continent);
  form["end"] = std::to_string(endtime);
  form["count"] = std::to_string(count);
  form["start"] = std::to_string(start);
  PostGameServer(ServerConfig::getpmhist, form, {}, time, 5, "", RankingReply(std::move(callback)));
}

// Sends ceng along with the ranking fields and a count, but no start, so the caller cannot page
// through the result.
void Network::GetMatch(int pmtype, int ceng, const std::string& country,
                       const std::string& continent, Callback callback, int count) {
  const std::int64_t time = RequestTime();
  Form form = RankingForm(time, userdata, pmtype, country, continent);
  form["ceng"] = std::to_string(ceng);
  form["count"] = std::to_string(count);
  PostGameServer(ServerConfig::getmatch, form, {}, time, 5, "", RankingReply(std::move(callback)));
}

// ---- mail, notices, gift codes, activities

void Network::LibaoCard(const std::string& card_code, Callback callback) {
  const std::int64_t time = RequestTime();
  // The current time as text serves as the request id. It is kept in a local because the form and
  // the reply check must use the same value; a second GetCurTime call could return a later one.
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
  // The handler holds its own copy of cid, since the reply arrives after this function has
  // returned. If cid is "1000", a reply echoing "1000" passes the check, while "999" or a reply
  // without the field gives Fail. The codes -2 and -4 are reported as Ban and NotExist.
  Post(url, time, 5, "", [cid, callback = std::move(callback)](bool ok, const JObject& obj) {
    AnswerByCode(callback, ok, obj, {{-2, ErrorCode::Ban}, {-4, ErrorCode::NotExist}},
                 [&cid](const engine::Json& reply) {
                   // The server must echo the request id.
                   return TorvanFW::Reply::Has(reply, "cid") && Text(reply, "cid") == cid
                              ? ErrorCode::OK
                              : ErrorCode::Fail;
                 });
  });
}

void Network::GetMail(std::int64_t lastid, const std::string& language, Callback callback) {
  const std::int64_t time = RequestTime();
  Form form;
  form["time"] = std::to_string(time);
  form["scode"] = userdata.scode;
  form["userid"] = userdata.uid;
  form["amount"] = "0";
  // The parameter is called lastid, but it goes out under the name lasttime, here and in
  // GetNotice.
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
  // Notices are not tied to an account: "all" takes the place of the server code and the user id,
  // so this request reads nothing from userdata itself.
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
  // The extra pair gives AsReceived an info text which says that there is no new activity data.
  Post(url, time, 5, "", AsReceived(std::move(callback), {{"info", "没有新的活动数据"}}));
}

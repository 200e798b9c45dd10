// The server stand-in's routes: what each endpoint answers and the per-account state
// behind the answers. Every function here runs with the implementation's mutex held.
#include <algorithm>
#include <charconv>
#include <ctime>

#include "engine/core/log.h"
#include "standins/server/server_impl.h"

namespace standins::detail {

namespace {

using engine::Json;

// The starting content's change time (2026-01-01 00:00 UTC).
constexpr std::int64_t kContentTime = 1767225600;

Json code(int c) { return Json{{"code", c}}; }

// Reads a decimal number and falls back to `def` unless the whole text is one: "12" gives 12,
// while "", "12x", "+5" and a value too large for 64 bits give `def`. Callers pick a `def` that
// marks a missing field, such as -1 for a version.
std::int64_t toInt(const std::string& s, std::int64_t def = 0) {
  std::int64_t v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return (ec == std::errc() && p == s.data() + s.size() && !s.empty()) ? v : def;
}

// The server list: "s4" and one more.
Json serverList() {
  return Json::array({
      Json{{"id", "4"}, {"code", "s4"}, {"name", "Server 4"}, {"ip", "127.0.0.1"}, {"state", 1}},
      Json{{"id", "5"}, {"code", "s5"}, {"name", "Server 5"}, {"ip", "127.0.0.1"}, {"state", 1}},
  });
}

// Period ends of the UTC date of `t`: the next midnight, the next Monday, the next month.
void periodEnds(std::int64_t t, std::int64_t& dend, std::int64_t& wend, std::int64_t& mend) {
  // Integer division gives the day number, so a `t` exactly at midnight belongs to the day it
  // opens. For 1767225600 the day number is 20454 and `dend` is 20455 * 86400 = 1767312000, a full
  // day later.
  const std::int64_t day = 86400;
  dend = (t / day + 1) * day;
  // 1970-01-01 was a Thursday: day number d is a Monday when (d + 3) % 7 == 0.
  std::int64_t d = t / day;
  // For times from 1970 on the result runs from 1 to 7, so on a Monday the period ends a week
  // later and not at once. Day 20454, a Thursday, gives (20454 + 3) % 7 = 3, hence 4 days, and
  // `wend` falls on day 20458, Monday 2026-01-05.
  std::int64_t toMonday = 7 - ((d + 3) % 7);
  wend = (d + toMonday) * day;
  // Months differ in length, so this end goes through the calendar. gmtime_r and timegm both work
  // in UTC; a local-time counterpart of either would shift `mend` by the zone's offset.
  std::time_t tt = static_cast<std::time_t>(t);
  std::tm tm{};
  gmtime_r(&tt, &tm);
  // The day becomes 1 before the month advances, so January 31 leads to February 1 and not to a
  // February 31 that timegm would carry over into March.
  tm.tm_mday = 1;
  tm.tm_hour = tm.tm_min = tm.tm_sec = 0;
  tm.tm_mon += 1;
  // tm_mon counts from 0: December is 11, becomes 12 above and wraps here to January of the next
  // year.
  if (tm.tm_mon == 12) {
    tm.tm_mon = 0;
    tm.tm_year += 1;
  }
  mend = static_cast<std::int64_t>(timegm(&tm));
}

// ---- first half: start-up, clock, tables, reports, versions

Json cachedTable(const std::map<std::string, Json>& from, const RouteRequest& req) {
  auto it = from.find(req.field("code"));
  if (it == from.end()) return Json{{"code", -1}, {"msg", "no such table"}};
  // A missing or malformed change time reads as -1 and a table without one as -2, so neither
  // matches by accident and the whole table is sent. Equality is what counts: a client whose copy
  // bears a later time than the stored table still gets the table. Code 0 tells the client that
  // its copy is current.
  const std::int64_t have = toInt(req.field("updtime"), -1);
  if (have >= 0 && have == engine::jsonGetInt64(it->second, "updtime", -2)) return code(0);
  return it->second;
}

// The clock is read once, so `systime` and the three period ends describe the same instant even
// when midnight passes during the call.
Json getDate(ImplBase& impl) {
  const std::int64_t t = impl.now();
  std::int64_t dend = 0, wend = 0, mend = 0;
  periodEnds(t, dend, wend, mend);
  return Json{{"code", 1}, {"systime", t}, {"dend", dend}, {"wend", wend}, {"mend", mend}};
}

// ---- accounts

Account* account(ImplBase& impl, const std::string& name) {
  // The pointer leads into the stored accounts, so changes through it change the state. It is good
  // only while the mutex is held; null means that the name is not registered.
  auto it = impl.state.accounts.find(name);
  return it == impl.state.accounts.end() ? nullptr : &it->second;
}

// The uid is the number that registerAccount handed out, in decimal, so it stays the same from
// login to login.
std::string uidOf(const Account& a) { return std::to_string(a.number); }

Json login(ImplBase& impl, const RouteRequest& req) {
  // This test comes first, so a refused client gets -3 whatever name and password it sent, and no
  // token changes. An empty digest turns the test off.
  if (!impl.lverDigest.empty() && req.field("lver") != impl.lverDigest)
    return Json{{"code", -3}, {"msg", "client version refused"}};
  Account* a = account(impl, req.field("mname"));
  if (!a) return code(-1);  // no such account: register first
  // registerAccount hashed the password with this account's own salt, so the same salt has to go
  // in here for the two hashes to be comparable.
  if (passwordHash(req.field("pass"), a->salt) != a->passHash)
    return Json{{"code", -2}, {"msg", "wrong password"}};
  // A successful login replaces the token, so the account holds one at a time, the newest.
  a->token = randomHex(16);
  // With a null error pointer saveState logs a failed write itself. The login still succeeds, and
  // the new token stays in memory until a later write puts it in the file.
  impl.saveState(nullptr);
  const Json first = serverList()[0];
  return Json{{"code", 1},
              {"t", a->token},
              {"sid", first["id"]},
              {"scode", first["code"]},
              {"country", a->country},
              {"continent", a->continent},
              {"qq", "support@" + impl.options.hosts.name + "." + impl.options.hosts.domain}};
}

Json registerAccount(ImplBase& impl, const RouteRequest& req) {
  const std::string name = req.field("mname");
  const std::string pass = req.field("pass");
  // The limit is 128 bytes and not 128 characters, since size() counts bytes.
  if (name.empty() || pass.empty() || name.size() > 128)
    return Json{{"code", -1}, {"msg", "bad name or password"}};
  // emplace below would not replace an existing account, but without this test the client would be
  // told of a registration, with a token, that was never stored.
  if (account(impl, name)) return Json{{"code", -2}, {"msg", "account exists"}};
  Account a;
  a.name = name;
  a.salt = randomHex(16);
  a.passHash = passwordHash(pass, a.salt);
  a.token = randomHex(16);
  a.country = "US";
  a.continent = "NA";
  // The number is taken after the tests, so a refused registration uses none up. `nextNumber` is
  // part of the saved state, so a reload continues the count.
  a.number = impl.state.nextNumber++;
  // The reply is built before `a` is moved into the map, because its strings have no dependable
  // content afterwards.
  Json reply = {{"code", 1}, {"t", a.token}, {"country", a.country}, {"continent", a.continent}};
  impl.state.accounts.emplace(name, std::move(a));
  impl.saveState(nullptr);
  return reply;
}

Json serverLogin(ImplBase& impl, const RouteRequest& req) {
  Account* a = account(impl, req.field("mname"));
  if (!a) return Json{{"code", -4}, {"msg", "no such account"}};
  // The first login on a server creates the account's side there. Secrets are kept per server
  // code, so a login on one server leaves the secret of another valid.
  ServerSide& side = a->servers[req.serverCode];
  side.secret = randomHex(16);  // an earlier login's secret stops working
  impl.saveState(nullptr);
  Json reply = {{"code", 1}, {"uid", uidOf(*a)}, {"secret", side.secret}};
  // The key is left out until setNickname has stored a name for this server.
  if (!side.nickname.empty()) reply["nickname"] = side.nickname;
  return reply;
}

// The account name arrives as `uname` here and not as `mname`. Nicknames are unique per server
// code: two accounts may use the same one as long as they use it on different servers.
Json setNickname(ImplBase& impl, const RouteRequest& req) {
  Account* a = account(impl, req.field("uname"));
  const std::string nick = req.field("nickname");
  if (!a || nick.empty()) return Json{{"code", -2}, {"msg", "no such account"}};
  for (auto& [name, other] : impl.state.accounts) {
    // Skipping the account itself lets it send its present nickname again without being told that
    // it is taken.
    if (&other == a) continue;
    auto it = other.servers.find(req.serverCode);
    if (it != other.servers.end() && it->second.nickname == nick)
      return Json{{"code", -1}, {"msg", "nickname taken"}};
  }
  // This can create the side before any serverLogin. Its secret is then empty, which loggedIn
  // refuses.
  a->servers[req.serverCode].nickname = nick;
  impl.saveState(nullptr);
  return Json{{"code", 1}, {"nickname", nick}};
}

// ---- cloud saves

// The account's side on this server when `secret` is that of its latest login.
ServerSide* loggedIn(ImplBase& impl, const RouteRequest& req, Json& refusal) {
  // On null, `refusal` holds the complete reply to send; otherwise it is untouched and the pointer
  // leads into the stored state. Both cloud save routes start here.
  Account* a = account(impl, req.field("mname"));
  if (!a) {
    refusal = Json{{"code", -5}, {"msg", "no such account"}};
    return nullptr;
  }
  auto it = a->servers.find(req.serverCode);
  // The test for an empty secret matters for a side that setNickname created: without it, a
  // request with an empty secret would match and count as logged in.
  if (it == a->servers.end() || it->second.secret.empty() ||
      it->second.secret != req.field("secret")) {
    refusal = Json{{"code", -2}, {"ver", "1"}, {"msg", "signed in on another device"}};
    return nullptr;
  }
  return &it->second;
}

Json saveData(ImplBase& impl, const RouteRequest& req) {
  Json refusal;
  ServerSide* side = loggedIn(impl, req, refusal);
  if (!side) return refusal;
  const std::string blob = req.bodyField("gamedata_data");
  if (blob.empty()) return Json{{"code", -3}, {"msg", "no data"}};
  // The save password protects a save that exists; a first upload has nothing to match. The client
  // learns the password from loadData, as `gamedata_pwd`.
  if (side->save.present && req.field("gamedata_pwd") != side->savepwd)
    return Json{{"code", -3}, {"msg", "wrong save password"}};
  // With a save present the version has to rise: when 5 is stored, 5 is refused with -4 and 6 is
  // kept. A missing version reads as -1 and so counts as older than any stored version from 0 up.
  // The refusal names the stored version.
  const std::int64_t ver = toInt(req.field("gamedata_savever"), -1);
  if (side->save.present && ver <= side->save.savever)
    return Json{
        {"code", -4}, {"msg", "older than the stored save"}, {"savever", side->save.savever}};
  if (side->savepwd.empty()) side->savepwd = randomHex(8);
  side->save.present = true;
  side->save.data = blob;
  // On a first save without a usable version, the counter's current value plus one takes its
  // place.
  side->save.savever = ver < 0 ? side->save.savever + 1 : ver;
  impl.saveState(nullptr);
  return Json{{"code", 1}, {"savever", side->save.savever}};
}

Json loadData(ImplBase& impl, const RouteRequest& req) {
  Json refusal;
  ServerSide* side = loggedIn(impl, req, refusal);
  if (!side) {
    // A refusal for a stale secret is cut down to its code here, while saveData sends it with
    // `ver` and `msg`. Other refusals pass unchanged.
    if (engine::jsonGetInt(refusal, "code") == -2) return code(-2);
    return refusal;
  }
  // The password is made on the first load even when nothing is saved yet, so the -1 reply already
  // carries what the client must send once it overwrites a save.
  if (side->savepwd.empty()) {
    side->savepwd = randomHex(8);
    impl.saveState(nullptr);
  }
  if (!side->save.present) return Json{{"code", -1}, {"gamedata_pwd", side->savepwd}};
  return Json{{"code", 1},
              {"gamedata_savever", side->save.savever},
              {"gamedata_pwd", side->savepwd},
              {"gamedata_data", side->save.data}};
}

// ---- rankings

Json rankRow(const RankEntry& e, std::size_t rank) {
  // An entry does not know its place, so the caller passes the rank. getMatch passes 0, because
  // its rows are not in ranking order.
  return Json{{"rank", rank},     {"sid", e.sid},         {"nickname", e.nickname},
              {"ceng", e.ceng},   {"country", e.country}, {"continent", e.continent},
              {"ext1", e.ext1},   {"ext2", e.ext2},       {"icon", e.icon},
              {"iconk", e.iconk}, {"end", e.end}};
}

Json uploadPm(ImplBase& impl, const RouteRequest& req) {
  if (req.field("sid").empty()) return Json{{"code", -1}, {"msg", "no account"}};
  RankEntry e;
  e.scode = req.serverCode;
  e.sid = req.field("sid");
  e.nickname = req.field("nickname");
  e.country = req.field("country");
  e.continent = req.field("continent");
  e.ext1 = req.field("ext1");
  e.ext2 = req.field("ext2");
  e.ceng = toInt(req.field("ceng"));
  e.end = toInt(req.field("end"));
  e.icon = toInt(req.field("icon"));
  e.iconk = toInt(req.field("iconk"));
  e.pmtype = static_cast<int>(toInt(req.field("pmtype")));
  auto& ranks = impl.state.ranks;
  // Server code, `pmtype`, `end` and `sid` together identify an entry. An upload for a new period
  // therefore adds a row and leaves the old period's row for getpmhist.
  auto it = std::find_if(ranks.begin(), ranks.end(), [&](const RankEntry& r) {
    return r.scode == e.scode && r.pmtype == e.pmtype && r.end == e.end && r.sid == e.sid;
  });
  // The highest `ceng` is kept: with 120 stored, an upload of 100 changes nothing, while 120 or
  // more replaces the whole entry, so an equal value still refreshes nickname and icon. The reply
  // is 1 either way.
  if (it == ranks.end()) {
    ranks.push_back(e);
  } else if (e.ceng >= it->ceng) {
    *it = e;
  }
  impl.saveState(nullptr);
  return code(1);
}

// The rows of one ranking: `end` 0 is the running period (ends after now).
std::vector<const RankEntry*> rankRows(ImplBase& impl, const RouteRequest& req, std::int64_t end) {
  const int type = static_cast<int>(toInt(req.field("pmtype")));
  const std::string country = req.field("country");
  const std::string continent = req.field("continent");
  const std::int64_t now = impl.now();
  // The rows point into `impl.state.ranks` and are valid until that vector next changes, so
  // callers turn them into JSON under the same lock.
  std::vector<const RankEntry*> rows;
  for (const RankEntry& r : impl.state.ranks) {
    if (r.scode != req.serverCode || r.pmtype != type) continue;
    // An entry that ends exactly now is already over: at 1000, an `end` of 1000 is left out and
    // 1001 is in. A nonzero `end` has to match exactly.
    if (end != 0 ? r.end != end : r.end <= now) continue;
    // An empty country or continent filters nothing; when both are given, both have to match.
    if (!country.empty() && r.country != country) continue;
    if (!continent.empty() && r.continent != continent) continue;
    rows.push_back(&r);
  }
  // The sort is stable, so entries with equal `ceng` stay in the order of their first upload and
  // ties do not change places between two pages.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const RankEntry* a, const RankEntry* b) { return a->ceng > b->ceng; });
  return rows;
}

Json rankPage(const std::vector<const RankEntry*>& rows, const RouteRequest& req, bool sum) {
  // `start` counts from 0 and ranks from 1: start 100 with count 50 gives the rows at 100 to 149,
  // ranked 101 to 150. A missing count means 100, and at most 1000 rows go out.
  const std::int64_t start = std::max<std::int64_t>(0, toInt(req.field("start")));
  const std::int64_t count = std::clamp<std::int64_t>(toInt(req.field("count"), 100), 0, 1000);
  const std::string sid = req.field("sid");
  Json list = Json::array();
  std::int64_t mine = -1;
  // The loop visits the rows outside the page too, because the caller's own rank is reported
  // wherever it stands. It stays -1 when the `sid` has no row.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i]->sid == sid) mine = static_cast<std::int64_t>(i) + 1;
    if (static_cast<std::int64_t>(i) >= start && static_cast<std::int64_t>(i) < start + count)
      list.push_back(rankRow(*rows[i], i + 1));
  }
  Json reply = {{"code", 1}, {"list", list}, {"myrank", mine}};
  if (sum) reply["sum"] = rows.size();
  return reply;
}

Json getMatch(ImplBase& impl, const RouteRequest& req) {
  auto rows = rankRows(impl, req, 0);
  const std::int64_t target = toInt(req.field("ceng"));
  const std::string sid = req.field("sid");
  std::erase_if(rows, [&](const RankEntry* r) { return r->sid == sid; });
  // Sorts by distance from the `ceng` sent. Being stable over the order of rankRows, it puts the
  // higher value first at equal distance: for target 100, an entry with 110 comes before one with
  // 90.
  std::stable_sort(rows.begin(), rows.end(), [&](const RankEntry* a, const RankEntry* b) {
    return std::llabs(a->ceng - target) < std::llabs(b->ceng - target);
  });
  // The count is clamped while still signed, since a negative number cast to size_t would become a
  // huge one.
  const std::size_t count =
      static_cast<std::size_t>(std::clamp<std::int64_t>(toInt(req.field("count"), 10), 0, 100));
  Json list = Json::array();
  for (std::size_t i = 0; i < rows.size() && i < count; ++i) list.push_back(rankRow(*rows[i], 0));
  return Json{{"code", 1}, {"list", list}};
}

// ---- mail, notices, gift codes, activities

Json mailList(std::int64_t after, bool notices) {
  Json list = Json::array();
  // The single entry is dated kContentTime. A client that sends this time or a later one gets an
  // empty list, still with code 1, unlike activities, which answers -1 when nothing is new.
  if (after < kContentTime) {
    if (notices)
      list.push_back(Json{{"id", 1},
                          {"time", kContentTime},
                          {"title", "Maintenance"},
                          {"content", "The servers rest on Mondays from 02:00 to 03:00 UTC."}});
    else
      list.push_back(Json{{"id", 1},
                          {"time", kContentTime},
                          {"title", "Welcome"},
                          {"content", "Thank you for playing."},
                          {"reward", "gold:100"}});
  }
  return Json{{"code", 1}, {"list", list}};
}

Json giftCode(ImplBase& impl, const RouteRequest& req) {
  static const std::map<std::string, std::string> codes = {
      {"WELCOME2026", "gold:100"},
      {"CHARMAKER", "gem:10"},
  };
  auto it = codes.find(req.field("code"));
  if (it == codes.end()) return Json{{"code", -4}, {"msg", "no such code"}};
  const std::string user = req.field("userid").empty() ? req.field("mac") : req.field("userid");
  for (auto& [name, a] : impl.state.accounts) {
    if (user == name || user.ends_with(uidOf(a))) {
      // insert reports false when the code is already in the set, so the test for an earlier use
      // and the record of this one are a single step.
      if (!a.usedCards.insert(it->first).second) return Json{{"code", -3}, {"msg", "used"}};
      impl.saveState(nullptr);
      break;
    }
  }
  return Json{{"code", 1}, {"cid", req.field("cid")}, {"reward", it->second}};
}

Json activities(const RouteRequest& req) {
  if (toInt(req.field("last")) >= kContentTime)
    return Json{{"code", -1}, {"msg", "no new activities"}};
  return Json{{"code", 1},
              {"last", kContentTime},
              {"list", Json::array({Json{{"id", 1},
                                         {"name", "New year"},
                                         {"start", kContentTime},
                                         {"end", kContentTime + 30 * 86400}}})}};
}

// ---- levels

std::vector<Json>& levelsOf(ImplBase& impl, const std::string& mode) {
  // A mode's levels are made at its first request and kept. The reference leads to the stored
  // list, not to a copy, and any mode name gets a list.
  auto it = impl.levelConfigs.find(mode);
  if (it != impl.levelConfigs.end()) return it->second;
  std::vector<Json> levels;
  // The numbers ascend, which levelConfigTable relies on. The change times spread over seven
  // seconds: level 7 has kContentTime itself and level 13 has 6 seconds more, which gives
  // getLevel's `updtime` test levels of different age.
  for (int n = 1; n <= 200; ++n) {
    levels.push_back(Json{
        {"levelnum", n}, {"updtime", kContentTime + (n % 7)}, {"mode", mode}, {"target", 100 * n}});
  }
  return impl.levelConfigs.emplace(mode, std::move(levels)).first->second;
}

Json getLevel(ImplBase& impl, const RouteRequest& req) {
  const std::string mode = req.field("mode");
  if (mode.empty()) return Json{{"code", -1}, {"msg", "no mode"}};
  const std::int64_t start = toInt(req.field("start"));
  const std::int64_t limit = std::clamp<std::int64_t>(toInt(req.field("limit")), 0, 500);
  // When either bound is missing, its default makes the held range empty, as no generated level
  // number is below 0 or reaches 9999999. The client then receives the full window.
  const std::int64_t lastend = toInt(req.field("lastend"), -1);
  const std::int64_t laststart = toInt(req.field("laststart"), 9999999);
  const std::int64_t updtime = toInt(req.field("updtime"), -1);
  Json list = Json::array();
  for (const Json& e : levelsOf(impl, mode)) {
    const std::int64_t n = engine::jsonGetInt64(e, "levelnum");
    // The window opens two levels before `start`: start 10 with limit 5 covers levels 8 to 14.
    if (n < start - 2 || n >= start + limit) continue;
    // A level is left out when the client holds it and its copy is not older. In that window, with
    // levels 8 to 12 held and `updtime` at kContentTime + 3, levels 8, 9 and 10 are skipped; 11
    // and 12 are newer and 13 and 14 are not held, so these four go out.
    const bool held = n >= laststart && n <= lastend;
    if (held && engine::jsonGetInt64(e, "updtime") <= updtime) continue;
    list.push_back(e);
  }
  if (list.empty()) return Json{{"code", -1}, {"msg", "no new levels"}};
  return Json{{"code", 1}, {"list", list}};
}

Json levelConfigTable(ImplBase& impl) {
  Json list = Json::array();
  for (const Json& e : levelsOf(impl, "normal")) {
    // Stopping at the first number above 20 works because the levels are in ascending order.
    if (engine::jsonGetInt64(e, "levelnum") > 20) break;
    list.push_back(e);
  }
  return Json{{"code", 1}, {"list", list}};
}

// ---- orders

// An order's `ext` text split at "||"; piece 6 is the order number.
std::vector<std::string_view> orderPieces(std::string_view ext) {
  // The pieces are views into `ext`, so the caller's text has to outlive them. Empty pieces count:
  // "a||||b" gives "a", "" and "b", and an empty text gives one empty piece.
  std::vector<std::string_view> pieces;
  std::size_t pos = 0;
  while (true) {
    std::size_t sep = ext.find("||", pos);
    pieces.push_back(
        ext.substr(pos, sep == std::string_view::npos ? std::string_view::npos : sep - pos));
    if (sep == std::string_view::npos) break;
    pos = sep + 2;
  }
  return pieces;
}

Json addOrder(ImplBase& impl, const RouteRequest& req) {
  const std::string ext = req.field("ext");
  const std::vector<std::string_view> pieces = orderPieces(ext);
  if (pieces.size() != 10 || pieces[6].empty())
    return Json{{"code", -3}, {"msg", "the order text does not have its ten pieces"}};
  for (const std::string& o : impl.state.orders) {
    // A stored order's number is its piece 6, with a "||" after it.
    const std::vector<std::string_view> stored = orderPieces(o);
    if (stored.size() > 7 && stored[6] == pieces[6])
      return Json{{"code", -1}, {"msg", "order already registered"}};
  }
  // The order is stored as its whole text, and the loop above cuts the number out again for each
  // comparison.
  impl.state.orders.push_back(ext);
  impl.saveState(nullptr);
  return Json{{"code", 1}, {"order", std::string(pieces[6])}};
}

}  // namespace

// Called once the signature, faults and scripted answers have been dealt with, so the routes below
// test none of these.
Json answerRoute(ImplBase& impl, const RouteRequest& req) {
  const std::string& r = req.route;
  if (r == "sdkUrl")
    return Json{{"code", 1}, {"otpion1", 0}, {"update", 0}, {"storeid", ""}, {"level", 0}};
  if (r == "gamelevelurl") return cachedTable(impl.levelData, req);
  if (r == "gameexcelurl") return cachedTable(impl.tables, req);
  if (r == "getdate") return getDate(impl);
  if (r == "getversion")
    return Json::array({Json{{"ver", "1.0.0"}, {"level", 0}, {"pkg", impl.appId}}});
  if (r == "log") {
    // Past 10000 entries a log is still answered with 1 but dropped, which bounds the memory used.
    // The entries are not part of State::toJson, so they do not reach the state file.
    if (impl.state.errorLogs.size() < 10000) impl.state.errorLogs.push_back(req.field("log"));
    return code(1);
  }
  if (r == "uploadlog") {
    if (req.bodyField("data").empty()) return Json{{"code", -1}, {"msg", "no data"}};
    return code(1);
  }
  if (r == "feedback") {
    if (req.field("msg").empty()) return Json{{"code", -1}, {"msg", "empty message"}};
    return code(1);
  }
  if (r == "regurl") return registerAccount(impl, req);
  if (r == "loginurl") return login(impl, req);
  if (r == "serlisturl") return Json{{"code", 1}, {"list", serverList()}};
  if (r == "serloginurl") return serverLogin(impl, req);
  if (r == "setnickname") return setNickname(impl, req);
  if (r == "savedataurl") return saveData(impl, req);
  if (r == "loaddataurl") return loadData(impl, req);
  if (r == "uploadpm") return uploadPm(impl, req);
  if (r == "getpm") return rankPage(rankRows(impl, req, 0), req, req.field("needsum") == "1");
  if (r == "getpmhist") {
    const std::int64_t end = toInt(req.field("end"));
    // rankRows takes 0 for the running period, so without this test a request with no `end` would
    // get current rows as history.
    if (end <= 0) return Json{{"code", -1}, {"msg", "no period"}};
    return rankPage(rankRows(impl, req, end), req, false);
  }
  if (r == "getmatch") return getMatch(impl, req);
  if (r == "card_use") return giftCode(impl, req);
  if (r == "mail") return mailList(toInt(req.field("lasttime")), false);
  if (r == "gonggao") return mailList(toInt(req.field("lasttime")), true);
  if (r == "huodongurl") return activities(req);
  if (r == "getlevelconfig") return levelConfigTable(impl);
  if (r == "getlevel") return getLevel(impl, req);
  if (r == "savelevel") {
    const std::string id = req.field("id");
    // `contains` accepts an `ldata` that is present but empty. A later save under the same id
    // replaces the earlier one.
    if (id.empty() || !req.body.contains("ldata")) return Json{{"code", -1}, {"msg", "no level"}};
    impl.state.levelSaves[id] = req.bodyField("ldata");
    impl.saveState(nullptr);
    return code(1);
  }
  if (r == "loadlevel") {
    auto it = impl.state.levelSaves.find(req.field("id"));
    if (it == impl.state.levelSaves.end()) return Json{{"code", -1}, {"msg", "no level"}};
    return Json{{"code", 1}, {"id", it->first}, {"ldata", it->second}};
  }
  if (r == "addorder") return addOrder(impl, req);
  return Json{{"code", -1}, {"msg", "no such route"}};
}

// The constructor calls this before any configuration is applied, so a table set later under the
// same code replaces the one made here.
void installStartingContent(ImplBase& impl) {
  impl.tables["updatetest"] =
      Json{{"code", 1},
           {"updtime", kContentTime},
           {"data", Json::array({Json{{"ver", 1}, {"abname", "extra/notes.txt"}},
                                 Json{{"ver", 1}, {"abname", "networktest"}}})}};
  impl.tables["quillmoorv101"] =
      Json{{"code", 1},
           {"updtime", kContentTime},
           {"data", Json::array({Json{{"id", 1}, {"name", "quill"}, {"value", 101}},
                                 Json{{"id", 2}, {"name", "moor"}, {"value", 202}}})}};
  Json levels = Json::array();
  for (int n = 1; n <= 10; ++n)
    levels.push_back(Json{{"levelnum", n}, {"updtime", kContentTime}, {"target", 100 * n}});
  impl.levelData["leveldata"] = Json{{"code", 1}, {"updtime", kContentTime}, {"list", levels}};
}

// ---- the state file

Json State::toJson() const {
  // fromJson reads these keys with at(), which throws on a missing one. The two functions have to
  // change together, and a key added here needs a fallback there if state files already written
  // are to load.
  Json accs = Json::object();
  for (const auto& [name, a] : accounts) {
    Json servers = Json::object();
    for (const auto& [code, s] : a.servers) {
      // An account side without a save gets null, which fromJson reads back as "not present".
      servers[code] =
          Json{{"secret", s.secret},
               {"nickname", s.nickname},
               {"savepwd", s.savepwd},
               {"save", s.save.present ? Json{{"data", s.save.data}, {"savever", s.save.savever}}
                                       : Json(nullptr)}};
    }
    accs[name] = Json{{"salt", a.salt},       {"passHash", a.passHash},   {"token", a.token},
                      {"country", a.country}, {"continent", a.continent}, {"number", a.number},
                      {"servers", servers},   {"usedCards", a.usedCards}};
  }
  Json rankRows = Json::array();
  for (const RankEntry& r : ranks) {
    rankRows.push_back(Json{{"scode", r.scode},
                            {"sid", r.sid},
                            {"nickname", r.nickname},
                            {"country", r.country},
                            {"continent", r.continent},
                            {"ext1", r.ext1},
                            {"ext2", r.ext2},
                            {"ceng", r.ceng},
                            {"end", r.end},
                            {"icon", r.icon},
                            {"iconk", r.iconk},
                            {"pmtype", r.pmtype}});
  }
  return Json{{"version", 1},      {"accounts", accs},         {"nextNumber", nextNumber},
              {"ranks", rankRows}, {"levelSaves", levelSaves}, {"orders", orders}};
}

bool State::fromJson(const Json& j, State& out, std::string* err) {
  try {
    // A missing version reads as 0 and is refused like any version other than 1.
    if (!j.is_object() || j.value("version", 0) != 1) {
      if (err) *err = "not a state file of version 1";
      return false;
    }
    State s;
    for (const auto& [name, a] : j.at("accounts").items()) {
      Account acc;
      acc.name = name;
      acc.salt = a.at("salt").get<std::string>();
      acc.passHash = a.at("passHash").get<std::string>();
      acc.token = a.at("token").get<std::string>();
      acc.country = a.at("country").get<std::string>();
      acc.continent = a.at("continent").get<std::string>();
      acc.number = a.at("number").get<std::int64_t>();
      for (const auto& [code, sv] : a.at("servers").items()) {
        ServerSide side;
        side.secret = sv.at("secret").get<std::string>();
        side.nickname = sv.at("nickname").get<std::string>();
        side.savepwd = sv.at("savepwd").get<std::string>();
        if (const Json& save = sv.at("save"); !save.is_null()) {
          side.save.present = true;
          side.save.data = save.at("data").get<std::string>();
          side.save.savever = save.at("savever").get<std::int64_t>();
        }
        acc.servers.emplace(code, std::move(side));
      }
      for (const Json& c : a.at("usedCards")) acc.usedCards.insert(c.get<std::string>());
      s.accounts.emplace(name, std::move(acc));
    }
    s.nextNumber = j.at("nextNumber").get<std::int64_t>();
    for (const Json& r : j.at("ranks")) {
      RankEntry e;
      e.scode = r.at("scode").get<std::string>();
      e.sid = r.at("sid").get<std::string>();
      e.nickname = r.at("nickname").get<std::string>();
      e.country = r.at("country").get<std::string>();
      e.continent = r.at("continent").get<std::string>();
      e.ext1 = r.at("ext1").get<std::string>();
      e.ext2 = r.at("ext2").get<std::string>();
      e.ceng = r.at("ceng").get<std::int64_t>();
      e.end = r.at("end").get<std::int64_t>();
      e.icon = r.at("icon").get<std::int64_t>();
      e.iconk = r.at("iconk").get<std::int64_t>();
      e.pmtype = r.at("pmtype").get<int>();
      s.ranks.push_back(std::move(e));
    }
    for (const auto& [id, data] : j.at("levelSaves").items())
      s.levelSaves[id] = data.get<std::string>();
    for (const Json& o : j.at("orders")) s.orders.push_back(o.get<std::string>());
    // Only a completely read state reaches `out`; an exception halfway leaves the caller's object
    // as it was.
    out = std::move(s);
    return true;
  } catch (const std::exception& e) {
    // A missing key or a value of the wrong type ends here, with the JSON library's message as the
    // reason.
    if (err) *err = e.what();
    return false;
  }
}

}  // namespace standins::detail

#pragma once
// Inside the server stand-in: the request as the routes see it, the per-account state
// and the shared implementation object.
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "standins/server/server_standin.h"

namespace standins::detail {

// `s` with its ASCII letters in lower case.
std::string lowerCase(std::string_view s);
// `s` without the blanks (spaces and tabs) at either end.
std::string_view trimBlanks(std::string_view s);

enum class HostKind { Api, Member, Order, Game, Sdk, Unknown };

// Names in lower case, the SDK host reduced to its host name.
ServerHosts normalizedHosts(const ServerHosts& hosts);

// The host kind of a Host header value (lower case, no port); `label` receives the
// server code of a game-server host.
HostKind hostKindOf(const ServerHosts& hosts, std::string_view host, std::string* label);

// The route name of a request to a host of `kind` (see routeOf).
std::string routeOnHost(HostKind kind, std::string_view appId, std::string_view path,
                        std::string_view act);

// One row of the route table: host kind, path and `act` (empty: no `act`).
struct RouteRow {
  const char* name;
  HostKind host;
  const char* path;
  const char* act;
};
const std::vector<RouteRow>& routeTable();
// The routes whose replies are cached by the client: signed for the time "0".
bool isCachedRoute(std::string_view route);
// The body fields that a route's signature covers (the cloud save's blob).
const std::vector<std::string>& signedBodyFields(std::string_view route);

// A request as the route handlers see it.
struct RouteRequest {
  std::string route;
  std::string serverCode;                    // the game server's host label ("s4"), else empty
  std::map<std::string, std::string> query;  // decoded, first occurrence of a key wins
  std::map<std::string, std::string> body;   // decoded form body
  std::string field(const std::string& key) const {
    auto it = query.find(key);
    return it == query.end() ? std::string() : it->second;
  }
  std::string bodyField(const std::string& key) const {
    auto it = body.find(key);
    return it == body.end() ? std::string() : it->second;
  }
};

// ---- per-account state

struct SaveSlot {
  bool present = false;
  std::string data;  // the blob as sent
  std::int64_t savever = 0;
};

// An account's side on one game server.
struct ServerSide {
  std::string secret;  // of the latest game-server login; empty before the first
  std::string nickname;
  std::string savepwd;  // issued by the first load or save
  SaveSlot save;
};

struct Account {
  std::string name;
  std::string salt;      // hex
  std::string passHash;  // hex PBKDF2-HMAC-SHA256 of the password with the salt
  std::string token;
  std::string country;
  std::string continent;
  std::int64_t number = 0;                    // the user id, the same on every game server
  std::map<std::string, ServerSide> servers;  // by server code
  std::set<std::string> usedCards;
};

struct RankEntry {
  std::string scode;
  std::string sid;  // the account's uid (server code + user id)
  std::string nickname, country, continent, ext1, ext2;
  std::int64_t ceng = 0, end = 0, icon = 0, iconk = 0;
  int pmtype = 0;
};

struct State {
  std::map<std::string, Account> accounts;
  std::int64_t nextNumber = 10001;
  std::vector<RankEntry> ranks;
  std::map<std::string, std::string> levelSaves;
  std::vector<std::string> orders;     // the `ext` texts of the accepted orders
  std::vector<std::string> errorLogs;  // reports received this run (not saved)

  engine::Json toJson() const;
  static bool fromJson(const engine::Json& j, State& out, std::string* err);
};

// Everything behind ServerStandin but its transport (server_http.h).
struct ImplBase {
  ServerStandinOptions options;
  std::string appId;
  std::string lverDigest;  // empty: not checked

  mutable std::mutex mutex;  // guards everything below
  std::vector<ServerJournalEntry> journalEntries;
  std::map<std::string, std::size_t> routeCounts;
  std::map<std::string, ServerFault> faults;
  std::map<std::string, std::deque<engine::Json>> oneShotAnswers;
  std::map<std::string, engine::Json> stickyAnswers;
  std::map<std::string, StaticFault> staticFaults;
  std::map<std::string, engine::Json> tables;
  std::map<std::string, engine::Json> levelData;
  std::map<std::string, std::vector<engine::Json>> levelConfigs;  // by mode, when set
  std::int64_t clock = 0;
  State state;

  std::int64_t now() const;                // with `mutex` held
  bool saveState(std::string* err) const;  // with `mutex` held
};

// The route's answer (with `mutex` held): a JSON object or array.
engine::Json answerRoute(ImplBase& impl, const RouteRequest& req);
// The starting content: tables, level data.
void installStartingContent(ImplBase& impl);

// Random lower-case hex of `bytes` bytes.
std::string randomHex(std::size_t bytes);
std::string passwordHash(const std::string& password, const std::string& saltHex);

}  // namespace standins::detail

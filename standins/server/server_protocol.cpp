// The wire side of the server stand-in: forms, signatures, ranges, hosts and routes.
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>

#include "engine/codec/form.h"
#include "engine/codec/md5.h"
#include "engine/res/resources.h"
#include "engine/res/settings.h"
#include "standins/server/server_impl.h"

namespace standins {

using detail::lowerCase;
using detail::trimBlanks;

namespace {

// Only lower-case letters pass, so the host must be lower-cased beforehand. A dot fails too, which
// confines a match to a single label of at most 63 characters.
bool isDnsLabel(std::string_view s) {
  if (s.empty() || s.size() > 63) return false;
  return std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
  });
}

// "http://host:port/path" or "host/" -> "host".
std::string hostOnly(std::string_view text) {
  // The scheme has to go first: the search for '/' would otherwise stop inside "://" and leave
  // "http:", which the port cut would turn into "http".
  if (auto p = text.find("://"); p != std::string_view::npos) text.remove_prefix(p + 3);
  if (auto p = text.find('/'); p != std::string_view::npos) text = text.substr(0, p);
  if (auto p = text.find(':'); p != std::string_view::npos) text = text.substr(0, p);
  return lowerCase(text);
}

// Lower-case hex of `bytes`, two digits a byte.
std::string hexOf(const unsigned char* bytes, std::size_t n) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(n * 2);
  for (std::size_t i = 0; i < n; ++i) {
    // The high four bits come first, so the byte 0x3f becomes "3f".
    out += kHex[bytes[i] >> 4];
    out += kHex[bytes[i] & 15];
  }
  return out;
}

// Succeeds only if the whole text is one decimal number that fits 64 bits. Signs, blanks and
// trailing characters fail. After a failure `out` may still have changed: "12x" stores 12 before
// the end check refuses it.
bool parseU64(std::string_view s, std::uint64_t& out) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

// Collects every missing item before failing, so one message names them all. The values that were
// found are already in `out` when it returns false.
bool ServerHosts::fromSettings(ServerHosts& out, std::string* err) {
  std::string missing;
  if (auto asset = engine::Resources::loadJson("KypFWSettings"); asset && asset->is_object()) {
    std::string name = engine::jsonGetString(*asset, "正式服服务器名称");
    std::string domain = engine::jsonGetString(*asset, "正式服服务器域名");
    // An empty setting leaves the field as the caller had it.
    if (!name.empty()) out.name = lowerCase(name);
    if (!domain.empty()) out.domain = lowerCase(domain);
    if (name.empty() || domain.empty())
      missing += " the production name or domain of KypFWSettings;";
  } else {
    missing += " the settings asset KypFWSettings;";
  }
  if (auto sdk = engine::Settings::get("sdkHost"); sdk && !sdk->empty()) {
    out.sdkHost = hostOnly(*sdk);
  } else {
    missing += " the setting sdkHost;";
  }
  if (!missing.empty()) {
    if (err) *err = "missing:" + missing;
    return false;
  }
  return true;
}

// Keeps the pairs in the order sent, repeated keys included; choosing between duplicates is left
// to the caller.
std::vector<std::pair<std::string, std::string>> parseFormText(std::string_view text) {
  std::vector<std::pair<std::string, std::string>> out;
  std::size_t pos = 0;
  // Position and size may be equal, which gives one last empty piece that is skipped; then `pos`
  // passes the size and the loop ends. "a=1&&b" yields a with "1" and b with an empty value.
  while (pos <= text.size()) {
    std::size_t amp = text.find('&', pos);
    if (amp == std::string_view::npos) amp = text.size();
    std::string_view piece = text.substr(pos, amp - pos);
    if (!piece.empty()) {
      std::size_t eq = piece.find('=');
      std::string key(piece.substr(0, eq));
      std::string value(eq == std::string_view::npos ? std::string_view() : piece.substr(eq + 1));
      // Unescaping comes after the splitting, so an escaped '&' or '=' stays part of its key or
      // value instead of acting as a separator.
      out.emplace_back(engine::formUnescape(key), engine::formUnescape(value));
    }
    pos = amp + 1;
  }
  return out;
}

// The map iterates in key order, so the order in which fields were sent does not matter. Only
// values are hashed, not names: b="2", a="1" and the key "k" give the MD5 of "12k".
std::string requestSignature(const std::map<std::string, std::string>& fields,
                             std::string_view key) {
  std::string text;
  for (const auto& [k, v] : fields) text += v;
  text += key;
  return engine::md5Hex(text);
}

// The time is hashed but not written to the reply, so whoever verifies it must already know the
// same time. Body "{}", time "0" and key "k" give "{}|&&|" followed by the MD5 of "{}0k".
std::string signReply(std::string_view body, std::string_view time, std::string_view key) {
  std::string text(body);
  text += time;
  text += key;
  std::string out(body);
  out += "|&&|";
  out += engine::md5Hex(text);
  return out;
}

ByteRange parseByteRange(std::string_view header, std::uint64_t length) {
  // Returned unchanged when the header is empty or uses a unit other than bytes, so such a header
  // is ignored rather than refused.
  ByteRange whole;
  ByteRange bad;
  bad.result = ByteRange::Result::Unsatisfiable;
  header = trimBlanks(header);
  if (header.empty()) return whole;
  constexpr std::string_view unit = "bytes=";
  if (header.size() < unit.size() || lowerCase(header.substr(0, unit.size())) != unit) return whole;
  std::string_view spec = trimBlanks(header.substr(unit.size()));
  // Several ranges would need a multipart answer, which this server does not give.
  if (spec.find(',') != std::string_view::npos) return bad;
  std::size_t dash = spec.find('-');
  if (dash == std::string_view::npos) return bad;
  std::string_view a = trimBlanks(spec.substr(0, dash));
  std::string_view b = trimBlanks(spec.substr(dash + 1));
  ByteRange r;
  r.result = ByteRange::Result::Partial;
  if (a.empty()) {  // the last N bytes
    std::uint64_t n = 0;
    if (!parseU64(b, n) || n == 0 || length == 0) return bad;
    // For a length of 1000, "-300" gives 700 to 999, and "-5000" is cut to the whole 0 to 999.
    r.first = n >= length ? 0 : length - n;
    r.last = length - 1;
    return r;
  }
  std::uint64_t first = 0;
  // This also refuses every range of an empty resource, which keeps `length - 1` below from
  // wrapping around.
  if (!parseU64(a, first) || first >= length) return bad;
  std::uint64_t last = length - 1;
  if (!b.empty()) {
    // The order is checked before the end is clamped. With a length of 1000, "500-9999" becomes
    // 500 to 999, while "5-2" is refused. An absent end keeps the last byte.
    if (!parseU64(b, last) || last < first) return bad;
    last = std::min(last, length - 1);
  }
  r.first = first;
  r.last = last;
  return r;
}

std::string routeOf(const ServerHosts& hosts, std::string_view appId, std::string_view host,
                    std::string_view path, std::string_view act) {
  return detail::routeOnHost(detail::hostKindOf(hosts, lowerCase(host), nullptr), appId, path, act);
}

namespace detail {

std::string lowerCase(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char is needed because std::tolower is undefined for negative values
  // other than EOF, which bytes above 127 can be where char is signed.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The result points into the caller's text and is valid only as long as that text.
std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::string routeOnHost(HostKind kind, std::string_view appId, std::string_view path,
                        std::string_view act) {
  if (kind == HostKind::Unknown) return "unknown";
  if (kind == HostKind::Order) {
    const std::string prefix = "/uploadfiles/" + std::string(appId) + "/";
    // The path must be longer than the prefix, so the bare directory is not static. `act` plays no
    // part here, unlike in the table lookup below.
    if (path.size() > prefix.size() && path.substr(0, prefix.size()) == prefix) return "static";
  }
  for (const RouteRow& row : routeTable()) {
    // All three must match exactly. A row with an empty `act` matches only a request without one,
    // so "/api/date.php" with some `act` is unknown.
    if (row.host == kind && path == row.path && act == row.act) return row.name;
  }
  return "unknown";
}

ServerHosts normalizedHosts(const ServerHosts& hosts) {
  return ServerHosts{lowerCase(hosts.name), lowerCase(hosts.domain), hostOnly(hosts.sdkHost)};
}

HostKind hostKindOf(const ServerHosts& hosts, std::string_view host, std::string* label) {
  // Tested before the name and domain, so the SDK host is recognised even when those are empty.
  if (!hosts.sdkHost.empty() && host == hosts.sdkHost) return HostKind::Sdk;
  if (hosts.name.empty() || hosts.domain.empty()) return HostKind::Unknown;
  const std::string base = hosts.name + "." + hosts.domain;
  if (host == base) return HostKind::Order;
  // The length test comes first because it keeps the subtraction and the index after it in range.
  // With the base "g.test", "s4.g.test" passes and leaves "s4"; "abg.test" fails for lack of the
  // dot.
  if (host.size() <= base.size() + 1 || host.substr(host.size() - base.size()) != base ||
      host[host.size() - base.size() - 1] != '.') {
    return HostKind::Unknown;
  }
  std::string_view first = host.substr(0, host.size() - base.size() - 1);
  if (first == "api") return HostKind::Api;
  if (first == "member") return HostKind::Member;
  // Deeper names such as "a.s4.g.test" end here, since "a.s4" contains a dot. `label` is written
  // only for a game host and otherwise keeps its old value.
  if (!isDnsLabel(first)) return HostKind::Unknown;
  if (label) *label = std::string(first);
  return HostKind::Game;
}

// Built once, on the first call, so the returned reference stays valid. Several rows share a path
// and are told apart by `act` alone.
const std::vector<RouteRow>& routeTable() {
  static const std::vector<RouteRow> rows = {
      {"sdkUrl", HostKind::Sdk, "/api/gameinit.php", "init"},
      {"gamelevelurl", HostKind::Sdk, "/api/level.php", "getpass"},
      {"getdate", HostKind::Api, "/api/date.php", ""},
      {"getlevelconfig", HostKind::Api, "/api/zsly.php", "levelconfig"},
      {"getversion", HostKind::Api, "/api/zsly.php", "verlist"},
      {"log", HostKind::Api, "/api/zsly.php", "log"},
      {"uploadlog", HostKind::Api, "/api/zsly.php", "uploadlog"},
      {"feedback", HostKind::Api, "/api/feedback.php", "feedback"},
      {"card_use", HostKind::Api, "/api/ddl_card.php", "use3"},
      {"mail", HostKind::Api, "/api/mail.php", "check"},
      {"gonggao", HostKind::Api, "/api/mail.php", "gonggao"},
      {"savelevel", HostKind::Api, "/api/level.php", "savelevel"},
      {"loadlevel", HostKind::Api, "/api/level.php", "loadlevel"},
      {"getlevel", HostKind::Api, "/api/level.php", "getlevel"},
      {"regurl", HostKind::Member, "/user.html", "reg"},
      {"loginurl", HostKind::Member, "/user.html", "login"},
      {"serlisturl", HostKind::Member, "/servers.html", "serlist2"},
      {"gameexcelurl", HostKind::Member, "/servers.html", "gameexcel"},
      {"huodongurl", HostKind::Member, "/servers.html", "huodongv2"},
      {"addorder", HostKind::Order, "/order.html", "add"},
      {"serloginurl", HostKind::Game, "/server.html", "login"},
      {"savedataurl", HostKind::Game, "/data.html", "save4"},
      {"loaddataurl", HostKind::Game, "/data.html", "load3"},
      {"setnickname", HostKind::Game, "/nickname.html", "setnickname"},
      {"uploadpm", HostKind::Game, "/zl.html", "uploadpm2"},
      {"getpm", HostKind::Game, "/zl.html", "getpm2"},
      {"getpmhist", HostKind::Game, "/zl.html", "getpmhist2"},
      {"getmatch", HostKind::Game, "/zl.html", "getmatch"},
  };
  return rows;
}

bool isCachedRoute(std::string_view route) {
  return route == "gameexcelurl" || route == "gamelevelurl";
}

// Both lists are static, so the reference outlives the call. Routes other than the cloud save get
// the empty list.
const std::vector<std::string>& signedBodyFields(std::string_view route) {
  static const std::vector<std::string> none;
  static const std::vector<std::string> save = {"gamedata_data"};
  return route == "savedataurl" ? save : none;
}

std::string randomHex(std::size_t bytes) {
  std::vector<unsigned char> buf(bytes);
  if (RAND_bytes(buf.data(), static_cast<int>(buf.size())) != 1) {
    // Only uniqueness matters to a stand-in; fall back to the clock and a counter.
    static std::atomic<std::uint64_t> n{0};
    // The counter sits in the upper half, so two calls that read the same clock value still start
    // from different seeds.
    std::uint64_t seed =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        (++n << 32);
    for (auto& b : buf) {
      seed = seed * 6364136223846793005ull + 1442695040888963407ull;
      // Takes the top byte because the low bits of such a generator repeat after short periods.
      b = static_cast<unsigned char>(seed >> 56);
    }
  }
  return hexOf(buf.data(), buf.size());
}

// The salt goes in as its hex text, not as decoded bytes. Changing that, the 2000 rounds or the
// digest would make existing hashes stop matching. A result has 64 digits; an empty string means
// the derivation failed.
std::string passwordHash(const std::string& password, const std::string& saltHex) {
  unsigned char out[32];
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                        reinterpret_cast<const unsigned char*>(saltHex.data()),
                        static_cast<int>(saltHex.size()), 2000, EVP_sha256(), sizeof out,
                        out) != 1) {
    return {};
  }
  return hexOf(out, sizeof out);
}

}  // namespace detail
}  // namespace standins

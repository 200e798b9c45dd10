/*
 * Keeps signed server replies as files in the data folder and answers the spreadsheet and level
 * requests with their help. A request sends the updtime of the stored copy, and the shared Post
 * path then either saves a fresh reply with code 1 or falls back to the stored one. Level requests
 * can also be answered from disk with no exchange, within a time window held in two members.
 */
#include "server/Network.h"

#include <cstdlib>
#include <filesystem>

#include "engine/codec/file_io.h"
#include "engine/core/log.h"
#include "engine/platform/paths.h"
#include "server/Config.h"
#include "server/Network.internal.h"
#include "server/ReplyFields.h"

using network_detail::Device;
using network_detail::kSeparator;

namespace {

constexpr std::size_t kMaxCacheFileBytes = 32u << 20;

}  // namespace

// ---- response cache

bool Network::IsCacheKey(std::string_view key) {
  if (key.empty()) return false;
  // The key becomes a file name directly under the data folder, so separators are refused, and
  // ".." anywhere, even in "a..b". A NUL would cut the path short in C file calls.
  if (key.find('/') != std::string_view::npos || key.find('\\') != std::string_view::npos ||
      key.find("..") != std::string_view::npos || key.find('\0') != std::string_view::npos)
    return false;
  return true;
}

std::string Network::CachePath(const std::string& key) {
  return engine::platform::dataFolder() + "/" + key;
}

bool Network::SaveCache(const std::string& key, const std::string& text, bool needEncode) {
  if (!IsCacheKey(key)) {
    engine::logError("Network.SaveCache: the cache key is not a plain file name; nothing saved");
    return false;
  }
  std::string content = text;
  // Server text arrives with its signature and is stored unchanged. Locally built text is signed
  // here with time "0", because GetCacheData checks with time 0.
  if (needEncode) {
    content += kSeparator;
    content += md5(text + "0" + Config::Key());
  }
  std::string err;
  if (!engine::writeFileAtomic(CachePath(key), content, &err)) {
    engine::logError("Network.SaveCache: cannot write " + key + ": " + err);
    return false;
  }
  return true;
}

bool Network::SaveCache(const std::string& key, const engine::Json& obj) {
  return SaveCache(key, engine::dumpJson(obj), true);
}

Network::JObject Network::GetCacheData(const std::string& key) {
  if (!IsCacheKey(key)) {
    engine::logError("Network.GetCacheData: the cache key is not a plain file name");
    return std::nullopt;
  }
  const std::string path = CachePath(key);
  std::error_code ec;
  // A file not there yet is an ordinary miss and stays silent; one that fails the signature or
  // parsing is logged below.
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::optional<std::vector<std::uint8_t>> bytes = engine::readFile(path, kMaxCacheFileBytes);
  if (!bytes || bytes->empty()) return std::nullopt;
  const std::string text(bytes->begin(), bytes->end());
  JObject obj = Http_to_JObject(text, 0, true);
  if (!obj) engine::logError("获取本地缓存结果异常: " + key);
  return obj;
}

// Reads and checks the whole file on each call; 0 stands for no usable copy or no updtime.
int Network::GetCacheTime(const std::string& key) {
  JObject obj = GetCacheData(key);
  return obj ? engine::jsonGetInt(*obj, "updtime", 0) : 0;
}

engine::Json Network::error_msg(int code, const std::string& message) {
  engine::Json j = engine::Json::object();
  j["errorcode"] = code;
  j["error"] = message;
  return j;
}

// ---- the cached operations

void Network::GetExcel(const std::string& code, Callback callback) {
  Form form;
  form["time"] = "0";
  form["macode"] = userdata.username;
  form["apkname"] = Device().appIdentifier;
  form["code"] = code;
  form["ver"] = Device().appVersion;
  form["pid"] = PlatformNumber();
  form["pkgver"] = Device().appVersion;
  form["updtime"] = std::to_string(GetCacheTime(code));
  const std::string url = Config::gameexcelurl() + Form_to_Http(form);
  // Up to 99 repeats follow a failed first exchange. The code doubles as the cache key.
  Post(url, 0, 99, "", code, std::move(callback));
}

void Network::GetLevelData(const std::string& code, std::int64_t cacheTime, Callback callback) {
  if (lastGetLevelCacheTime > 0) {
    const std::int64_t u = lastGetLevelCacheTime;
    const std::int64_t l = lastGetLevelTime;
    const std::int64_t n = GetCurTime();
    // While u <= l <= n this is the time since the last good answer: u=1000, l=1500, n=1530 gives
    // |500-530| = 30, so a cacheTime of 60 still serves the file.
    const std::int64_t d = std::llabs(std::llabs(u - l) - std::llabs(u - n));
    if (d < cacheTime) {
      if (JObject cached = GetCacheData(code)) {
        // Runs before GetLevelData returns, unlike the answers that come through Post.
        if (callback) callback(true, cached);
        return;
      }
    } else {
      lastGetLevelCacheTime = 0;
      lastGetLevelTime = 0;
    }
  }
  Form form;
  form["time"] = "0";
  form["macode"] = userdata.username;
  form["app"] = Device().appIdentifier;
  form["code"] = code;
  form["ver"] = Device().appVersion;
  form["pid"] = PlatformNumber();
  form["pkgver"] = Device().appVersion;
  form["updtime"] = std::to_string(GetCacheTime(code));
  const std::string url = Config::gamelevelurl() + Form_to_Http(form);
  Post(url, 0, 99, "", code,
       [this, code, callback = std::move(callback)](bool ok, const JObject& obj) {
         // Not AnswerByCode: every answer is handed on; -1 gets a note, 1 sets the cache times.
         if (!ok) {
           if (callback) callback(false, obj);
           return;
         }
         JObject reply = obj;
         if (reply) {
           const std::int64_t c = TorvanFW::Reply::Code(*reply);
           if (c == -1) {
             (*reply)["msg"] = "没有数据";
           } else if (c == 1) {
             // CachedReply has already saved a fresh reply, so this reads the new updtime. A
             // result of 0 leaves the window closed.
             lastGetLevelCacheTime = GetCacheTime(code);
             lastGetLevelTime = GetCurTime();
           }
         }
         if (callback) callback(true, reply);
       });
}

#include "server/Tool.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

#include "server/Config.h"

namespace {

constexpr std::uint8_t kMagic[4] = {'C', 'M', 'T', 'F'};
constexpr std::uint16_t kVersion = 1;
constexpr std::size_t kHeader = 6;  // magic + version: the additional data
constexpr std::size_t kIv = 12;
constexpr std::size_t kTag = 16;
constexpr std::size_t kKey = 16;

struct Stopwatch {
  std::function<std::int64_t()> clock;
  bool running = false;
  std::int64_t started = 0;
  std::int64_t elapsed = 0;
  std::int64_t now() const {
    if (clock) return clock();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
};

Stopwatch& WatchState() {
  static Stopwatch sw;
  return sw;
}

bool KeyBytes(const std::string& keyString, std::string* err) {
  if (keyString.size() != kKey) {
    if (err) *err = "the key text must have 16 ASCII characters";
    return false;
  }
  for (char c : keyString) {
    if (static_cast<unsigned char>(c) > 0x7f) {
      if (err) *err = "the key text must have 16 ASCII characters";
      return false;
    }
  }
  return true;
}

struct Ctx {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  ~Ctx() { EVP_CIPHER_CTX_free(ctx); }
};

const unsigned char* U(const std::string& s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

}  // namespace

namespace TorvanFW::tool_detail {

std::string NameCursor::Next() {
  if (!named_) return "#" + std::to_string(index_++);
  ++index_;
  auto sep = [](char c) { return c == ',' || c == ' ' || c == '\t' || c == '\n'; };
  while (at_ < names_.size() && sep(names_[at_])) ++at_;
  std::size_t end = at_;
  while (end < names_.size() && !sep(names_[end])) ++end;
  std::string name(names_.substr(at_, end - at_));
  at_ = end;
  // More fields than names: the rest match by position.
  return name.empty() ? "#" + std::to_string(index_ - 1) : name;
}

}  // namespace TorvanFW::tool_detail

std::int64_t TorvanFW::Tool::Watch(const std::optional<std::string>& msg, std::int64_t cost) {
  Stopwatch& sw = WatchState();
  const std::int64_t now = sw.now();
  if (sw.running) sw.elapsed += now - sw.started;
  sw.running = false;
  std::int64_t ms = 0;
  if (msg) {
    ms = sw.elapsed;
    if (ms > cost) engine::logInfo(*msg + " total: " + std::to_string(ms) + " ms");
  }
  sw.elapsed = 0;
  sw.started = now;
  sw.running = true;
  return ms;
}

void TorvanFW::Tool::SetWatchClockForTest(std::function<std::int64_t()> nowMs) {
  WatchState().clock = std::move(nowMs);
}

void TorvanFW::Tool::ResetWatchForTest() {
  Stopwatch& sw = WatchState();
  sw.running = false;
  sw.elapsed = 0;
  sw.started = 0;
}

std::string TorvanFW::Tool::DefaultKey() { return Config::ToolsKey(); }

std::optional<std::vector<std::uint8_t>> TorvanFW::Tool::Seal(
    const std::vector<std::uint8_t>& plain, const std::string& keyString, std::string* err) {
  if (!KeyBytes(keyString, err)) return std::nullopt;
  std::vector<std::uint8_t> out(kHeader + kIv + plain.size() + kTag);
  std::copy(std::begin(kMagic), std::end(kMagic), out.begin());
  out[4] = static_cast<std::uint8_t>(kVersion & 0xff);
  out[5] = static_cast<std::uint8_t>(kVersion >> 8);
  std::uint8_t* iv = out.data() + kHeader;
  if (RAND_bytes(iv, static_cast<int>(kIv)) != 1) {
    if (err) *err = "no random bytes for the IV";
    return std::nullopt;
  }
  Ctx c;
  int len = 0;
  std::uint8_t* body = iv + kIv;
  bool ok =
      c.ctx && EVP_EncryptInit_ex(c.ctx, EVP_aes_128_gcm(), nullptr, nullptr, nullptr) == 1 &&
      EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kIv), nullptr) == 1 &&
      EVP_EncryptInit_ex(c.ctx, nullptr, nullptr, U(keyString), iv) == 1 &&
      EVP_EncryptUpdate(c.ctx, nullptr, &len, out.data(), static_cast<int>(kHeader)) == 1;
  if (ok && !plain.empty())
    ok = EVP_EncryptUpdate(c.ctx, body, &len, plain.data(), static_cast<int>(plain.size())) == 1;
  ok = ok && EVP_EncryptFinal_ex(c.ctx, body + plain.size(), &len) == 1 &&
       EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTag),
                           body + plain.size()) == 1;
  if (!ok) {
    if (err) *err = "encryption failed";
    return std::nullopt;
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> TorvanFW::Tool::Open(
    const std::vector<std::uint8_t>& sealed, const std::string& keyString, std::string* err) {
  if (!KeyBytes(keyString, err)) return std::nullopt;
  if (sealed.size() < kHeader + kIv + kTag ||
      !std::equal(std::begin(kMagic), std::end(kMagic), sealed.begin())) {
    if (err) *err = "not an encrypted object file";
    return std::nullopt;
  }
  if ((sealed[4] | (sealed[5] << 8)) != kVersion) {
    if (err) *err = "unknown encrypted object file version";
    return std::nullopt;
  }
  const std::uint8_t* iv = sealed.data() + kHeader;
  const std::uint8_t* body = iv + kIv;
  const std::size_t n = sealed.size() - kHeader - kIv - kTag;
  std::vector<std::uint8_t> plain(n);
  std::vector<std::uint8_t> tag(body + n, body + n + kTag);
  Ctx c;
  int len = 0;
  bool ok =
      c.ctx && EVP_DecryptInit_ex(c.ctx, EVP_aes_128_gcm(), nullptr, nullptr, nullptr) == 1 &&
      EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kIv), nullptr) == 1 &&
      EVP_DecryptInit_ex(c.ctx, nullptr, nullptr, U(keyString), iv) == 1 &&
      EVP_DecryptUpdate(c.ctx, nullptr, &len, sealed.data(), static_cast<int>(kHeader)) == 1;
  if (ok && n > 0)
    ok = EVP_DecryptUpdate(c.ctx, plain.data(), &len, body, static_cast<int>(n)) == 1;
  ok = ok &&
       EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTag), tag.data()) == 1 &&
       EVP_DecryptFinal_ex(c.ctx, plain.data() + n, &len) == 1;
  if (!ok) {
    if (err) *err = "the file does not authenticate under this key (wrong key or changed bytes)";
    return std::nullopt;
  }
  return plain;
}

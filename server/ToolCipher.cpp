#include "server/ToolCipher.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>

namespace {

constexpr std::uint8_t kMagic[4] = {'C', 'M', 'T', 'F'};
constexpr std::uint16_t kVersion = 1;
constexpr std::size_t kHeader = 6;  // magic + version: the additional data
constexpr std::size_t kIv = 12;
constexpr std::size_t kTag = 16;
constexpr std::size_t kKey = 16;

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

std::optional<std::vector<std::uint8_t>> ToolCipher::Seal(const std::vector<std::uint8_t>& plain,
                                                          const std::string& keyString,
                                                          std::string* err) {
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

std::optional<std::vector<std::uint8_t>> ToolCipher::Open(const std::vector<std::uint8_t>& sealed,
                                                          const std::string& keyString,
                                                          std::string* err) {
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

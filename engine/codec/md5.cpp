/*
 * Computes MD5 through OpenSSL and spells it in hexadecimal, either in one call over contiguous
 * bytes or piecewise through a context. An OpenSSL failure gives an empty string, which no real
 * digest can be.
 */
#include "engine/codec/md5.h"

#include <openssl/evp.h>

namespace engine {

namespace {

std::string hex(const unsigned char* digest, unsigned int len) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(len * 2);
  for (unsigned int i = 0; i < len; ++i) {
    // High half first: the byte 0x3f becomes "3f".
    out += kHex[digest[i] >> 4];
    out += kHex[digest[i] & 15];
  }
  return out;
}

}  // namespace

std::string md5Hex(std::span<const std::uint8_t> bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  // An empty span may carry a null pointer; OpenSSL wants a valid one.
  static const unsigned char kEmpty = 0;
  const void* data = bytes.empty() ? &kEmpty : bytes.data();
  if (EVP_Digest(data, bytes.size(), digest, &len, EVP_md5(), nullptr) != 1) return {};
  return hex(digest, len);
}

std::string md5Hex(std::initializer_list<std::string_view> parts) {
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  if (!ctx) return {};
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  bool ok = EVP_DigestInit_ex(ctx, EVP_md5(), nullptr) == 1;
  // Once a step fails, ok stays false and the remaining steps are skipped, yet control still
  // reaches the single free below. Part boundaries leave no trace: {"ab", "c"} and {"abc"} give
  // the same digest.
  for (std::string_view part : parts)
    if (ok && !part.empty()) ok = EVP_DigestUpdate(ctx, part.data(), part.size()) == 1;
  ok = ok && EVP_DigestFinal_ex(ctx, digest, &len) == 1;
  EVP_MD_CTX_free(ctx);
  return ok ? hex(digest, len) : std::string();
}

std::string md5Hex(std::string_view text) {
  return md5Hex(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace engine

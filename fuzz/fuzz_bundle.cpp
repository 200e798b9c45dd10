// The bundle reader. The first byte picks what the rest is: 0, a whole bundle file as
// read from disk; otherwise the plaintext of a bundle, encrypted here under the test key
// so that the index parser behind the authentication is reached. Every asset of a bundle
// that opens is read.
#include <openssl/evp.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/log.h"
#include "engine/res/bundle.h"

namespace {
constexpr char kKey[] = "0123456789abcdef";

std::vector<std::uint8_t> seal(const std::uint8_t* plain, std::size_t n) {
  std::vector<std::uint8_t> out(28 + n + 16, 0);
  std::memcpy(out.data(), "CMAB", 4);
  out[4] = 1;  // version 1, flags 0, nonce zero
  for (int i = 0; i < 8; ++i) out[20 + i] = static_cast<std::uint8_t>(std::uint64_t{n} >> (8 * i));
  EVP_CIPHER_CTX* c = EVP_CIPHER_CTX_new();
  int len = 0;
  EVP_EncryptInit_ex(c, EVP_aes_128_gcm(), nullptr, nullptr, nullptr);
  EVP_CIPHER_CTX_ctrl(c, EVP_CTRL_GCM_SET_IVLEN, 12, nullptr);
  EVP_EncryptInit_ex(c, nullptr, nullptr, reinterpret_cast<const unsigned char*>(kKey),
                     out.data() + 8);
  EVP_EncryptUpdate(c, nullptr, &len, out.data(), 28);
  if (n > 0) EVP_EncryptUpdate(c, out.data() + 28, &len, plain, static_cast<int>(n));
  EVP_EncryptFinal_ex(c, out.data() + 28 + n, &len);
  EVP_CIPHER_CTX_ctrl(c, EVP_CTRL_GCM_GET_TAG, 16, out.data() + 28 + n);
  EVP_CIPHER_CTX_free(c);
  return out;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::setLogEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > (1u << 20)) return 0;
  const std::vector<std::uint8_t> file =
      data[0] == 0 ? std::vector<std::uint8_t>(data + 1, data + size) : seal(data + 1, size - 1);
  auto bundle = engine::Bundle::open(file, kKey);
  if (!bundle) return 0;
  for (const std::string& name : bundle->names()) {
    auto bytes = bundle->data(name);
    if (!bytes) __builtin_trap();
    volatile std::uint8_t sum = 0;
    for (std::uint8_t b : *bytes) sum = static_cast<std::uint8_t>(sum + b);
  }
  return 0;
}

/*
 * Builds a small certificate hierarchy in memory and writes it out as PEM files. Make creates the
 * folder, then three keys, then the authority, the server certificate signed with the authority's
 * key and the self-signed one, and writes files only once all three certificates exist. Each step
 * reports failure through `err` and ends the run, while smart pointers release the OpenSSL objects
 * and the destructor removes the folder.
 */
#include "tests/support/test_certs.h"

#include <arpa/inet.h>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>

namespace test_support {
namespace {

// Lets unique_ptr release the OpenSSL object on each early return; the deleter is not called for
// null.
struct KeyFree {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertFree {
  void operator()(X509* c) const { X509_free(c); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

// Reports the earliest queued OpenSSL error and then empties the queue, so a later message cannot
// pick up a stale entry. With nothing queued the result is `what` alone.
std::string opensslError(const std::string& what) {
  unsigned long e = ERR_get_error();
  char buf[256] = {0};
  if (e) ERR_error_string_n(e, buf, sizeof buf);
  ERR_clear_error();
  return what + (e ? std::string(": ") + buf : std::string());
}

bool isIpLiteral(const std::string& name) {
  unsigned char buf[16];
  return inet_pton(AF_INET, name.c_str(), buf) == 1 || inet_pton(AF_INET6, name.c_str(), buf) == 1;
}

Key newKey() { return Key(EVP_EC_gen("P-256")); }

// The context supplies the certificates that values such as "hash" and "keyid:always" are computed
// from, so the subject's public key must already be set. X509_add_ext stores a copy, which is why
// `ext` is freed here on success too.
bool addExt(X509* cert, X509* issuer, int nid, const std::string& value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
  if (!ext) return false;
  const bool ok = X509_add_ext(cert, ext, -1) == 1;
  X509_EXTENSION_free(ext);
  return ok;
}

// A certificate for `subjectKey` named `cn`, signed by `issuerKey` as `issuer`
// (null: self-signed). `sans` empty: an authority.
Cert makeCert(EVP_PKEY* subjectKey, const std::string& cn, X509* issuer, EVP_PKEY* issuerKey,
              const std::vector<std::string>& sans, std::string& err) {
  Cert cert(X509_new());
  if (!cert) {
    err = opensslError("X509_new");
    return nullptr;
  }
  X509* c = cert.get();
  unsigned char serial[16];
  if (RAND_bytes(serial, sizeof serial) != 1) {
    err = opensslError("RAND_bytes");
    return nullptr;
  }
  // Also keeps the encoded serial within 16 octets: a first byte of 0x9c becomes 0x1c.
  serial[0] &= 0x7f;  // positive
  BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
  const bool serialOk = bn && BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(c));
  BN_free(bn);
  X509_NAME* name = X509_NAME_new();
  // The outcome is kept in a flag so that `name` can be freed below before any return. OpenSSL
  // limits a CN to 64 characters, so a longer `cn` fails here.
  const bool nameOk =
      name &&
      X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                                 reinterpret_cast<const unsigned char*>("charmaker tests"), -1, -1,
                                 0) == 1 &&
      X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                                 reinterpret_cast<const unsigned char*>(cn.c_str()), -1, -1,
                                 0) == 1;
  // Version value 2 means X.509 v3, which extensions require. The name setters copy `name`, so one
  // object can serve as both subject and issuer when self-signed.
  const bool basicsOk =
      serialOk && nameOk && X509_set_version(c, 2) == 1 &&
      X509_gmtime_adj(X509_getm_notBefore(c), -86400) &&
      X509_gmtime_adj(X509_getm_notAfter(c), 10L * 365 * 86400) &&
      X509_set_subject_name(c, name) == 1 &&
      X509_set_issuer_name(c, issuer ? X509_get_subject_name(issuer) : name) == 1 &&
      X509_set_pubkey(c, subjectKey) == 1;
  X509_NAME_free(name);
  if (!basicsOk) {
    err = opensslError("building the certificate of " + cn);
    return nullptr;
  }
  X509* signer = issuer ? issuer : c;
  // The subject key identifier goes first: in a self-signed certificate the signer is `c` itself,
  // and the authority key identifier is read from it.
  bool extOk = addExt(c, signer, NID_subject_key_identifier, "hash") &&
               addExt(c, signer, NID_authority_key_identifier, "keyid:always");
  if (sans.empty()) {
    extOk = extOk && addExt(c, signer, NID_basic_constraints, "critical,CA:TRUE") &&
            addExt(c, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
  } else {
    std::string alt;
    for (const std::string& n : sans) {
      if (!alt.empty()) alt += ",";
      alt += (isIpLiteral(n) ? "IP:" : "DNS:") + n;
    }
    extOk = extOk && addExt(c, signer, NID_basic_constraints, "critical,CA:FALSE") &&
            addExt(c, signer, NID_key_usage, "critical,digitalSignature,keyEncipherment") &&
            addExt(c, signer, NID_ext_key_usage, "serverAuth") &&
            addExt(c, signer, NID_subject_alt_name, alt);
  }
  if (!extOk) {
    err = opensslError("adding the extensions of " + cn);
    return nullptr;
  }
  // Signing comes last because the signature covers all fields and extensions set above. X509_sign
  // returns the signature's size, so success is any positive value rather than 1.
  if (X509_sign(c, issuerKey, EVP_sha256()) <= 0) {
    err = opensslError("signing the certificate of " + cn);
    return nullptr;
  }
  return cert;
}

// BIO_free accepts null, so a file that could not be opened takes the same path as a failed write.
bool writeCert(const std::string& path, X509* cert, std::string& err) {
  BIO* bio = BIO_new_file(path.c_str(), "w");
  const bool ok = bio && PEM_write_bio_X509(bio, cert) == 1;
  BIO_free(bio);
  if (!ok) err = opensslError("writing " + path);
  return ok;
}

bool writeKey(const std::string& path, EVP_PKEY* key, std::string& err) {
  BIO* bio = BIO_new_file(path.c_str(), "w");
  // The null cipher writes the key unencrypted, so a server can load it without a passphrase.
  const bool ok =
      bio && PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
  BIO_free(bio);
  if (!ok) err = opensslError("writing " + path);
  return ok;
}

}  // namespace

TestCerts::~TestCerts() {
  if (!folder_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
}

bool TestCerts::Make(const std::vector<std::string>& names, std::string& err,
                     const std::string& prefix, const std::string& parent) {
  // One object makes one set. The folder name is kept even when a later step fails, so a second
  // call is refused then as well, and the destructor still removes what was written.
  if (!folder_.empty()) {
    err = "test certificates already made in " + folder_;
    return false;
  }
  if (names.empty()) {
    err = "a server certificate needs at least one name";
    return false;
  }
  std::string base = parent.empty() ? std::filesystem::temp_directory_path().string() : parent;
  std::string pattern = base + "/" + prefix + "_XXXXXX";
  // Replaces the X characters inside `pattern` itself, which then holds the real folder name.
  if (!mkdtemp(pattern.data())) {
    err = "cannot make a folder like " + pattern;
    return false;
  }
  folder_ = pattern;

  Key caKey = newKey(), serverKey = newKey(), selfKey = newKey();
  if (!caKey || !serverKey || !selfKey) {
    err = opensslError("making a key");
    return false;
  }
  Cert ca = makeCert(caKey.get(), "charmaker test authority", nullptr, caKey.get(), {}, err);
  if (!ca) return false;
  // The first name doubles as the CN, while the full list goes into the alternative names.
  Cert server = makeCert(serverKey.get(), names.front(), ca.get(), caKey.get(), names, err);
  if (!server) return false;
  Cert self = makeCert(selfKey.get(), names.front(), nullptr, selfKey.get(), names, err);
  if (!self) return false;

  caCert_ = folder_ + "/ca.pem";
  caKey_ = folder_ + "/ca-key.pem";
  serverCert_ = folder_ + "/server.pem";
  serverKey_ = folder_ + "/server-key.pem";
  selfCert_ = folder_ + "/self-signed.pem";
  selfKey_ = folder_ + "/self-signed-key.pem";
  // Stops at the first file that fails, leaving its message in `err`.
  return writeCert(caCert_, ca.get(), err) && writeKey(caKey_, caKey.get(), err) &&
         writeCert(serverCert_, server.get(), err) && writeKey(serverKey_, serverKey.get(), err) &&
         writeCert(selfCert_, self.get(), err) && writeKey(selfKey_, selfKey.get(), err);
}

}  // namespace test_support

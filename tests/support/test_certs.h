#pragma once
// Certificates for HTTPS tests, made in code with OpenSSL: a test certificate
// authority, a server certificate it issued whose subject alternative names the
// caller gives, and a self-signed certificate for the same names (trusted by
// nobody). Everything is written as PEM files into a fresh temporary folder that
// the object removes when it goes.
//
//   test_support::TestCerts certs;
//   std::string err;
//   if (!certs.Make({"n.d", "*.n.d", "sdk.test"}, err)) ...
//   httplib::SSLServer server(certs.serverCert().c_str(), certs.serverKey().c_str());
//   config.hostMap = "127.0.0.1:PORT"; config.caFile = certs.caCert();
//
// Library `test_certs` (OpenSSL only; no game code).
#include <string>
#include <vector>

namespace test_support {

class TestCerts {
 public:
  TestCerts() = default;
  ~TestCerts();  // removes the folder
  TestCerts(const TestCerts&) = delete;
  TestCerts& operator=(const TestCerts&) = delete;

  // Makes the folder "/tmp/<prefix>_XXXXXX" (or under `parent` when given) and the
  // files. A name that parses as an IPv4 or IPv6 address becomes an IP entry, any
  // other a DNS entry ("*.n.d" is a wildcard). The certificates are valid from a
  // day ago for ten years (EC P-256 keys, SHA-256). False with `err` on any failure.
  bool Make(const std::vector<std::string>& names, std::string& err,
            const std::string& prefix = "test_certs", const std::string& parent = "");

  const std::string& folder() const { return folder_; }
  // The authority's certificate (the CA file a client trusts) and key.
  const std::string& caCert() const { return caCert_; }
  const std::string& caKey() const { return caKey_; }
  // The server certificate issued by the authority, and its key.
  const std::string& serverCert() const { return serverCert_; }
  const std::string& serverKey() const { return serverKey_; }
  // A self-signed certificate for the same names, and its key.
  const std::string& selfSignedCert() const { return selfCert_; }
  const std::string& selfSignedKey() const { return selfKey_; }

 private:
  std::string folder_, caCert_, caKey_, serverCert_, serverKey_, selfCert_, selfKey_;
};

}  // namespace test_support

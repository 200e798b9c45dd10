// The framework over HTTPS to the server stand-in with certificates made in code: the
// stand-in's certificate checks with its authority configured as `serverCaFile`; a
// self-signed one and one for another host name fail as transport failures.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/net/http.h"
#include "server/Config.h"
#include "server_env.h"
#include "standins/server/server_standin.h"
#include "tests/support/test_certs.h"

namespace {

using server_test::kKey;
using server_test::kNow;
using server_test::ServerEnv;

// Sends the same signed request to a TLS server under three certificates and expects just the
// matching, properly issued one to get through. Each case builds its own server and client, points
// the framework at them, and polls until the callback arrives. The client must outlive the scene
// and be detached from Network before it is destroyed.
class FrameworkTls : public ServerEnv {};

TEST_F(FrameworkTls, OnlyTheStandInsOwnCertificateChecks) {
  test_support::TestCerts good, other;
  std::string err;
  // The request goes to api.cm.kypfw.test, which the wildcard entry covers.
  ASSERT_TRUE(good.Make({"cm.kypfw.test", "*.cm.kypfw.test", "sdk.kypfw.test"}, err)) << err;
  ASSERT_TRUE(other.Make({"elsewhere.test"}, err)) << err;
  struct Case {
    const char* name;
    std::string cert, key;
    bool ok;
  };
  const std::vector<Case> cases = {
      {"the stand-in's certificate", good.serverCert(), good.serverKey(), true},
      {"a self-signed certificate", good.selfSignedCert(), good.selfSignedKey(), false},
      {"a certificate for another host", other.serverCert(), other.serverKey(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    standins::ServerStandinOptions o;
    // The replies must be signed with the key the framework checks against, or the good case would
    // deliver no object.
    o.signKey = kKey;
    o.hosts = {"cm", "kypfw.test", "sdk.kypfw.test"};
    o.tlsCert = c.cert;
    o.tlsKey = c.key;
    standins::ServerStandin server(o);
    ASSERT_TRUE(server.start(&err)) << err;
    server.setAnswer("getdate", {{"code", 1}});
    // The other host's authority is trusted too, so only its name fails.
    setenv("CHARMAKER_SERVERCAFILE", (c.cert == other.serverCert() ? other : good).caCert().c_str(),
           1);
    auto client = std::make_unique<engine::net::HttpClient>();
    Network::SetClient(client.get());
    // Only the connection goes to loopback; the URL keeps its host name, and that is the name the
    // certificate is compared with.
    Network::ConfigureTransport("127.0.0.1:" + std::to_string(server.port()));
    {
      engine::Scene scene;
      ASSERT_NE(Network::GetKypFW(), nullptr);
      int calls = 0;
      bool ok = false;
      Network::JObject obj;
      Network::Form form;
      form["time"] = std::to_string(kNow);
      Network::instance->Post(Config::getdate() + Network::Form_to_Http(form), kNow, 0, "",
                              [&](bool o2, const Network::JObject& j) {
                                ++calls;
                                ok = o2;
                                obj = j;
                              });
      EXPECT_EQ(Config::getdate().rfind("https://api.cm.kypfw.test/", 0), 0u);
      // Each round moves the scene on by 0.5 s, so an 8 s pause takes about 16 rounds. The limit
      // of 400 turns a lost callback into a failed check instead of a hang.
      for (int i = 0; i < 400 && calls == 0; ++i) {
        client->waitForActivity(20);
        scene.step(0.5f);  // past the pause after a failure
      }
      EXPECT_EQ(calls, 1);
      EXPECT_EQ(ok, c.ok);
      // A refused certificate ends the connection before any HTTP is sent, so the server counts no
      // request.
      EXPECT_EQ(server.count("getdate"), c.ok ? 1u : 0u);
      if (!c.ok) {
        ASSERT_TRUE(obj);
        EXPECT_EQ(engine::jsonGetInt(*obj, "errorcode"), -1);
      }
      // The callback refers to locals of this block, so the scene is shut down while they still
      // exist.
      scene.shutdown();
    }
    // Network holds a plain pointer to the client, so it is cleared before the owner frees the
    // object.
    Network::SetClient(nullptr);
    client.reset();
    unsetenv("CHARMAKER_SERVERCAFILE");
  }
}

}  // namespace

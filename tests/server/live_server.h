#pragma once
// The framework against the in-process server stand-in over real loopback sockets:
// plain http to 127.0.0.1 with the host map, the scene's manual game clock, and frames
// stepped until the exchanges in flight have ended (never a real pause).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/scene.h"
#include "engine/net/http.h"
#include "server/KypFW.h"
#include "server_env.h"
#include "standins/server/server_standin.h"

namespace server_test {

// What a request's callback was given, and how often it was called.
struct Result {
  int calls = 0;
  bool ok = false;
  Network::JObject obj;
  Network::Callback callback() {
    return [this](bool o, const Network::JObject& j) {
      ++calls;
      ok = o;
      obj = j;
    };
  }
  int errorcode() const { return obj ? engine::jsonGetInt(*obj, "errorcode", 0) : 0; }
  int code() const { return obj ? engine::jsonGetInt(*obj, "code", 0) : 0; }
};

class LiveServer : public ServerEnv {
 protected:
  void SetUp() override {
    ServerEnv::SetUp();
    setenv("CHARMAKER_SERVERSCHEME", "http", 1);
    standins::ServerStandinOptions o;
    o.signKey = kKey;
    o.hosts = {"cm", "kypfw.test", "sdk.kypfw.test"};
    ConfigureServer(o);
    server_ = std::make_unique<standins::ServerStandin>(o);
    std::string err;
    ASSERT_TRUE(server_->start(&err)) << err;
    client_ = std::make_unique<engine::net::HttpClient>();
    Network::SetClient(client_.get());
    Network::ConfigureTransport("127.0.0.1:" + std::to_string(server_->port()));
    scene_ = std::make_unique<engine::Scene>();
    ASSERT_NE(Network::GetKypFW(), nullptr);
  }
  void TearDown() override {
    scene_->shutdown();
    scene_.reset();
    // The client goes first: its connections close, so the server stops at once.
    Network::SetClient(nullptr);
    client_.reset();
    server_.reset();
    ServerEnv::TearDown();
  }

  // Options of the stand-in beyond the hosts and the key (a static folder, say).
  virtual void ConfigureServer(standins::ServerStandinOptions& /*o*/) {}

  // One frame of `dt` game seconds, then frames of no time until nothing is in flight.
  void Step(float dt = 0) {
    scene_->step(dt);
    Settle();
  }
  void Settle() {
    engine::net::HttpClient& client = *client_;
    for (int i = 0; i < 2000 && client.active() > 0; ++i) {
      client.waitForActivity(20);
      scene_->step(0);
    }
  }
  // `seconds` of game time in steps of 0.5 s, settling after each.
  void Advance(float seconds) {
    for (float t = 0; t < seconds; t += 0.5f) Step(0.5f);
  }

  // Registration, login, server list and the login to s4.
  void SignIn(const std::string& name = "alice", const std::string& pwd = "pw-alice") {
    Network& net = *Network::instance;
    Result reg, login, list, game;
    net.Register(name, pwd, reg.callback());
    Settle();
    net.Login(name, pwd, login.callback());
    Settle();
    net.GetServerList(list.callback());
    Settle();
    net.Login_Server("s4", game.callback());
    Settle();
    ASSERT_TRUE(game.ok) << (game.obj ? engine::dumpJson(*game.obj) : "none");
  }

  std::unique_ptr<standins::ServerStandin> server_;
  std::unique_ptr<engine::net::HttpClient> client_;
  std::unique_ptr<engine::Scene> scene_;
};

}  // namespace server_test

#pragma once
// Developer component that signs in by itself: the SDK's init answer starts the SDK's
// guest login, whose guest id becomes the account name for the framework's login
// (registering first when the account does not exist), then the server list and the
// login to the game server "s4". The account password is the lower-case hex
// HMAC-SHA-256 of the guest id under the deployment setting `guestPasswordKey`; it is
// never logged or written. The SDK answers on its own thread; each answer is handed to
// the main thread, where the rest of the chain runs. A failed step is started again at
// most three times, two game seconds apart; then the step is logged and the chain stops.
// The label `txtTips` says how the chain ended: "Signed in (server s4)" at its last
// step, or "Sign-in stopped: " and the reason.
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "server/Network.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

class demoLogin : public engine::Component {
 public:
  // ---- fields, in declaration order
  engine::Slider* progress = nullptr;
  float timer = 5;
  engine::Text* txtTips = nullptr;
  engine::Text* txtVersion = nullptr;
  Network* network = Network::instance;

  static constexpr int MaxRetries = 3;
  static constexpr float RetrySeconds = 2;

  void onStart() override;
  void onFrame() override;

  void Result(const std::string& adid, bool is_organic, const std::string& network,
              const std::string& adgroup);
  void SdkLogin();
  void LoginServer(const std::string& uid);
  void Register(const std::string& uid);
  void GetServer();
  void SetServer();
  void GetData();
  void SetBuildData();
  void EnterGameToMain();
  void CloseUI();
  std::string GetMacAddress() { return ""; }
  void ChangeTips(const std::string&) {}
  void SetServerData() {}
  void GetVersion() {}

  // The account password of a guest id: hex HMAC-SHA-256 under `key`; "" when either
  // is empty.
  static std::string GuestPassword(const std::string& guestId, const std::string& key);
  // Whether the chain has reached its last step, or stopped.
  bool finished() const { return finished_; }
  bool stopped() const { return stopped_; }

 private:
  // Runs `fn` on the main thread at the next frame (callable from any thread).
  void Post(std::function<void()> fn);
  // Starts `step` again after RetrySeconds, at most MaxRetries times; then stops.
  void Retry(const std::string& step, std::function<void()> again);
  std::string Password(const std::string& uid) const;
  // Ends the chain: logs the reason (an error or a warning) and shows it in the label.
  void Stop(const std::string& why, bool error);
  void ShowTips(const std::string& text);

  std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
  std::map<std::string, int> retries_;
  bool finished_ = false;
  bool stopped_ = false;
};

#include "testscenes/demoLogin.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "engine/core/log.h"
#include "engine/core/task.h"
#include "engine/res/settings.h"
#include "engine/ui/text.h"
#include "sdk/OnLoginListener.h"
#include "sdk/SDKCallbackListener.h"
#include "sdk/TorvanApp.h"
#include "server/ReplyFields.h"
#include "server/Tool.h"

using TorvanFW::Reply::Code;

std::string demoLogin::GuestPassword(const std::string& guestId, const std::string& key) {
  if (guestId.empty() || key.empty()) return "";
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
            reinterpret_cast<const unsigned char*>(guestId.data()), guestId.size(), out, &len))
    return "";
  static const char* hex = "0123456789abcdef";
  std::string s;
  for (unsigned int i = 0; i < len; ++i) {
    s += hex[out[i] >> 4];
    s += hex[out[i] & 15];
  }
  return s;
}

std::string demoLogin::Password(const std::string& uid) const {
  return GuestPassword(uid, engine::Settings::get("guestPasswordKey").value_or(""));
}

void demoLogin::Post(std::function<void()> fn) {
  std::lock_guard<std::mutex> lock(mutex_);
  pending_.push_back(std::move(fn));
}

void demoLogin::onFrame() {
  std::vector<std::function<void()>> run;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    run.swap(pending_);
  }
  for (auto& fn : run) fn();
}

void demoLogin::Retry(const std::string& step, std::function<void()> again) {
  int& n = retries_[step];
  if (n >= MaxRetries) {
    Stop(step + " failed " + std::to_string(MaxRetries + 1) + " times", true);
    return;
  }
  ++n;
  startTask([](std::function<void()> fn) -> engine::Task {
    co_await engine::WaitSeconds{RetrySeconds};
    fn();
  }(std::move(again)));
}

void demoLogin::onStart() {
  TorvanSDK::TorvanApp::GetInitState(TorvanSDK::SDKCallbackListener::Make(
      [this](const std::string& adid, bool organic, const std::string& net,
             const std::string& group) {
        Post([=, this] { Result(adid, organic, net, group); });
      }));
}

void demoLogin::Result(const std::string&, bool, const std::string&, const std::string&) {
  engine::logInfo("拿到数据");
  SdkLogin();
  engine::logInfo("StarLogin");
}

void demoLogin::SdkLogin() {
  TorvanFW::Tool::Watch("SdkLogin", -1);
  engine::logInfo("游客登录中...");
  TorvanSDK::TorvanApp::GuestLogin(TorvanSDK::OnLoginListener::Make(
      [this](int, const std::string& uid) {
        Post([this, uid] {
          engine::logInfo("游客登录成功");
          LoginServer(uid);
        });
      },
      [this](int, const std::string&) {
        Post([this] {
          Retry("SdkLogin", [this] { SdkLogin(); });
          engine::logInfo("游客登录失败");
        });
      }));
}

void demoLogin::LoginServer(const std::string& uid) {
  TorvanFW::Tool::Watch("LoginServer", -1);
  const std::string pwd = Password(uid);
  if (pwd.empty()) {
    Stop("the setting guestPasswordKey is missing or the guest id is empty", true);
    return;
  }
  network->Login(uid, pwd, [this, uid](bool ok, const Network::JObject& reply) {
    if (!ok) {
      engine::logInfo("登录失败  isOkFalse");
      Retry("LoginServer", [this, uid] { LoginServer(uid); });
      return;
    }
    const std::int64_t code = reply ? Code(*reply) : 0;
    if (code == 1) {
      TorvanFW::Tool::Watch("Getting the server list...", -1);
      GetServer();
    } else if (code == -1) {
      engine::logInfo("登录失败   value  -1  需要注册");
      Register(uid);
    } else {
      Stop("login refused (code " + std::to_string(code) + ")", false);
    }
  });
}

void demoLogin::Register(const std::string& uid) {
  network->Register(uid, Password(uid), [this, uid](bool ok, const Network::JObject& reply) {
    if (!ok) {
      Retry("Register", [this, uid] { Register(uid); });
      return;
    }
    const std::int64_t code = reply ? Code(*reply) : 0;
    if (code == 1) {
      LoginServer(uid);
      return;
    }
    engine::logInfo("logon Value -1");
    if (code == -2) {
      LoginServer(uid);
    } else {
      Retry("Register", [this, uid] { Register(uid); });
    }
  });
}

void demoLogin::GetServer() {
  TorvanFW::Tool::Watch("Get server ...", -1);
  network->GetServerList([this](bool ok, const Network::JObject&) {
    if (ok) {
      TorvanFW::Tool::Watch("Get server success...", -1);
      SetServer();
    } else {
      TorvanFW::Tool::Watch("Get server repeat...", -1);
      Retry("GetServer", [this] { GetServer(); });
    }
  });
}

void demoLogin::SetServer() {
  network->Login_Server("s4", [this](bool ok, const Network::JObject&) {
    if (!ok) {
      Retry("SetServer", [this] { SetServer(); });
      return;
    }
    engine::logInfo("nickname = " + network->userdata.nickname);
    GetData();
  });
}

void demoLogin::GetData() {
  TorvanFW::Tool::Watch("Load data...", -1);
  finished_ = true;
  ShowTips("Signed in (server s4)");
}

void demoLogin::Stop(const std::string& why, bool error) {
  const std::string line = "demoLogin: " + why + "; stopped";
  if (error) {
    engine::logError(line);
  } else {
    engine::logWarning(line);
  }
  stopped_ = true;
  ShowTips("Sign-in stopped: " + why);
}

void demoLogin::ShowTips(const std::string& text) {
  if (txtTips) txtTips->text = text;
}

void demoLogin::SetBuildData() {
  network->GetServerTime([this](bool ok, const Network::JObject&) {
    if (ok) {
      TorvanFW::Tool::Watch("Get use First build time", -1);
    } else {
      Retry("SetBuildData", [this] { SetBuildData(); });
    }
  });
}

void demoLogin::EnterGameToMain() { TorvanSDK::TorvanApp::CreateBanner(320, 50, false, 10, 0); }

void demoLogin::CloseUI() {
  if (object()) object()->setActive(false);
}

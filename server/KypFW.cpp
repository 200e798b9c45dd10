#include "server/KypFW.h"

#include "engine/core/scene.h"
#include "engine/net/http.h"
#include "engine/platform/services.h"
#include "server/LogRedactor.h"
#include "server/Network.h"

namespace {

// The longest prefix of `text` of at most `cap` bytes that does not cut a UTF-8
// sequence.
std::string CapUtf8(std::string text, std::size_t cap) {
  if (text.size() <= cap) return text;
  std::size_t end = cap;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  return text;
}

struct Quiet {
  int& depth;
  explicit Quiet(int& d) : depth(d) { ++depth; }
  ~Quiet() { --depth; }
};

}  // namespace

void KypFW::onCreate() {
  logSubscription_ = engine::subscribeLog([this](const engine::LogMessage& m) {
    if (!m.mainThread) return;  // other threads' messages are not reported
    HandleMessage(m.text, m.stackTrace, m.type);
  });
  // The client is the one set when the framework object is made.
  if (engine::Scene* s = scene())
    pollHook_ = engine::net::installHttpPolling(*s, Network::Client());
}

void KypFW::onFrame() {
  if (engine::Scene* s = scene()) AdvanceClock(s->deltaTime());
}

void KypFW::onDestroy() {
  if (logSubscription_) engine::unsubscribeLog(logSubscription_);
  logSubscription_ = 0;
  if (pollHook_) {
    if (engine::Scene* s = scene()) s->removeFrameHook(pollHook_);
  }
  pollHook_ = 0;
  if (Network::kypFW_ == this) Network::kypFW_ = nullptr;
}

void KypFW::AdvanceClock(float dt) {
  lastdelta += dt;
  if (lastdelta >= 1.0f) {
    lastdelta -= 1.0f;
    Network::instance->cursertime += 1;
  }
}

void KypFW::HandleMessage(const std::string& message, const std::string& stackTrace,
                          engine::LogType type) {
  if (quiet_ > 0) return;
  if (message.empty() && stackTrace.empty()) return;
  if (message == lastLogString && stackTrace == lastLogStackTrace && type == lastLogType) return;
  lastLogString = message;
  lastLogStackTrace = stackTrace;
  lastLogType = type;
  const std::string text = ReportText(message, stackTrace, type);
  if (text.empty()) return;
  // What the report's own sending logs is not reported again.
  Quiet q(quiet_);
  Network::instance->SendErrorLog(text);
}

std::string KypFW::ReportText(const std::string& message, const std::string& stackTrace,
                              engine::LogType type) const {
  const std::string trace = bIsShowStackTrace ? stackTrace : std::string();
  std::string text;
  switch (type) {
    case engine::LogType::Error:
      text = DeviceHeader() + "\nError: " + message + "\nstack trace: " + trace;
      break;
    case engine::LogType::Exception:
      text = DeviceHeader() + "\nException: " + message + "\nstack trace: " + trace;
      break;
    case engine::LogType::Assert:
      text = "Assert: " + message + "\nstack trace: " + trace;
      break;
    case engine::LogType::Warning:
    case engine::LogType::Log:
      return "";
  }
  return CapUtf8(LogRedactor::Redact(text), ReportCap);
}

std::string KypFW::DeviceHeader() {
  const engine::platform::DeviceInfo& d = engine::platform::deviceInfo();
  return "deviceName: " + d.deviceName + "\ndeviceModel: " + d.model +
         "\noperatingSystem:" + d.operatingSystem +
         "\ngraphicsDeviceName: " + d.graphicsDeviceName + "\n";
}

void KypFW::LogUnreported(engine::LogType type, std::string_view text) {
  Quiet q(quiet_);
  engine::log(type, text);
}

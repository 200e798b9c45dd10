#pragma once
// The server framework's persistent object "KypFW". It runs every request task of the
// framework, polls the HTTP client once per frame (input phase), advances
// Network::instance->cursertime by one for each whole second of frame time (at most one
// second per frame; a long frame leaves its remainder for later frames), and reports
// the errors, exceptions and failed assertions logged on the main thread to the
// server (Network::SendErrorLog), once per distinct message in a row.
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/object.h"

class KypFW : public engine::Component {
 public:
  // The longest report text sent, in bytes.
  static constexpr std::size_t ReportCap = 4096;

  bool bIsShowStackTrace = true;
  std::string lastLogString;
  std::string lastLogStackTrace;
  engine::LogType lastLogType = engine::LogType::Log;
  float lastdelta = 0;  // seconds of frame time not yet counted

  void onCreate() override;
  void onFrame() override;
  void onDestroy() override;

  // One frame's clock step of `dt` seconds.
  void AdvanceClock(float dt);

  // The log hook, for messages logged on the main thread.
  void HandleMessage(const std::string& message, const std::string& stackTrace,
                     engine::LogType type);
  // The report for a message (credentials redacted, at most ReportCap bytes), or ""
  // for the types that are not reported.
  std::string ReportText(const std::string& message, const std::string& stackTrace,
                         engine::LogType type) const;
  // "deviceName: ...\ndeviceModel: ...\noperatingSystem:...\ngraphicsDeviceName: ...\n"
  static std::string DeviceHeader();

  // Logs a line that the hook does not report (the framework's own failures of
  // error reports).
  static void LogUnreported(engine::LogType type, std::string_view text);

 private:
  int logSubscription_ = 0;
  int pollHook_ = 0;
  static inline int quiet_ = 0;  // > 0: messages logged now are not reported
};

#pragma once
// The server framework's persistent object. Once per frame it counts the frame time
// and advances Network::instance->cursertime by one for each whole second, at most one
// second per frame (a long frame leaves its remainder for later frames).
#include <string>

#include "engine/core/log.h"
#include "engine/core/object.h"

class KypFW : public engine::Component {
 public:
  bool bIsShowStackTrace = true;
  std::string lastLogString;
  std::string lastLogStackTrace;
  engine::LogType lastLogType = engine::LogType::Log;
  float lastdelta = 0;  // seconds of frame time not yet counted

  void onFrame() override;
  void onDestroy() override;

  // One frame's clock step of `dt` seconds.
  void AdvanceClock(float dt);
};

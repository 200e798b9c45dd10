// Window backend: frames shown into memory.
//
// Platform: any; no display needed. Dependencies: none. Limits: no input events (input
// comes from the automation interface or from tests); a close request is reported at
// the next poll, as a window's close button would be. For tests and benchmarks of the
// windowed frame step: what a window would show and how often a frame was drawn anew.
#include "engine/platform/window.h"

namespace engine::platform {

bool MemoryWindow::open(const WindowConfig&, std::string&) { return true; }

void MemoryWindow::pollEvents(WindowEvents& events) {
  if (!closeRequested_) return;
  closeRequested_ = false;
  events.closeRequested();
}

void MemoryWindow::present(const Image& frame) {
  shown_ = frame;
  ++presented_;
}

void MemoryWindow::presentAgain(const Image&) { ++presentedAgain_; }

bool MemoryWindow::requestClose() {
  closeRequested_ = true;
  return true;
}

}  // namespace engine::platform

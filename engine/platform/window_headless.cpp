// Window backend: headless (a dummy).
//
// Platform: any; no display needed. Dependencies: none. Limits: shows nothing and
// reports no event, so input comes from the automation interface or from tests;
// the loop then steps a manual clock and renders only when a screenshot or a
// capture asks for a frame.
#include "engine/platform/window.h"

namespace engine::platform {
namespace {

class HeadlessWindow final : public WindowBackend {
 public:
  bool open(const WindowConfig&, std::string&) override { return true; }
  bool showsFrames() const override { return false; }
  void pollEvents(WindowEvents&) override {}
  void present(const Image&) override {}
  void presentAgain(const Image&) override {}
  bool requestClose() override { return false; }
};

}  // namespace

std::unique_ptr<WindowBackend> makeHeadlessWindow() { return std::make_unique<HeadlessWindow>(); }

}  // namespace engine::platform

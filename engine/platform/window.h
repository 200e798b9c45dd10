#pragma once
// The window seam of the frame loop: a backend shows the frames and turns its own
// events (mouse, keyboard, focus, close) into calls on a WindowEvents sink. Two
// backends exist: SDL2 (window_sdl.cpp) and headless (window_headless.cpp, a dummy
// that shows nothing and has no events).
#include <memory>
#include <string>

#include "engine/core/image.h"
#include "engine/core/math.h"
#include "engine/ui/input.h"

namespace engine::platform {

enum class PointerAction { Down, Move, Up };

// What a backend reports; the frame loop implements it.
class WindowEvents {
 public:
  virtual ~WindowEvents() = default;
  // The window's close button (or a quit request) was used.
  virtual void closeRequested() = 0;
  virtual void focusChanged(bool focused) = 0;
  // The left mouse button as the first finger; `screen` in screen pixels, origin at
  // the bottom left, y up. Moves are reported only while the button is down.
  virtual void pointer(PointerAction action, Vec2 screen) = 0;
  virtual void textInput(const std::string& utf8) = 0;
  virtual void keyPress(Key key) = 0;
};

struct WindowConfig {
  std::string title;
  int width = 1080, height = 1920;  // the frame size
};

class WindowBackend {
 public:
  virtual ~WindowBackend() = default;
  // Opens the window; false with `err` when it cannot.
  virtual bool open(const WindowConfig& config, std::string& err) = 0;
  // Whether frames are shown: the loop then renders every frame and runs on the real
  // clock; otherwise it renders only when asked and steps a manual clock.
  virtual bool showsFrames() const = 0;
  // Reports every pending event to `events`.
  virtual void pollEvents(WindowEvents& events) = 0;
  // Shows a premultiplied frame of the configured size.
  virtual void present(const Image& frame) = 0;
  // Queues a close request that the next pollEvents reports, as the close button
  // would; false when the backend has no window to close.
  virtual bool requestClose() = 0;
};

// Whether SDL's video starts with a driver that shows a window. Its off-screen and
// dummy drivers show nothing, so they count as no display unless SDL_VIDEODRIVER names
// them. False with `why`.
bool displayAvailable(std::string& why);

std::unique_ptr<WindowBackend> makeSdlWindow();
std::unique_ptr<WindowBackend> makeHeadlessWindow();

}  // namespace engine::platform

// Window backend: SDL2 (video subsystem only; sound is engine/audio's).
//
// Platform: any desktop SDL2 supports (X11, Wayland; Xvfb in CI). Without a display
// SDL falls back to drivers that show nothing ("offscreen", "dummy"): those count as no
// display unless SDL_VIDEODRIVER names them. Dependencies: SDL2. Limits: one window; the
// frame is uploaded to a streaming texture of SDL's software renderer and drawn with the
// logical size of the frame, so a window scaled to fit the display (or resized) shows the
// whole frame letterboxed; the left mouse button is the only finger; keys: backspace and
// enter (keypad enter too); text input is on while the window is open.
#include <SDL.h>

#include <string_view>

#include "engine/platform/window.h"

namespace engine::platform {
namespace {

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (SDL_tolower(static_cast<unsigned char>(a[i])) !=
        SDL_tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// With SDL's video started: whether its driver shows windows. SDL_VIDEODRIVER is a
// comma-separated list of driver names.
bool showsWindows(std::string& why) {
  const char* current = SDL_GetCurrentVideoDriver();
  const std::string_view driver = current ? current : "";
  if (!sameName(driver, "offscreen") && !sameName(driver, "dummy")) return true;
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  std::string_view list = asked ? asked : "";
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    if (sameName(list.substr(0, comma), driver)) return true;
    list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
  }
  why = "no display (SDL would use its \"" + std::string(driver) +
        "\" video driver, which shows nothing; SDL_VIDEODRIVER=" + std::string(driver) +
        " asks for it)";
  return false;
}

class SdlWindow final : public WindowBackend {
 public:
  ~SdlWindow() override {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (initialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool open(const WindowConfig& config, std::string& err) override {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      err = std::string("SDL video: ") + SDL_GetError();
      return false;
    }
    initialised_ = true;
    if (!showsWindows(err)) return false;
    height_ = config.height;
    // The window is scaled to fit the display; the frame keeps the requested size.
    int winW = config.width, winH = config.height;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && winH > usable.h) {
      float s = static_cast<float>(usable.h) / winH;
      winW = static_cast<int>(winW * s);
      winH = static_cast<int>(winH * s);
    }
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               winW, winH, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (!window_) {
      err = std::string("SDL window: ") + SDL_GetError();
      return false;
    }
    // The frames are drawn in software: the window's surface goes to the display as it
    // is, not through a GL texture, which without a GPU loads a software GL (a thread per
    // core to start and join, memory, and CPU at every present).
    // SDL_FRAMEBUFFER_ACCELERATION overrides.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) {
      err = std::string("SDL renderer: ") + SDL_GetError();
      return false;
    }
    SDL_RenderSetLogicalSize(renderer_, config.width, config.height);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING,
                                 config.width, config.height);
    SDL_StartTextInput();
    return true;
  }

  bool showsFrames() const override { return true; }

  void pollEvents(WindowEvents& events) override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT:
          events.closeRequested();
          break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) events.focusChanged(false);
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) events.focusChanged(true);
          if (e.window.event == SDL_WINDOWEVENT_CLOSE) events.closeRequested();
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: {
          // Logical coordinates (top-left origin) to screen pixels with y up.
          int x = e.type == SDL_MOUSEMOTION ? e.motion.x : e.button.x;
          int y = e.type == SDL_MOUSEMOTION ? e.motion.y : e.button.y;
          Vec2 p{static_cast<float>(x), static_cast<float>(height_ - y)};
          if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) {
            down_ = true;
            events.pointer(PointerAction::Down, p);
          } else if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT) {
            down_ = false;
            events.pointer(PointerAction::Up, p);
          } else if (e.type == SDL_MOUSEMOTION && down_) {
            events.pointer(PointerAction::Move, p);
          }
          break;
        }
        case SDL_TEXTINPUT:
          events.textInput(e.text.text);
          break;
        case SDL_KEYDOWN:
          if (e.key.keysym.sym == SDLK_BACKSPACE) events.keyPress(Key::Backspace);
          if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)
            events.keyPress(Key::Enter);
          break;
        default:
          break;
      }
    }
  }

  void present(const Image& frame) override {
    if (!texture_ || frame.empty()) return;
    SDL_UpdateTexture(texture_, nullptr, frame.rgba.data(), frame.width * 4);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
  }

  bool requestClose() override {
    SDL_Event q{};
    q.type = SDL_QUIT;
    SDL_PushEvent(&q);
    return true;
  }

 private:
  bool initialised_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int height_ = 0;
  bool down_ = false;
};

}  // namespace

bool displayAvailable(std::string& why) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    why = std::string("SDL video: ") + SDL_GetError();
    return false;
  }
  const bool shows = showsWindows(why);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return shows;
}

std::unique_ptr<WindowBackend> makeSdlWindow() { return std::make_unique<SdlWindow>(); }

}  // namespace engine::platform

#include "engine/platform/runner.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/audio/audio.h"
#include "engine/bridge/overlay.h"
#include "engine/codec/file_io.h"
#include "engine/codec/png.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/platform/paths.h"
#include "engine/ui/input.h"
#include "engine/ui/renderer.h"
#include "engine/ui/text.h"

namespace engine::platform {

// ------------------------------------------------------------------ options

bool parseOptions(int argc, char** argv, RunOptions& o, std::string& err) {
  auto need = [&](int& i, const char* name) -> const char* {
    if (i + 1 >= argc) {
      err = std::string(name) + " needs a value";
      return nullptr;
    }
    return argv[++i];
  };
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    const char* v = nullptr;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--data-dir") {
      if (!(v = need(i, "--data-dir"))) return false;
      o.dataDir = v;
    } else if (a == "--frames") {
      if (!(v = need(i, "--frames"))) return false;
      char* end = nullptr;
      long n = std::strtol(v, &end, 10);
      if (!*v || *end || n < 0 || n > 100000000) {
        err = "--frames takes a whole number";
        return false;
      }
      o.frames = static_cast<int>(n);
    } else if (a == "--fps") {
      if (!(v = need(i, "--fps"))) return false;
      char* end = nullptr;
      float f = std::strtof(v, &end);
      if (!*v || *end || !(f >= 1 && f <= 1000)) {
        err = "--fps takes a number from 1 to 1000";
        return false;
      }
      o.fps = f;
    } else if (a == "--script") {
      if (!(v = need(i, "--script"))) return false;
      o.script = v;
    } else if (a == "--screenshot") {
      if (!(v = need(i, "--screenshot"))) return false;
      o.screenshot = v;
    } else if (a == "--size") {
      if (!(v = need(i, "--size"))) return false;
      int w = 0, h = 0;
      char x = 0, extra = 0;
      if (std::sscanf(v, "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x' || w < 16 || h < 16 || w > 8192 ||
          h > 8192) {
        err = "--size takes WxH, for example 1080x1920";
        return false;
      }
      o.width = w;
      o.height = h;
    } else if (a == "--reachability") {
      if (!(v = need(i, "--reachability"))) return false;
      Reachability r;
      if (!parseReachability(v, r)) {
        err = "--reachability takes none, carrier or lan";
        return false;
      }
      o.reachability = r;
    } else if (a == "--sdk") {
      if (!(v = need(i, "--sdk"))) return false;
      o.sdk = v;
      if (o.sdk != "desktop" && o.sdk.rfind("scripted:", 0) != 0) {
        err = "--sdk takes desktop or scripted:FILE";
        return false;
      }
    } else {
      err = "unknown option " + a;
      return false;
    }
  }
  return true;
}

bool writeScreenshot(const Image& premultiplied, const std::string& path, std::string& err) {
  Image straight = premultiplied;
  unpremultiplyAlpha(straight);
  std::string e;
  auto bytes = encodePng(straight, 6, &e);
  if (!bytes) {
    err = "could not encode the screenshot: " + e;
    return false;
  }
  return writeFileAtomic(path, *bytes, &err);
}

// ------------------------------------------------------------------ window

struct Runner::Window {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  bool down = false;
  bool started = false;
  std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
  ~Window() {
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

Runner::Runner(Scene& scene, RunOptions options) : scene_(scene), opt_(std::move(options)) {
  scene_.setScreenSize(opt_.width, opt_.height);
  if (opt_.reachability) setReachability(*opt_.reachability);
}

Runner::~Runner() = default;

bool Runner::openWindow() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    logError(std::string("no window: ") + SDL_GetError());
    return false;
  }
  auto w = std::make_unique<Window>();
  // The window is scaled to fit the display; the frame keeps the requested size.
  int winW = opt_.width, winH = opt_.height;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && winH > usable.h) {
    float s = static_cast<float>(usable.h) / winH;
    winW = static_cast<int>(winW * s);
    winH = static_cast<int>(winH * s);
  }
  w->window = SDL_CreateWindow("charmaker", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, winW, winH,
                               SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
  if (!w->window) {
    logError(std::string("no window: ") + SDL_GetError());
    return false;
  }
  w->renderer = SDL_CreateRenderer(w->window, -1, SDL_RENDERER_SOFTWARE);
  if (!w->renderer) w->renderer = SDL_CreateRenderer(w->window, -1, 0);
  if (!w->renderer) {
    logError(std::string("no renderer: ") + SDL_GetError());
    return false;
  }
  SDL_RenderSetLogicalSize(w->renderer, opt_.width, opt_.height);
  w->texture = SDL_CreateTexture(w->renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, opt_.width,
                                 opt_.height);
  SDL_StartTextInput();
  window_ = std::move(w);
  return true;
}

void Runner::closeWindow() {
  if (closed_) return;
  closed_ = true;
  // Disabling the roots lets the game write its progress.
  for (auto* r : scene_.roots()) r->setActive(false);
}

void Runner::pumpWindowEvents() {
  if (!window_) return;
  EventSystem* es = EventSystem::of(&scene_);
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        closeWindow();
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) scene_.sendFocus(false);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) scene_.sendFocus(true);
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) closeWindow();
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
      case SDL_MOUSEMOTION: {
        if (!es) break;
        // Logical coordinates (top-left origin) to screen pixels with y up.
        int x = e.type == SDL_MOUSEMOTION ? e.motion.x : e.button.x;
        int y = e.type == SDL_MOUSEMOTION ? e.motion.y : e.button.y;
        Vec2 p{static_cast<float>(x), static_cast<float>(opt_.height - y)};
        if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) {
          window_->down = true;
          es->pointerDown(p, 0);
        } else if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT) {
          window_->down = false;
          es->pointerUp(p, 0);
        } else if (e.type == SDL_MOUSEMOTION && window_->down) {
          es->pointerMove(p, 0);
        }
        break;
      }
      case SDL_TEXTINPUT:
        if (es) es->textInput(e.text.text);
        break;
      case SDL_KEYDOWN:
        if (!es) break;
        if (e.key.keysym.sym == SDLK_BACKSPACE) es->keyPress(Key::Backspace);
        if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) es->keyPress(Key::Enter);
        break;
      default:
        break;
    }
  }
}

void Runner::present() {
  if (!window_ || !window_->texture) return;
  SDL_UpdateTexture(window_->texture, nullptr, lastFrame_.rgba.data(), lastFrame_.width * 4);
  SDL_RenderClear(window_->renderer);
  SDL_RenderCopy(window_->renderer, window_->texture, nullptr, nullptr);
  SDL_RenderPresent(window_->renderer);
}

float Runner::frameDelta() {
  if (!window_) return 1.0f / opt_.fps;
  if (!window_->started) {
    // The real clock starts with the first frame, which is one nominal frame long,
    // so the first frame in a window equals the first frame headless.
    window_->started = true;
    window_->last = std::chrono::steady_clock::now();
    return 1.0f / opt_.fps;
  }
  int target = scene_.targetFrameRate() > 0 ? scene_.targetFrameRate() : static_cast<int>(opt_.fps);
  auto frame = std::chrono::duration<double>(1.0 / std::max(1, target));
  auto now = std::chrono::steady_clock::now();
  auto elapsed = now - window_->last;
  if (elapsed < frame) std::this_thread::sleep_for(frame - elapsed);
  now = std::chrono::steady_clock::now();
  double dt = std::chrono::duration<double>(now - window_->last).count();
  window_->last = now;
  return static_cast<float>(std::min(dt, 0.1));
}

Image Runner::renderNow() {
  Image out(opt_.width, opt_.height);
  renderScene(scene_, out);
  lastFrame_ = out;
  return out;
}

void Runner::stepFrame() {
  pumpWindowEvents();
  if (closed_) return;
  scene_.step(frameDelta());
  bool wanted = scene_.takeRenderRequest();
  if (window_) {
    renderNow();
    present();
  } else if (wanted) {
    renderNow();
  }
}

// ------------------------------------------------------------------ automation

namespace {

void dumpObject(const SceneObject& o, int depth, std::ostringstream& out) {
  out << std::string(depth * 2, ' ') << o.name() << " [" << (o.activeSelf() ? "active" : "inactive")
      << (o.activeInHierarchy() ? "" : ", hidden") << "]";
  auto& reg = ComponentRegistry::instance();
  bool first = true;
  for (auto& c : o.components()) {
    out << (first ? " " : ", ") << reg.nameOf(*c);
    first = false;
  }
  if (auto* t = o.getComponent<Text>()) out << " text=\"" << t->text << "\"";
  for (auto* a : o.getComponents<AudioSource>())
    if (a->isPlaying()) out << " playing=\"" << a->playingClipName() << "\"";
  out << "\n";
  for (int i = 0; i < o.childCount(); ++i) dumpObject(*o.child(i), depth + 1, out);
}

std::vector<std::string> splitWords(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> w;
  std::string x;
  while (in >> x) w.push_back(x);
  return w;
}

}  // namespace

std::string Runner::dumpTree() const {
  std::ostringstream out;
  for (auto* r : scene_.roots()) dumpObject(*r, 0, out);
  for (auto& ov : bridge::overlaySnapshot())
    out << "overlay " << ov.name << " [" << (ov.visible ? "visible" : "hidden") << "] \"" << ov.label << "\"\n";
  return out.str();
}

bool Runner::runCommand(const std::string& raw, std::string& err) {
  std::string line = raw;
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
  std::size_t start = line.find_first_not_of(" \t");
  if (start == std::string::npos || line[start] == '#') return true;
  line = line.substr(start);
  auto sp = line.find(' ');
  std::string cmd = line.substr(0, sp);
  std::string rest = sp == std::string::npos ? "" : line.substr(sp + 1);
  auto words = splitWords(rest);
  auto object = [&](const std::string& path) -> SceneObject* {
    SceneObject* o = scene_.find(path);
    if (!o) err = "no object at " + path;
    return o;
  };
  auto center = [&](SceneObject* o) {
    Vec3 c[4];
    o->worldCorners(c);
    return Vec2{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
  };
  auto events = [&]() -> EventSystem* {
    EventSystem* es = EventSystem::of(&scene_);
    if (!es) err = "the scene has no EventSystem";
    return es;
  };
  if (cmd == "frames") {
    int n = words.size() == 1 ? std::atoi(words[0].c_str()) : -1;
    if (n < 0 || n > 10000000) {
      err = "frames takes a whole number";
      return false;
    }
    for (int i = 0; i < n && !closed_ && !scene_.quitRequested(); ++i) stepFrame();
  } else if (cmd == "wait") {
    char* end = nullptr;
    double s = words.size() == 1 ? std::strtod(words[0].c_str(), &end) : -1;
    if (words.size() != 1 || *end || !(s >= 0 && s <= 3600)) {
      err = "wait takes seconds";
      return false;
    }
    // Half a frame of slack absorbs the rounding of the frame times.
    double until = scene_.time() + s - 0.5 / opt_.fps;
    while (scene_.time() < until && !closed_ && !scene_.quitRequested()) stepFrame();
  } else if (cmd == "tap") {
    if (rest.empty()) {
      err = "tap takes a path";
      return false;
    }
    SceneObject* o = object(rest);
    EventSystem* es = o ? events() : nullptr;
    if (!es) return false;
    if (!o->activeInHierarchy()) {
      err = rest + " is not active";
      return false;
    }
    Vec2 p = center(o);
    es->pointerDown(p, 0);
    stepFrame();
    es->pointerUp(p, 0);
    stepFrame();
  } else if (cmd == "drag") {
    if (words.size() != 3) {
      err = "drag takes a path and two distances";
      return false;
    }
    SceneObject* o = object(words[0]);
    EventSystem* es = o ? events() : nullptr;
    if (!es) return false;
    float dx = std::strtof(words[1].c_str(), nullptr), dy = std::strtof(words[2].c_str(), nullptr);
    Vec2 p = center(o);
    es->pointerDown(p, 0);
    stepFrame();
    const int steps = 8;
    for (int i = 1; i <= steps; ++i) {
      es->pointerMove(p + Vec2{dx, dy} * (static_cast<float>(i) / steps), 0);
      stepFrame();
    }
    es->pointerUp(p + Vec2{dx, dy}, 0);
    stepFrame();
  } else if (cmd == "type") {
    EventSystem* es = events();
    if (!es) return false;
    es->textInput(rest);
    stepFrame();
  } else if (cmd == "key") {
    EventSystem* es = events();
    if (!es) return false;
    if (rest == "backspace")
      es->keyPress(Key::Backspace);
    else if (rest == "enter")
      es->keyPress(Key::Enter);
    else {
      err = "key takes backspace or enter";
      return false;
    }
    stepFrame();
  } else if (cmd == "focus") {
    if (rest != "lost" && rest != "gained") {
      err = "focus takes lost or gained";
      return false;
    }
    scene_.sendFocus(rest == "gained");
    stepFrame();
  } else if (cmd == "reachability") {
    Reachability r;
    if (!parseReachability(rest, r)) {
      err = "reachability takes none, carrier or lan";
      return false;
    }
    setReachability(r);
  } else if (cmd == "screenshot") {
    if (rest.empty()) {
      err = "screenshot takes a file";
      return false;
    }
    if (!writeScreenshot(renderNow(), rest, err)) return false;
  } else if (cmd == "dump-tree") {
    if (rest.empty()) {
      err = "dump-tree takes a file";
      return false;
    }
    if (!writeFileAtomic(rest, dumpTree(), &err)) return false;
  } else if (cmd == "expect-active" || cmd == "expect-inactive") {
    SceneObject* o = object(rest);
    if (!o) return false;
    bool want = cmd == "expect-active";
    if (o->activeInHierarchy() != want) {
      err = rest + (want ? " is not active" : " is active");
      return false;
    }
  } else if (cmd == "expect-text") {
    // The path is the first word (or, when it holds spaces, a quoted string); the text
    // is everything after it.
    std::string path, want;
    if (!rest.empty() && rest[0] == '"') {
      auto close = rest.find('"', 1);
      if (close == std::string::npos) {
        err = "expect-text: the quoted path has no closing quote";
        return false;
      }
      path = rest.substr(1, close - 1);
      want = close + 2 <= rest.size() ? rest.substr(close + 2) : "";
    } else {
      auto sp2 = rest.find(' ');
      path = rest.substr(0, sp2);
      want = sp2 == std::string::npos ? "" : rest.substr(sp2 + 1);
    }
    SceneObject* o = object(path);
    if (!o) return false;
    Text* t = o->getComponent<Text>();
    if (!t) {
      err = path + " has no text";
      return false;
    }
    if (t->text != want) {
      err = path + " shows \"" + t->text + "\", not \"" + want + "\"";
      return false;
    }
  } else if (cmd == "quit") {
    if (window_) {
      // In a window, quitting goes the way of closing the window.
      SDL_Event q{};
      q.type = SDL_QUIT;
      SDL_PushEvent(&q);
      stepFrame();
    } else {
      scene_.quit();
    }
  } else {
    err = "unknown command '" + cmd + "'";
    return false;
  }
  return true;
}

int Runner::runScript(const std::vector<std::string>& lines, std::string& err) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string e;
    if (!runCommand(lines[i], e)) {
      err = "script line " + std::to_string(i + 1) + " (" + lines[i] + "): " + e;
      return kExitScriptFailed;
    }
    if (scene_.quitRequested() || closed_) break;
  }
  return kExitOk;
}

int Runner::run() {
  if (!opt_.headless && !openWindow()) {
    logWarning("running headless: no window could be opened");
    opt_.headless = true;
  }
  int status = kExitOk;
  if (!opt_.script.empty()) {
    std::ifstream in(opt_.script);
    if (!in) {
      logError("cannot read the script " + opt_.script);
      return kExitBadArguments;
    }
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    std::string err;
    status = runScript(lines, err);
    if (status != kExitOk) logError(err);
  }
  if (status == kExitOk) {
    int frames = opt_.frames;
    if (frames < 0 && opt_.headless && opt_.script.empty()) frames = 1;
    if (frames < 0 && opt_.headless) frames = 0;
    for (int i = 0; (frames < 0 || i < frames) && !closed_ && !scene_.quitRequested(); ++i) stepFrame();
  }
  if (!opt_.screenshot.empty()) {
    std::string err;
    if (!writeScreenshot(renderNow(), opt_.screenshot, err)) {
      logError("screenshot: " + err);
      if (status == kExitOk) status = 1;
    }
  }
  if (!closed_) closeWindow();
  window_.reset();
  return status;
}

}  // namespace engine::platform

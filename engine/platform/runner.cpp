/*
 * Runs a scene from start to exit status, in a window or headless. run() reads the script, opens
 * the window, runs the script and then the frames, writes the screenshot and closes. Script
 * commands and the frame loop share stepFrame(), which polls window events before stepping the
 * scene. Closing goes through closeWindow(), whose closed_ flag ends the loop.
 */
#include "engine/platform/runner.h"

#include <filesystem>

#include "engine/codec/file_io.h"
#include "engine/codec/png.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/platform/automation.h"
#include "engine/platform/stop_signals.h"
#include "engine/render/scene_renderer.h"
#include "engine/ui/input.h"

namespace engine::platform {

namespace {
void logNoWindow(const std::string& why) {
  logWarning("no window could be opened: " + why + "; running headless");
}
}  // namespace

// Settles the mode before a Runner exists; run() still falls back by itself when opening the
// window fails.
void settleHeadless(RunOptions& options) {
  if (options.headless) return;
  std::string why;
  if (displayAvailable(why)) return;
  logNoWindow(why);
  options.headless = true;
}

bool writeScreenshot(const Image& premultiplied, const std::string& path, std::string& err) {
  // Works on a copy, because the caller's image may be the runner's kept frame, which has to stay
  // premultiplied.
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

// The window's events, passed on to the scene and its event system.
class Runner::Events final : public WindowEvents {
 public:
  explicit Events(Runner& r) : r_(r) {}
  void closeRequested() override { r_.closeWindow(); }
  void focusChanged(bool focused) override { r_.scene_.sendFocus(focused); }
  void pointer(PointerAction action, Vec2 p) override {
    // Looked up for each event; without an event system in the scene the input is dropped.
    EventSystem* es = EventSystem::of(&r_.scene_);
    if (!es) return;
    if (action == PointerAction::Down) es->pointerDown(p, 0);
    if (action == PointerAction::Move) es->pointerMove(p, 0);
    if (action == PointerAction::Up) es->pointerUp(p, 0);
  }
  void textInput(const std::string& utf8) override {
    if (EventSystem* es = EventSystem::of(&r_.scene_)) es->textInput(utf8);
  }
  void keyPress(Key key) override {
    if (EventSystem* es = EventSystem::of(&r_.scene_)) es->keyPress(key);
  }

 private:
  Runner& r_;
};

// Begins with a headless window and the manual clock whatever the options say; run() replaces both
// once a real window has opened.
Runner::Runner(Scene& scene, RunOptions options)
    : scene_(scene),
      opt_(std::move(options)),
      window_(makeHeadlessWindow()),
      clock_(opt_.fps, false) {
  scene_.setScreenSize(opt_.width, opt_.height);
  if (opt_.reachability) setReachability(*opt_.reachability);
}

Runner::~Runner() = default;

void Runner::closeWindow() {
  if (closed_) return;
  // Set before the roots are disabled, so a call made from their handlers returns at once.
  closed_ = true;
  // Disabling the roots lets the game write its progress.
  for (auto* r : scene_.roots()) r->setActive(false);
}

void Runner::quit() {
  // When the window takes the request, one step polls its events so that closeRequested() can
  // arrive; otherwise the scene is told to quit directly.
  if (window_->requestClose())
    stepFrame();
  else
    scene_.quit();
}

const Image& Runner::renderNow() {
  // The frame's buffer is kept and drawn over (renderScene clears it), so a window's
  // frames allocate nothing.
  if (lastFrame_.width != opt_.width || lastFrame_.height != opt_.height)
    lastFrame_ = Image(opt_.width, opt_.height);
  renderScene(scene_, lastFrame_);
  return lastFrame_;
}

void Runner::stepFrame() {
  // SIGTERM or SIGINT: the run ends as when the window is closed.
  if (takeStopRequest()) closeWindow();
  Events events(*this);
  window_->pollEvents(events);
  // The poll may have closed the run. The roots are then disabled, so no further step or drawing
  // follows.
  if (closed_) return;
  scene_.step(clock_.next(scene_.targetFrameRate()));
  bool wanted = scene_.takeRenderRequest();
  // A window is drawn on every step; headless, a frame is drawn only when the scene asked for one.
  if (window_->showsFrames()) {
    window_->present(renderNow());
  } else if (wanted) {
    renderNow();
  }
}

int Runner::runScript(const std::vector<std::string>& lines, std::string& err) {
  return runAutomationScript(*this, lines, err);
}

std::string Runner::dumpTree() const { return dumpSceneTree(scene_); }

bool readScript(const std::string& path, std::vector<std::string>& lines, std::string& err) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::is_regular_file(status)) {
    err = "the script " + path + " is not a readable file";
    return false;
  }
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || size > kMaxScriptBytes) {
    err = "the script " + path + " is larger than 1 MiB";
    return false;
  }
  // The limit is passed again in case the file grows after its size was checked.
  auto bytes = readFile(path, kMaxScriptBytes);
  if (!bytes) {
    err = "cannot read the script " + path;
    return false;
  }
  lines.clear();
  std::string line;
  for (std::uint8_t b : *bytes) {
    if (b == '\n') {
      // Empty lines are kept, so positions match the file: "a", an empty line and "b" make three
      // entries.
      lines.push_back(std::move(line));
      line.clear();
    } else {
      line += static_cast<char>(b);
    }
  }
  // A last line without a newline still counts, while a final newline adds no empty entry.
  if (!line.empty()) lines.push_back(std::move(line));
  return true;
}

int Runner::run() {
  installStopSignals();
  // The script is read and checked before the window opens and before any frame (the
  // executables have checked it before the scene loaded; this read is the one used).
  std::vector<std::string> script;
  if (!opt_.script.empty()) {
    std::string err;
    if (!readScript(opt_.script, script, err)) {
      logError(err);
      return kExitBadArguments;
    }
  }
  if (!opt_.headless) {
    auto sdl = makeSdlWindow();
    std::string err;
    const std::string title = opt_.title.empty() ? applicationIdentity().name : opt_.title;
    if (sdl->open({title, opt_.width, opt_.height}, err)) {
      window_ = std::move(sdl);
      // Pacing by real time starts only with an open window; the fallback keeps the fixed step.
      clock_ = FrameClock(opt_.fps, true);
    } else {
      logNoWindow(err);
      opt_.headless = true;
    }
  }
  int status = kExitOk;
  if (!opt_.script.empty()) {
    std::string err;
    status = runScript(script, err);
    if (status != kExitOk) logError(err);
  }
  if (status == kExitOk) {
    int frames = opt_.frames;
    // With no frame count, headless runs one frame without a script and none after one. In a
    // window the count stays negative and the loop runs until closed or quit.
    if (frames < 0 && opt_.headless && opt_.script.empty()) frames = 1;
    if (frames < 0 && opt_.headless) frames = 0;
    for (int i = 0; (frames < 0 || i < frames) && !closed_ && !scene_.quitRequested(); ++i)
      stepFrame();
  }
  // Comes before the closing below, which disables the roots. A failed write changes the status
  // only if it was still kExitOk, so a script failure is kept.
  if (!opt_.screenshot.empty()) {
    std::string err;
    if (!writeScreenshot(renderNow(), opt_.screenshot, err)) {
      logError("screenshot: " + err);
      if (status == kExitOk) status = kExitFailed;
    }
  }
  // Gives the roots their disabling when the run ended by frame count, script or quit request.
  if (!closed_) closeWindow();
  window_ = makeHeadlessWindow();  // closes the window
  return status;
}

}  // namespace engine::platform

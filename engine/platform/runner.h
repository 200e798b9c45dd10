#pragma once
// The frame loop of an executable, in a window or headless (window.h), on its
// clock (clock.h), driven by the options (options.h) and, with --script, by the
// automation interface (automation.h).
//
// The loop owns the clock: real time in the window; headless a manual clock that
// advances 1/fps per frame. Headless, a frame is rendered only when a screenshot or
// a capture asks for one. SIGTERM and SIGINT end a run as closing its window does
// (stop_signals.h).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/image.h"
#include "engine/core/scene.h"
#include "engine/platform/clock.h"
#include "engine/platform/options.h"
#include "engine/platform/window.h"

namespace engine::platform {

class Runner {
 public:
  Runner(Scene& scene, RunOptions options);
  ~Runner();
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

  // Installs the stop signals' handlers, opens the window (unless headless; a window
  // that does not open is logged and the run goes on headless), runs the script or the
  // frames, writes the final screenshot, closes. Returns the exit status.
  int run();

  // One frame: a stop signal (which closes the run), window events, the scene's step,
  // rendering when wanted (always in a window).
  void stepFrame();
  // Renders the scene now at the screen size. The frame is the runner's own: it stays
  // as it is until the next render.
  const Image& renderNow();
  // Runs automation commands (one a line); the status is kExitOk or kExitScriptFailed
  // with `err` naming the line.
  int runScript(const std::vector<std::string>& lines, std::string& err);
  bool closed() const { return closed_; }
  // Called when the window is closed: disables the scene root so its components
  // write what they must, then stops the loop.
  void closeWindow();
  // Quits: in a window the way closing it does (on the next frame, which it runs);
  // headless the scene is asked to quit.
  void quit();
  // A textual dump of the scene tree (automation.h, dumpSceneTree).
  std::string dumpTree() const;

  Scene& scene() { return scene_; }
  const RunOptions& options() const { return opt_; }

 private:
  class Events;
  Scene& scene_;
  RunOptions opt_;
  std::unique_ptr<WindowBackend> window_;
  FrameClock clock_;
  bool closed_ = false;
  Image lastFrame_;
};

// Before what depends on it is set up (the audio backend, the scene): a run that asks
// for a window where no display can show one (window.h, displayAvailable) becomes
// headless, with the log lines of a window that does not open.
void settleHeadless(RunOptions& options);

// The largest script --script runs.
constexpr std::uintmax_t kMaxScriptBytes = 1 << 20;

// Reads a script: a readable regular file of at most kMaxScriptBytes, one command a
// line. False with `err` otherwise.
bool readScript(const std::string& path, std::vector<std::string>& lines, std::string& err);

// Writes a premultiplied frame as a PNG file (straight alpha). False with `err`.
bool writeScreenshot(const Image& premultiplied, const std::string& path, std::string& err);

}  // namespace engine::platform

#pragma once
// The frame loop of an executable, in a window (SDL2) or headless, and the
// automation interface that drives it from a script.
//
// Options: --headless, --data-dir DIR, --frames N, --fps F, --script FILE,
// --screenshot FILE, --size WxH, --reachability none|carrier|lan,
// --sdk desktop|scripted:FILE.
//
// The loop owns the clock: real time in the window; headless a manual clock that
// advances 1/fps per frame. Headless, a frame is rendered only when a screenshot or
// a capture asks for one.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/image.h"
#include "engine/core/scene.h"
#include "engine/platform/services.h"

namespace engine::platform {

struct RunOptions {
  bool headless = false;
  std::string dataDir;
  int frames = -1;  // -1: until quit (headless without a script: 1 frame)
  float fps = 60;
  std::string script;
  std::string screenshot;
  int width = 1080, height = 1920;
  std::optional<Reachability> reachability;
  std::string sdk = "desktop";
};

// Parses the command line; false with `err` on a bad option.
bool parseOptions(int argc, char** argv, RunOptions& out, std::string& err);

// Exit statuses of a run.
constexpr int kExitOk = 0;
constexpr int kExitBadArguments = 2;
constexpr int kExitScriptFailed = 3;

class Runner {
 public:
  Runner(Scene& scene, RunOptions options);
  ~Runner();
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

  // Opens the window (unless headless), runs the script or the frames, writes the
  // final screenshot, closes. Returns the exit status.
  int run();

  // One frame: input, the scene's step, rendering when wanted (always in a window).
  void stepFrame();
  // Renders the scene now at the screen size.
  Image renderNow();
  // Runs automation commands (one a line); the status is kExitOk or kExitScriptFailed
  // with `err` naming the line.
  int runScript(const std::vector<std::string>& lines, std::string& err);
  bool closed() const { return closed_; }
  // Called when the window is closed: disables the scene root so its components
  // write what they must, then stops the loop.
  void closeWindow();
  // A textual dump of the scene tree: one object a line with its active flags and
  // component types, then the overlays.
  std::string dumpTree() const;

 private:
  bool openWindow();
  void pumpWindowEvents();
  void present();
  bool runCommand(const std::string& line, std::string& err);
  float frameDelta();

  Scene& scene_;
  RunOptions opt_;
  struct Window;
  std::unique_ptr<Window> window_;
  bool closed_ = false;
  Image lastFrame_;
};

// Writes a premultiplied frame as a PNG file (straight alpha). False with `err`.
bool writeScreenshot(const Image& premultiplied, const std::string& path, std::string& err);

}  // namespace engine::platform
